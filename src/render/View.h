#pragma once
// An orthographic top-down view of the x-z plane: world x to the right, world z up the screen.
//
// The world scale follows the picture's shorter side: `halfSize` world units lie between the middle
// of the picture and its nearer edge (the top and bottom of a landscape picture, the sides of a
// portrait one), so a portrait window sees as much of the arena across as a landscape one sees
// from top to bottom, and more along its long side.
#include <algorithm>

#include "engine/Math.h"

namespace render {

struct View {
    engine::float2 center;    // world x, z at the middle of the screen
    float halfSize = 30;      // world units from the middle to the nearer edge
    int width = 1280, height = 720;

    [[nodiscard]] float ShorterSide() const { return static_cast<float>(std::max(1, std::min(width, height))); }
    [[nodiscard]] float PixelsPerUnit() const { return ShorterSide() / (2 * halfSize); }
    [[nodiscard]] engine::float2 ToScreen(engine::float2 world) const {
        const float ppu = PixelsPerUnit();
        return {width * 0.5f + (world.x - center.x) * ppu, height * 0.5f - (world.y - center.y) * ppu};
    }
    [[nodiscard]] engine::float2 ToWorld(engine::float2 screen) const {
        const float ppu = PixelsPerUnit();
        return {center.x + (screen.x - width * 0.5f) / ppu, center.y - (screen.y - height * 0.5f) / ppu};
    }
    // World units from the middle to the left and right edges, and to the top and bottom.
    [[nodiscard]] float HalfWidth() const { return static_cast<float>(width) * 0.5f / PixelsPerUnit(); }
    [[nodiscard]] float HalfHeight() const { return static_cast<float>(height) * 0.5f / PixelsPerUnit(); }
};

} // namespace render
