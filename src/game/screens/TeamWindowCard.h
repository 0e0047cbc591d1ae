#pragma once
// The choice of team size, over the home screen. Its buttons are the team window's own.
#include "core/ScreenStack.h"

class TeamModeWindow;
struct MatchScreens;

class TeamWindowCard final : public Screen {
public:
    // Both outlive the card.
    TeamWindowCard(const MatchScreens& screens, TeamModeWindow& window);

    [[nodiscard]] bool IsUp() const override;
    void Controls(std::vector<ScreenControl>& out) override;
    // Going back closes the window, as its close button does.
    BackResult Back() override;

    // The button of `control` ("teams.two", "teams.three", "teams.close"), or null.
    [[nodiscard]] ui::Button* ButtonNamed(std::string_view control);
    [[nodiscard]] const TeamModeWindow& Window() const { return window_; }

private:
    const MatchScreens& screens_;
    TeamModeWindow& window_;
};
