/*
 * Lends the reward panel's buttons to the stack; going back is tied to the close button's
 * visibility.
 */
#include "game/screens/RewardPanelCard.h"

#include "publisher/UiCanvas_RewardPanel.h"

RewardPanelCard::RewardPanelCard(UiCanvas_RewardPanel& panel) : Screen("reward", 58, true), panel_(panel) {}

bool RewardPanelCard::IsUp() const { return panel_.panel.active; }

void RewardPanelCard::Controls(std::vector<ScreenControl>& out) {
    Add(out, "claim", panel_.BtnClaim);
    Add(out, "close", panel_.BtnClose);
    Add(out, "toggle", panel_.BtnToggle);
}

BackResult RewardPanelCard::Back() {
    // While close is hidden, going back does nothing and the panel stays up.
    if (!panel_.BtnClose.active) return BackResult::None;
    panel_.BtnClose.Click();
    return BackResult::Closed;
}
