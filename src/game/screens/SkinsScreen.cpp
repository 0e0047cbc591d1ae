/*
 * Puts the customisation screen on the screen stack: it tells when the screen is up, hands over
 * its controls and passes Back on to the close button. Its own two buttons switch canvases, and
 * IsUp reads canvases instead of keeping a flag.
 */
#include "game/screens/SkinsScreen.h"

#include <string>

#include "core/Screens.h"
#include "customisation/ColorSelectionManager.h"
#include "customisation/MaskGUIScript.h"

SkinsScreen::SkinsScreen(MatchScreens& screens, MaskGUIScript& skins, ColorSelectionManager& rings,
                         const LooknFeelDisplay& preview)
    : Screen("skins", 20, false), screens_(screens), skins_(skins), preview_(preview) {
    ringsButton.onClick = [this, &rings] {
        screens_.maskCanvas.Hide();
        rings.canvas.Show();
    };
    masksButton.onClick = [this] { screens_.maskGUI.Show(); };
}

bool SkinsScreen::IsUp() const {
    return screens_.maskCanvas.active && !screens_.maskGUI.active && !screens_.InGameCanvas.active;
}

void SkinsScreen::Controls(std::vector<ScreenControl>& out) {
    // The name takes skin.index, not the place in the list: index 7 gives item.7 wherever it
    // stands.
    for (Skin& skin : skins_.skins) Add(out, "item." + std::to_string(skin.index), skin.button);
    Add(out, "alpha", skins_.transparencySlider);
    Add(out, "rings", ringsButton);
    if (skins_.HasMasks()) Add(out, "masks", masksButton);
    Add(out, "close", skins_.backButton);
}

BackResult SkinsScreen::Back() {
    skins_.backButton.Click();
    return BackResult::Closed;
}
