/*
 * Shows DailyReward's panel and buttons as a card with no state of its own; going back hides the
 * panel directly, without pressing the close button.
 */
#include "game/screens/DailyCard.h"

#include "rewards/DailyReward.h"

DailyCard::DailyCard(DailyReward& daily) : Screen("daily", 54, true), daily_(daily) {}

bool DailyCard::IsUp() const { return daily_.panel.active; }

void DailyCard::Controls(std::vector<ScreenControl>& out) {
    Add(out, "double", daily_.Toggle);
    Add(out, "claim", daily_.claimButton);
    Add(out, "close", daily_.closeButton);
}

BackResult DailyCard::Back() {
    daily_.panel.Hide();
    return BackResult::Closed;
}
