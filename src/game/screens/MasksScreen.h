#pragma once
// The customisation screen's masks half as the screen stack sees it: the six tabs, the icons of the
// current tab in pages of four, the page arrows, no mask, and the way back to the skins. Its logic
// is MaskGUIScript's. It is up while the customisation screen shows its masks (`maskGUI`).
#include "core/ScreenStack.h"

class EggsManager;
class LooknFeelDisplay;
class MaskGUIScript;
struct MatchScreens;

class MasksScreen final : public Screen {
public:
    // Everything passed outlives the screen.
    MasksScreen(MatchScreens& screens, MaskGUIScript& masks, const LooknFeelDisplay& preview);

    [[nodiscard]] bool IsUp() const override;
    // masks.tab.N (0..5), masks.icon.N (N the mask number in the current tab), masks.pages,
    // masks.prev, masks.next, masks.none, masks.skins.
    void Controls(std::vector<ScreenControl>& out) override;
    // Going back returns to the skins.
    BackResult Back() override;

    [[nodiscard]] const MaskGUIScript& Masks() const { return masks_; }
    [[nodiscard]] const LooknFeelDisplay& Preview() const { return preview_; }
    // The egg balance shown on the screen, when the game has one.
    void SetEggs(const EggsManager* eggs) { eggs_ = eggs; }
    [[nodiscard]] const EggsManager* Eggs() const { return eggs_; }

    ui::Button prevButton, nextButton;
    ui::Button skinsButton;  // back to the skins half

private:
    MatchScreens& screens_;
    MaskGUIScript& masks_;
    const LooknFeelDisplay& preview_;
    const EggsManager* eggs_ = nullptr;
};
