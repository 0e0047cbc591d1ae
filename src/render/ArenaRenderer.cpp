#include "render/ArenaRenderer.h"

#include <cmath>

namespace render {
namespace {

constexpr SDL_Color kOutside{7, 10, 18, 255};
constexpr SDL_Color kFloor{13, 19, 33, 255};
constexpr SDL_Color kDot{28, 38, 62, 255};
constexpr SDL_Color kBand{18, 27, 46, 255};
constexpr SDL_Color kGlow{90, 170, 255, 255};
constexpr int kSegments = 160;
constexpr float kDotSpacing = 4.0f;

SDL_Vertex Vertex(engine::float2 p, SDL_Color c) { return {{p.x, p.y}, c, {0, 0}}; }

SDL_Color Fade(SDL_Color c, Uint8 alpha) { return {c.r, c.g, c.b, alpha}; }

} // namespace

void ArenaRenderer::Ring(const View& view, float inner, float outer, SDL_Color in, SDL_Color out) {
    for (int i = 0; i < kSegments; ++i) {
        const float a0 = 2 * engine::kPi * i / kSegments, a1 = 2 * engine::kPi * (i + 1) / kSegments;
        const engine::float2 d0{std::cos(a0), std::sin(a0)}, d1{std::cos(a1), std::sin(a1)};
        const SDL_Vertex p0 = Vertex(view.ToScreen(d0 * inner), in), p1 = Vertex(view.ToScreen(d1 * inner), in);
        const SDL_Vertex q0 = Vertex(view.ToScreen(d0 * outer), out), q1 = Vertex(view.ToScreen(d1 * outer), out);
        vertices_.insert(vertices_.end(), {p0, q0, p1, p1, q0, q1});
    }
}

void ArenaRenderer::DrawFloor(SDL_Renderer* renderer, const View& view) {
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, kOutside.r, kOutside.g, kOutside.b, 255);
    SDL_RenderClear(renderer);

    vertices_.clear();
    // The floor disc, a lighter band inside the edge, then the glowing edge itself.
    Ring(view, 0, kArenaRadius - 12, kFloor, kFloor);
    Ring(view, kArenaRadius - 12, kArenaRadius, kFloor, kBand);
    Ring(view, kArenaRadius - 1.2f, kArenaRadius, Fade(kGlow, 60), Fade(kGlow, 230));
    Ring(view, kArenaRadius, kArenaRadius + 2.5f, Fade(kGlow, 230), Fade(kGlow, 0));

    // Dots on a staggered grid, only where they are on screen and inside the arena.
    const float hw = view.HalfWidth(), hh = view.halfHeight;
    const float dot = std::max(0.18f, 1.5f / view.PixelsPerUnit());
    const int x0 = static_cast<int>(std::floor((view.center.x - hw) / kDotSpacing)) - 1;
    const int x1 = static_cast<int>(std::ceil((view.center.x + hw) / kDotSpacing)) + 1;
    const int z0 = static_cast<int>(std::floor((view.center.y - hh) / kDotSpacing)) - 1;
    const int z1 = static_cast<int>(std::ceil((view.center.y + hh) / kDotSpacing)) + 1;
    const float limit = (kArenaRadius - 2) * (kArenaRadius - 2);
    for (int zi = z0; zi <= z1; ++zi) {
        const float shift = (zi & 1) ? kDotSpacing * 0.5f : 0;
        for (int xi = x0; xi <= x1; ++xi) {
            const engine::float2 w{xi * kDotSpacing + shift, zi * kDotSpacing};
            if (engine::LengthSq(w) > limit) continue;
            const engine::float2 c = view.ToScreen(w);
            const float r = dot * view.PixelsPerUnit();
            const SDL_Vertex a = Vertex({c.x - r, c.y}, kDot), b = Vertex({c.x, c.y - r}, kDot);
            const SDL_Vertex d = Vertex({c.x + r, c.y}, kDot), e = Vertex({c.x, c.y + r}, kDot);
            vertices_.insert(vertices_.end(), {a, b, d, a, d, e});
        }
    }
    SDL_RenderGeometry(renderer, nullptr, vertices_.data(), static_cast<int>(vertices_.size()), nullptr, 0);
}

} // namespace render
