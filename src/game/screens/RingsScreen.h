#pragma once
// The colour-ring screen as the screen stack sees it: the three rings, the toggles of rings 2 and
// 3, the plate and the wheel, the transparency slider and the way back to the customisation
// screen. Its logic is ColorSelectionManager's.
#include "core/ScreenStack.h"

class ColorSelectionManager;
class LooknFeelDisplay;
struct MatchScreens;

class RingsScreen final : public Screen {
public:
    // Everything passed outlives the screen.
    RingsScreen(const MatchScreens& screens, ColorSelectionManager& rings, const LooknFeelDisplay& preview);

    [[nodiscard]] bool IsUp() const override;
    // rings.ring.1..3, rings.toggle.2, rings.toggle.3, rings.plate, rings.wheel, rings.alpha, rings.close.
    void Controls(std::vector<ScreenControl>& out) override;
    BackResult Back() override;

    [[nodiscard]] const ColorSelectionManager& Rings() const { return rings_; }
    [[nodiscard]] const LooknFeelDisplay& Preview() const { return preview_; }

private:
    const MatchScreens& screens_;
    ColorSelectionManager& rings_;
    const LooknFeelDisplay& preview_;
};
