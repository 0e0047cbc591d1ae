#include "render/ArenaRenderer.h"

#include <algorithm>
#include <cmath>

#include "render/Pictures.h"

namespace render {
namespace {

constexpr SDL_Color kOutside{6, 8, 15, 255};
constexpr SDL_Color kBand{60, 110, 200, 255};
constexpr SDL_Color kGlow{80, 170, 255, 255};
constexpr SDL_Color kCore{190, 235, 255, 255};
constexpr int kSegments = 256;

SDL_Vertex Vertex(engine::float2 p, SDL_Color c) { return {{p.x, p.y}, c, {0, 0}}; }

SDL_Color Fade(SDL_Color c, float alpha) {
    return {c.r, c.g, c.b, static_cast<Uint8>(std::clamp(alpha, 0.0f, 1.0f) * 255)};
}

} // namespace

SDL_Texture* ArenaRenderer::FloorTexture(SDL_Renderer* renderer, float pixelsPerUnit) {
    // Painted at the view's own scale, so that a tile goes to the screen about one to one (crisp,
    // and a plain copy for the software renderer). While the view zooms the tile is scaled, and
    // painted afresh only now and then.
    const float scale = std::clamp(pixelsPerUnit, 1.0f, 64.0f);
    ++framesSincePaint_;
    if (floor_ && floorOwner_ == renderer) {
        const float off = std::fabs(floorScale_ - scale) / scale;
        if (off < 0.02f || (off < 0.3f && framesSincePaint_ < kRepaintFrames)) return floor_.get();
    }
    const SurfacePtr tile = PaintFloorTile(kHexSide, scale);
    // The floor is opaque: kept without alpha, as a window's pixels are, the software renderer
    // copies it rows at a time instead of converting every pixel.
    const SurfacePtr opaque(SDL_ConvertSurfaceFormat(tile.get(), SDL_PIXELFORMAT_RGB888, 0));
    floor_.reset(SDL_CreateTextureFromSurface(renderer, opaque ? opaque.get() : tile.get()));
    floorOwner_ = renderer;
    floorScale_ = scale;
    framesSincePaint_ = 0;
    if (floor_) {
        SDL_SetTextureBlendMode(floor_.get(), SDL_BLENDMODE_NONE);
        SDL_SetTextureScaleMode(floor_.get(), SDL_ScaleModeNearest);
    }
    return floor_.get();
}

void ArenaRenderer::Ring(const View& view, float inner, float outer, SDL_Color in, SDL_Color out) {
    // Only the segments near the screen: a close view sees a few of them.
    const float hw = view.HalfWidth() + 1, hh = view.HalfHeight() + 1;
    for (int i = 0; i < kSegments; ++i) {
        const float a0 = 2 * engine::kPi * i / kSegments, a1 = 2 * engine::kPi * (i + 1) / kSegments;
        const engine::float2 d0{std::cos(a0), std::sin(a0)}, d1{std::cos(a1), std::sin(a1)};
        const float minX = std::min({d0.x * inner, d1.x * inner, d0.x * outer, d1.x * outer});
        const float maxX = std::max({d0.x * inner, d1.x * inner, d0.x * outer, d1.x * outer});
        const float minZ = std::min({d0.y * inner, d1.y * inner, d0.y * outer, d1.y * outer});
        const float maxZ = std::max({d0.y * inner, d1.y * inner, d0.y * outer, d1.y * outer});
        if (maxX < view.center.x - hw || minX > view.center.x + hw || maxZ < view.center.y - hh ||
            minZ > view.center.y + hh)
            continue;
        const int base = static_cast<int>(vertices_.size());
        vertices_.push_back(Vertex(view.ToScreen(d0 * inner), in));
        vertices_.push_back(Vertex(view.ToScreen(d0 * outer), out));
        vertices_.push_back(Vertex(view.ToScreen(d1 * inner), in));
        vertices_.push_back(Vertex(view.ToScreen(d1 * outer), out));
        indices_.insert(indices_.end(), {base, base + 1, base + 2, base + 2, base + 1, base + 3});
    }
}

FloorStats ArenaRenderer::DrawFloor(SDL_Renderer* renderer, const View& view, double seconds) {
    FloorStats stats;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, kOutside.r, kOutside.g, kOutside.b, 255);
    SDL_RenderClear(renderer);

