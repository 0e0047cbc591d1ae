/*
 * Shows the team-size window as a card: whether it is up comes from the window's canvas, and the
 * controls are the window's own buttons, so the card needs no handlers.
 */
#include "game/screens/TeamWindowCard.h"

#include "core/Screens.h"
#include "game/TeamModeWindow.h"

TeamWindowCard::TeamWindowCard(const MatchScreens& screens, TeamModeWindow& window)
    : Screen("teams", 51, true), screens_(screens), window_(window) {}

bool TeamWindowCard::IsUp() const { return screens_.teamModeCanvas.active; }

void TeamWindowCard::Controls(std::vector<ScreenControl>& out) {
    Add(out, "two", window_.play2x2Button);
    Add(out, "three", window_.play3x3Button);
    Add(out, "close", window_.closeButton);
}

BackResult TeamWindowCard::Back() {
    window_.closeButton.Click();
    return BackResult::Closed;
}

// Searches a freshly built list, yet the pointer outlasts that list, because the button belongs to
// the window.
ui::Button* TeamWindowCard::ButtonNamed(std::string_view control) {
    std::vector<ScreenControl> controls;
    Controls(controls);
    for (const ScreenControl& c : controls)
        if (c.name == control) return c.button;
    return nullptr;
}
