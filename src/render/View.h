#pragma once
// An orthographic top-down view of the x-z plane: world x to the right, world z up the screen.
#include "engine/Math.h"

namespace render {

struct View {
    engine::float2 center;    // world x, z at the middle of the screen
    float halfHeight = 30;    // world units from the middle to the top edge
    int width = 1280, height = 720;

    [[nodiscard]] float PixelsPerUnit() const { return static_cast<float>(height) / (2 * halfHeight); }
    [[nodiscard]] engine::float2 ToScreen(engine::float2 world) const {
        const float ppu = PixelsPerUnit();
        return {width * 0.5f + (world.x - center.x) * ppu, height * 0.5f - (world.y - center.y) * ppu};
    }
    [[nodiscard]] engine::float2 ToWorld(engine::float2 screen) const {
        const float ppu = PixelsPerUnit();
        return {center.x + (screen.x - width * 0.5f) / ppu, center.y - (screen.y - height * 0.5f) / ppu};
    }
    [[nodiscard]] float HalfWidth() const { return halfHeight * static_cast<float>(width) / height; }
};

} // namespace render
