#pragma once
// The reward panel of the menu's gift items as a card: "reward.claim" watches a video for the
// eggs, "reward.close" (hidden for its first 2 s) dismisses it.
#include "core/ScreenStack.h"

class UiCanvas_RewardPanel;

class RewardPanelCard final : public Screen {
public:
    // `panel` outlives the card.
    explicit RewardPanelCard(UiCanvas_RewardPanel& panel);

    [[nodiscard]] bool IsUp() const override;
    void Controls(std::vector<ScreenControl>& out) override;
    // Going back is the close, once it shows.
    BackResult Back() override;

    [[nodiscard]] const UiCanvas_RewardPanel& Panel() const { return panel_; }

private:
    UiCanvas_RewardPanel& panel_;
};
