/*
 * Lists the ring editor's widgets for the screen stack and leaves all editing to their owner. It
 * shows while the ring canvas is active and no match canvas is.
 */
#include "game/screens/RingsScreen.h"

#include "core/Screens.h"
#include "customisation/ColorSelectionManager.h"

RingsScreen::RingsScreen(const MatchScreens& screens, ColorSelectionManager& rings, const LooknFeelDisplay& preview)
    : Screen("rings", 21, false), screens_(screens), rings_(rings), preview_(preview) {}

bool RingsScreen::IsUp() const { return rings_.canvas.active && !screens_.InGameCanvas.active; }

void RingsScreen::Controls(std::vector<ScreenControl>& out) {
    Add(out, "ring.1", rings_.firstRingButton);
    Add(out, "ring.2", rings_.secondRingButton);
    Add(out, "ring.3", rings_.thirdRingButton);
    Add(out, "toggle.2", rings_.secondRingToggleButton);
    Add(out, "toggle.3", rings_.thirdRingToggleButton);
    Add(out, "plate", rings_.plate);
    Add(out, "wheel", rings_.wheel);
    Add(out, "alpha", rings_.transparencySlider);
    Add(out, "close", rings_.backButton);
}

BackResult RingsScreen::Back() {
    // Clicking the button instead of hiding the canvas here keeps one way out, so both routes run
    // the same handler.
    rings_.backButton.Click();
    return BackResult::Closed;
}
