/*
 * Works out, from the window's width and height alone, where the duel's board and clock stand and
 * which rectangle is left for the field. DuelFieldArea calls the other two functions, widens their
 * results by a gap, adds the control areas in both bottom corners and searches for the largest
 * rectangle that touches none of them. Moving or resizing the board or clock therefore moves the
 * field too. Nothing is stored between calls.
 */
#include "render/screens/HudLayout.h"

#include <algorithm>
#include <array>

#include "bots/Population.h"
#include "controls/JoyStickManager.h"
#include "render/ui/UiFonts.h"

namespace render::screens {
namespace {

// Holds corners, not sizes, so cutting one side is a single assignment. Cuts may leave x1 below
// x0. Area() then counts that side as zero, since two negative sides would otherwise multiply to a
// positive area. Boxes that only share an edge do not overlap.
struct Box {
    float x0, y0, x1, y1;
    [[nodiscard]] float Area() const { return std::max(0.0f, x1 - x0) * std::max(0.0f, y1 - y0); }
    [[nodiscard]] bool Overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

Box Grown(const ui::Rect& r, float by) { return {r.x - by, r.y - by, r.x + r.w + by, r.y + r.h + by}; }

} // namespace

ui::Rect DuelBoardRect(float width, float height) {
    const float layout = ui::ScreenRenderer::LayoutHeightFor(width, height);
    const float u = layout / 100;
    const auto fonts = ui::UiFonts::SizesFor(layout);
    const float small = fonts[static_cast<int>(ui::FontSize::Small)], body = fonts[static_cast<int>(ui::FontSize::Body)];
    // DrawDuelBoard lays out its rows with these same factors for row and title height, so both
    // places must change together or the rows no longer fit the card.
    const float rowH = std::max(small * 1.3f, 3.6f * u);
    const float titleH = body * 1.6f;
    const float w = 36 * u * ui::ScreenRenderer::TextScaleFor(width, height);
    return {width - 2 * u - w, 2 * u, w, titleH + rowH * Population::kDuelScoreRows + 1.5f * u};
}

ui::Rect DuelClockRect(float width, float height) {
    const float u = ui::ScreenRenderer::LayoutHeightFor(width, height) / 100;
    const float w = 18 * u * ui::ScreenRenderer::TextScaleFor(width, height);
    return {width * 0.5f - w * 0.5f, 2 * u, w, 6.5f * u};
}

ui::Rect DuelFieldArea(float width, float height) {
    const float u = ui::ScreenRenderer::LayoutHeightFor(width, height) / 100;
    const float side = std::min(width, height);
    const float r = JoyStickManager::kSprintRadius * side;
    const float fromEdge = JoyStickManager::kSprintFromEdge * side;
    const float cy = height - JoyStickManager::kSprintFromBottom * side;
    // The fixed joystick, when chosen, sits in one bottom corner and the sprint control in the other.
    const float stick = JoyStickManager::kJoystickRange * JoyStickManager::kJoystickBaseScale * side;
    const float stickEdge = JoyStickManager::kJoystickFromEdge * side;
    const float stickY = height - JoyStickManager::kJoystickFromBottom * side;
    const std::array<Box, 6> hud = {
        Grown(DuelBoardRect(width, height), u),
        Grown(DuelClockRect(width, height), u),
        Grown({fromEdge - r, cy - r, 2 * r, 2 * r}, u),
        Grown({width - fromEdge - r, cy - r, 2 * r, 2 * r}, u),
        Grown({stickEdge - stick, stickY - stick, 2 * stick, 2 * stick}, u),
        Grown({width - stickEdge - stick, stickY - stick, 2 * stick, 2 * stick}, u),
    };
    // Every way of keeping each part out, by cutting the window short on one of its four sides.
    const Box window{u, u, width - u, height - u};
    Box best = window;
    float bestArea = -1;
    // Each base-4 digit of `ways` picks the side to cut for one part. For example 9 is 1 + 2 * 4:
    // the right side stops at the board, the top drops below the clock, and the other parts use
    // cut 0.
    for (int ways = 0; ways < 4 * 4 * 4 * 4 * 4 * 4; ++ways) {
        Box free = window;
        int code = ways;
        for (const Box& part : hud) {
            const int cut = code % 4;
            code /= 4;
            // A part already cleared by an earlier cut costs no more space.
            if (!free.Overlaps(part)) continue;
            switch (cut) {
                case 0: free.x0 = std::max(free.x0, part.x1); break;
                case 1: free.x1 = std::min(free.x1, part.x0); break;
                case 2: free.y0 = std::max(free.y0, part.y1); break;
                default: free.y1 = std::min(free.y1, part.y0); break;
            }
        }
        if (free.Area() > bestArea) {
            bestArea = free.Area();
            best = free;
        }
    }
    // With no free area at all, the whole window is returned instead of an empty rectangle.
    if (bestArea <= 0) return {0, 0, width, height};
    return {best.x0, best.y0, best.x1 - best.x0, best.y1 - best.y0};
}

} // namespace render::screens
