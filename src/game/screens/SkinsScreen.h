#pragma once
// The customisation screen as the screen stack sees it: the skins list, the transparency slider,
// the way to the colour rings and back, beside the snake preview. Its logic is MaskGUIScript's.
#include "core/ScreenStack.h"

class ColorSelectionManager;
class LooknFeelDisplay;
class MaskGUIScript;
struct MatchScreens;

class SkinsScreen final : public Screen {
public:
    // Everything passed outlives the screen.
    SkinsScreen(MatchScreens& screens, MaskGUIScript& skins, ColorSelectionManager& rings, const LooknFeelDisplay& preview);

    [[nodiscard]] bool IsUp() const override;
    // skins.item.N (N the catalogue index), skins.alpha, skins.rings, skins.masks (when the screen
    // has its masks half), skins.close.
    void Controls(std::vector<ScreenControl>& out) override;
    // Going back closes the screen, as its close button does.
    BackResult Back() override;

    [[nodiscard]] const MaskGUIScript& Skins() const { return skins_; }
    [[nodiscard]] const LooknFeelDisplay& Preview() const { return preview_; }

    ui::Button ringsButton;
    ui::Button masksButton;  // to the masks half

private:
    MatchScreens& screens_;
    MaskGUIScript& skins_;
    const LooknFeelDisplay& preview_;
};
