/*
 * Presents the masks half of the customisation screen by wiring its arrows to the scroll rect and
 * its way back to hiding maskGUI. Controls also sets whether the arrows can be pressed, so they
 * follow the page as of its last call.
 */
#include "game/screens/MasksScreen.h"

#include <string>

#include "core/Screens.h"
#include "customisation/MaskGUIScript.h"

MasksScreen::MasksScreen(MatchScreens& screens, MaskGUIScript& masks, const LooknFeelDisplay& preview)
    : Screen("masks", 22, false), screens_(screens), masks_(masks), preview_(preview) {
    prevButton.onClick = [this] { masks_.scrollRect.Previous(); };
    nextButton.onClick = [this] { masks_.scrollRect.Next(); };
    skinsButton.onClick = [this] { screens_.maskGUI.Hide(); };
    // Leaving the customisation screen leaves its masks half too.
    screens_.maskCanvas.onHide = [this, before = screens_.maskCanvas.onHide] {
        // The handler found at construction still runs first; assigning without this chain would
        // discard it.
        if (before) before();
        screens_.maskGUI.Hide();
    };
}

bool MasksScreen::IsUp() const {
    return screens_.maskCanvas.active && screens_.maskGUI.active && !screens_.InGameCanvas.active;
}

void MasksScreen::Controls(std::vector<ScreenControl>& out) {
    for (std::size_t i = 0; i < masks_.tabButtons.size(); ++i) Add(out, "tab." + std::to_string(i), masks_.tabButtons[i]);
    for (const auto& icon : masks_.allMaskSelector) Add(out, "icon." + std::to_string(icon->maskID), icon->button);
    Add(out, "pages", masks_.scrollRect);
    // With 3 pages, page 0 disables prev and page 2 disables next (2 + 1 < 3 fails). With one page
    // both are off.
    prevButton.interactable = masks_.scrollRect.Page() > 0;
    nextButton.interactable = masks_.scrollRect.Page() + 1 < masks_.scrollRect.PageCount();
    Add(out, "prev", prevButton);
    Add(out, "next", nextButton);
    Add(out, "none", masks_.noMaskButton);
    Add(out, "skins", skinsButton);
}

BackResult MasksScreen::Back() {
    skinsButton.Click();
    return BackResult::Closed;
}
