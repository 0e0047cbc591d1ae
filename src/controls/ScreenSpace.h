#pragma once
// Screen positions of the touch controls: pixels from the bottom-left corner, y up, as a touch
// screen reports them. SDL's window coordinates (y down) are turned into these at the input edge.
#include "engine/Math.h"

struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;  // bottom-left corner and size

    [[nodiscard]] constexpr bool Contains(engine::float2 p) const {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
};

// A point of SDL's window coordinates in a window `height` pixels tall, as a screen position.
[[nodiscard]] constexpr engine::float2 FromWindow(float x, float y, float height) { return {x, height - y}; }
// The other way round: a screen position as SDL window coordinates.
[[nodiscard]] constexpr engine::float2 ToWindow(engine::float2 p, float height) { return {p.x, height - p.y}; }
