#pragma once
// The message box over the menu: what a reward paid, or that more eggs are needed. OK closes it.
#include "core/ScreenStack.h"

struct MatchScreens;

class MessageCard final : public Screen {
public:
    // `screens` outlives the card.
    explicit MessageCard(MatchScreens& screens);

    [[nodiscard]] bool IsUp() const override;
    void Controls(std::vector<ScreenControl>& out) override;
    BackResult Back() override;

    [[nodiscard]] const std::string& Message() const;

    ui::Button okButton;

private:
    MatchScreens& screens_;
};
