// The arena's edge as the camera sees it wherever it looks across it: the bright ring on the
// circle of the arena's radius, the pattern inside, the dark outside beyond it (the pattern's
// tiles that reach past the edge covered), and the ring one unbroken line; and the duel field's
// border, a bright line with the floor dimmed beyond it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "render/ArenaRenderer.h"
#include "render/SdlHandles.h"

namespace {

constexpr int kWidth = 640, kHeight = 360;
constexpr float kRadius = render::ArenaRenderer::kArenaRadius;

struct EdgeCase {
    float degrees;   // where round the arena the view looks
    float halfSize;  // its world units from the middle to the top
};

class ArenaEdge : public testing::TestWithParam<EdgeCase> {};

int Brightness(const SDL_Surface& s, engine::float2 at) {
    const int x = static_cast<int>(at.x), y = static_cast<int>(at.y);
    if (x < 0 || y < 0 || x >= s.w || y >= s.h) return -1;
    const Uint32 pixel = static_cast<const Uint32*>(s.pixels)[y * (s.pitch / 4) + x];
    Uint8 r, g, b;
    SDL_GetRGB(pixel, s.format, &r, &g, &b);
    return (r + g + b) / 3;
}

TEST_P(ArenaEdge, TheRingGlowsOnTheArenaRadiusWithThePatternInsideAndTheDarkBeyond) {
    const EdgeCase c = GetParam();
    const render::SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGB888));
    const render::RendererPtr renderer(SDL_CreateSoftwareRenderer(surface.get()));
    render::View view;
    view.width = kWidth;
    view.height = kHeight;
    view.halfSize = c.halfSize;
    const float a = c.degrees * engine::kPi / 180;
    view.center = {std::cos(a) * kRadius, std::sin(a) * kRadius};
    render::ArenaRenderer arena;
    arena.DrawFloor(renderer.get(), view);
    SDL_RenderFlush(renderer.get());

    // Along the stretch of the edge in view: the ring bright, just inside lit by the band, a few
    // units out as dark as the outside, which the pattern never shows through.
    int onRing = 0;
    for (int step = -8; step <= 8; ++step) {
        const float t = a + static_cast<float>(step) * view.halfSize / kRadius * 0.12f;
        const engine::float2 dir{std::cos(t), std::sin(t)};
        const int ring = Brightness(*surface, view.ToScreen(dir * kRadius));
        if (ring < 0) continue;
        ++onRing;
        EXPECT_GT(ring, 150) << "the ring at " << step;
        // (Points that fall outside the picture are passed over.)
        const int beyond = Brightness(*surface, view.ToScreen(dir * (kRadius + std::max(6.0f, view.halfSize * 0.5f))));
        if (beyond >= 0) {
            EXPECT_LT(beyond, 14) << "beyond the edge at " << step;
        }
        const int inside = Brightness(*surface, view.ToScreen(dir * (kRadius - view.halfSize * 0.5f)));
        if (inside >= 0) {
            EXPECT_GT(inside, 14) << "the floor inside at " << step;
            EXPECT_LT(inside, 90) << "the floor inside at " << step;
        }
    }
    EXPECT_GE(onRing, 9);
}

INSTANTIATE_TEST_SUITE_P(Views, ArenaEdge,
                         testing::Values(EdgeCase{90, 30}, EdgeCase{45, 30}, EdgeCase{200, 30}, EdgeCase{0, 12},
                                         EdgeCase{300, 100}));

TEST(DuelBorder, TheLineGlowsOnTheFieldsEdgeAndTheFloorBeyondItIsDimmed) {
    const render::SurfacePtr surface(SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGB888));
    const render::RendererPtr renderer(SDL_CreateSoftwareRenderer(surface.get()));
    const engine::float2 half{40, 25};
    // Views on each side and on a corner of the field, one close and one seeing all of it.
    for (const auto& [center, size] : {std::pair{engine::float2{40, 0}, 15.0f}, std::pair{engine::float2{0, -25}, 15.0f},
                                       std::pair{engine::float2{40, 25}, 15.0f}, std::pair{engine::float2{0, 0}, 40.0f}}) {
        render::View view;
        view.width = kWidth;
        view.height = kHeight;
        view.halfSize = size;
        view.center = center;
        render::ArenaRenderer arena;
        arena.DrawFloor(renderer.get(), view);
        arena.DrawFieldBorder(renderer.get(), view, half);
        SDL_RenderFlush(renderer.get());
        // Across each side of the field: on the line, well inside and well outside it.
        const engine::float2 sides[] = {{half.x, 0}, {-half.x, 0}, {0, half.y}, {0, -half.y}};
        for (const engine::float2 side : sides) {
            const engine::float2 out{side.x != 0 ? (side.x > 0 ? 1.0f : -1.0f) : 0, side.y != 0 ? (side.y > 0 ? 1.0f : -1.0f) : 0};
            // Along the side as near the view's middle as stays clear of the corners.
            const engine::float2 along = side.x != 0 ? engine::float2{0, std::clamp(center.y, -half.y + 10, half.y - 10)}
                                                     : engine::float2{std::clamp(center.x, -half.x + 10, half.x - 10), 0};
            const engine::float2 on = side + along;
            const int line = Brightness(*surface, view.ToScreen(on));
            if (line < 0) continue;
            EXPECT_GT(line, 150) << "the line at " << on.x << "," << on.y;
            const int inside = Brightness(*surface, view.ToScreen(on - out * 8));
            const int beyond = Brightness(*surface, view.ToScreen(on + out * 8));
            if (inside >= 0 && beyond >= 0) {
                EXPECT_LT(beyond, inside) << "outside the field at " << on.x << "," << on.y;
                EXPECT_LT(inside, 90);
            }
        }
    }
}

} // namespace
