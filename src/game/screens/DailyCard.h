#pragma once
// The daily panel as a card over the menu: the week's seven days, the claim, the double switch
// where a video can be shown, and the close. Its logic is DailyReward's.
#include "core/ScreenStack.h"

class DailyReward;

class DailyCard final : public Screen {
public:
    // `daily` outlives the card.
    explicit DailyCard(DailyReward& daily);

    [[nodiscard]] bool IsUp() const override;
    void Controls(std::vector<ScreenControl>& out) override;
    // Going back closes the panel.
    BackResult Back() override;

    [[nodiscard]] const DailyReward& Daily() const { return daily_; }

private:
    DailyReward& daily_;
};