    // The pattern, in tiles fixed to the world, only where they touch the disc. Tile edges are
    // snapped to whole pixels so that neighbours meet without a seam.
    const float ppu = view.PixelsPerUnit();
    SDL_Texture* floor = FloorTexture(renderer, ppu);
    const SDL_FPoint tile = FloorTileWorldSize(kHexSide);
    const float hw = view.HalfWidth(), hh = view.HalfHeight();
    const int i0 = static_cast<int>(std::floor((view.center.x - hw) / tile.x));
    const int i1 = static_cast<int>(std::floor((view.center.x + hw) / tile.x));
    const int j0 = static_cast<int>(std::floor((view.center.y - hh) / tile.y));
    const int j1 = static_cast<int>(std::floor((view.center.y + hh) / tile.y));
    vertices_.clear();
    indices_.clear();
    if (floor != nullptr) {
        const SDL_Color white{255, 255, 255, 255};
        for (int j = j0; j <= j1; ++j) {
            for (int i = i0; i <= i1; ++i) {
                const float x0 = i * tile.x, x1 = x0 + tile.x, z0 = j * tile.y, z1 = z0 + tile.y;
                // Nearest point of the tile to the arena's centre.
                const float nx = std::clamp(0.0f, x0, x1), nz = std::clamp(0.0f, z0, z1);
                if (nx * nx + nz * nz > kArenaRadius * kArenaRadius) continue;
                const engine::float2 a = view.ToScreen({x0, z1}), b = view.ToScreen({x1, z0});
                const float sx0 = std::round(a.x), sy0 = std::round(a.y), sx1 = std::round(b.x), sy1 = std::round(b.y);
                const int base = static_cast<int>(vertices_.size());
                vertices_.push_back({{sx0, sy0}, white, {0, 0}});
                vertices_.push_back({{sx1, sy0}, white, {1, 0}});
                vertices_.push_back({{sx1, sy1}, white, {1, 1}});
                vertices_.push_back({{sx0, sy1}, white, {0, 1}});
                indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
            }
        }
        if (!indices_.empty()) {
            SDL_RenderGeometry(renderer, floor, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                               static_cast<int>(indices_.size()));
            ++stats.drawCalls;
            stats.quads += static_cast<int>(indices_.size() / 6);
        }
    }

    // The edge: the outside covered up to past the last tile, a lighter band inside the edge, then
    // the glowing ring, which breathes slowly.
    vertices_.clear();
    indices_.clear();
    const float breath = 0.85f + 0.15f * static_cast<float>(std::sin(seconds * 1.6));
    const float px = 1 / ppu;
    const float tileReach = std::sqrt(tile.x * tile.x + tile.y * tile.y) + 1;
    Ring(view, kArenaRadius, kArenaRadius + tileReach, kOutside, kOutside);
    Ring(view, kArenaRadius - 16, kArenaRadius, Fade(kBand, 0), Fade(kBand, 0.16f));
    Ring(view, kArenaRadius - std::max(3.0f, 6 * px), kArenaRadius, Fade(kGlow, 0), Fade(kGlow, 0.55f * breath));
    const float core = std::max(0.45f, 1.2f * px);
    Ring(view, kArenaRadius - core, kArenaRadius + core, Fade(kCore, breath), Fade(kCore, breath));
    Ring(view, kArenaRadius + core, kArenaRadius + std::max(5.0f, 10 * px), Fade(kGlow, 0.6f * breath), Fade(kGlow, 0));
    if (!indices_.empty()) {
        SDL_RenderGeometry(renderer, nullptr, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                           static_cast<int>(indices_.size()));
        ++stats.drawCalls;
        stats.quads += static_cast<int>(indices_.size() / 6);
    }
    return stats;
}

void ArenaRenderer::Frame(const View& view, engine::float2 inner, engine::float2 outer, SDL_Color in, SDL_Color out) {
    // Corners counter-clockwise on the ground, inner and outer alike; each side is one quad.
    const engine::float2 sign[4] = {{1, 1}, {-1, 1}, {-1, -1}, {1, -1}};
    const int base = static_cast<int>(vertices_.size());
    for (const engine::float2 s : sign) {
        vertices_.push_back(Vertex(view.ToScreen({s.x * inner.x, s.y * inner.y}), in));
        vertices_.push_back(Vertex(view.ToScreen({s.x * outer.x, s.y * outer.y}), out));
    }
    for (int k = 0; k < 4; ++k) {
        const int a = base + 2 * k, b = base + 2 * ((k + 1) % 4);
        indices_.insert(indices_.end(), {a, a + 1, b, b, a + 1, b + 1});
    }
}

FloorStats ArenaRenderer::DrawFieldBorder(SDL_Renderer* renderer, const View& view, engine::float2 half, double seconds) {
    FloorStats stats;
    vertices_.clear();
    indices_.clear();
    const float px = 1 / view.PixelsPerUnit();
    const float breath = 0.85f + 0.15f * static_cast<float>(std::sin(seconds * 1.6));
    const float reach = std::max(view.HalfWidth() + std::fabs(view.center.x), view.HalfHeight() + std::fabs(view.center.y)) * 2 + 10;
    const auto grow = [&](float by) { return engine::float2{half.x + by, half.y + by}; };
    const float core = std::max(0.35f, 1.5f * px);
    // Outside the field the floor goes dim, so the field reads as the place of the fight.
    Frame(view, grow(core), grow(reach), SDL_Color{4, 6, 12, 150}, SDL_Color{4, 6, 12, 150});
    Frame(view, grow(-std::max(2.5f, 8 * px)), grow(-core), Fade(kGlow, 0), Fade(kGlow, 0.5f * breath));
    Frame(view, grow(-core), grow(core), Fade(kCore, breath), Fade(kCore, breath));
    Frame(view, grow(core), grow(std::max(3.0f, 10 * px)), Fade(kGlow, 0.6f * breath), Fade(kGlow, 0));
    SDL_RenderGeometry(renderer, nullptr, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
    stats.drawCalls = 1;
    stats.quads = static_cast<int>(indices_.size() / 6);
    return stats;
}

} // namespace render
