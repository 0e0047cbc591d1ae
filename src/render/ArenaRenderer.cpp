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
    const float breath = 0.85f + 0.15f * static_cast<float>(std::sin(seconds * 1.6));
    const float px = 1 / ppu;
    const float tileReach = std::sqrt(tile.x * tile.x + tile.y * tile.y) + 1;
    const float core = std::max(0.45f, 1.2f * px);
    bands_.clear();
    bands_.push_back({kArenaRadius, kArenaRadius + tileReach, kOutside, kOutside});
    bands_.push_back({kArenaRadius - 16, kArenaRadius, Fade(kBand, 0), Fade(kBand, 0.16f)});
    bands_.push_back({kArenaRadius - std::max(3.0f, 6 * px), kArenaRadius, Fade(kGlow, 0), Fade(kGlow, 0.55f * breath)});
    bands_.push_back({kArenaRadius - core, kArenaRadius + core, Fade(kCore, breath), Fade(kCore, breath)});
    bands_.push_back({kArenaRadius + core, kArenaRadius + std::max(5.0f, 10 * px), Fade(kGlow, 0.6f * breath), Fade(kGlow, 0)});
    const int strips = DrawEdge(renderer, view, bands_);
    stats.drawCalls += strips;
    stats.quads += strips;
    return stats;
}

int ArenaRenderer::DrawEdge(SDL_Renderer* renderer, const View& view, const std::vector<EdgeBand>& bands) {
    if (bands.empty() || view.width <= 0 || view.height <= 0) return 0;
    float rMin = bands.front().inner, rMax = bands.front().outer;
    for (const EdgeBand& b : bands) {
        rMin = std::min(rMin, b.inner);
        rMax = std::max(rMax, b.outer);
    }
    // Nothing to do when the picture lies wholly inside the bands or wholly beyond them.
    const float hw = view.HalfWidth(), hh = view.HalfHeight();
    const float nearX = std::max(0.0f, std::fabs(view.center.x) - hw), nearZ = std::max(0.0f, std::fabs(view.center.y) - hh);
    const float farX = std::fabs(view.center.x) + hw, farZ = std::fabs(view.center.y) + hh;
    if (farX * farX + farZ * farZ < rMin * rMin || nearX * nearX + nearZ * nearZ >= rMax * rMax) return 0;

    // The bands composed one over another, by squared distance from the centre (which across a
    // band this narrow is as good as by distance): a quarter of a pixel apart.
    const float ppu = view.PixelsPerUnit();
    const float r2Min = rMin * rMin, r2Max = rMax * rMax;
    const int steps = std::clamp(static_cast<int>(std::ceil((rMax - rMin) * ppu * 4)), 2, 1 << 14);
    const float r2Step = (r2Max - r2Min) / static_cast<float>(steps);
    edgeColors_.assign(static_cast<std::size_t>(steps) + 1, 0);
    for (int i = 0; i < steps; ++i) {
        const float r = std::sqrt(r2Min + (static_cast<float>(i) + 0.5f) * r2Step);
        float a = 0, red = 0, green = 0, blue = 0;  // plain colour and its cover so far
        for (const EdgeBand& b : bands) {
            if (r < b.inner || r >= b.outer) continue;
            const float t = (r - b.inner) / std::max(b.outer - b.inner, 1e-6f);
            const auto lerp = [t](Uint8 from, Uint8 to) { return (static_cast<float>(from) + (static_cast<float>(to) - static_cast<float>(from)) * t) / 255.0f; };
            const float ca = lerp(b.in.a, b.out.a);
            const float out = ca + a * (1 - ca);
            if (out <= 0) continue;
            red = (lerp(b.in.r, b.out.r) * ca + red * a * (1 - ca)) / out;
            green = (lerp(b.in.g, b.out.g) * ca + green * a * (1 - ca)) / out;
            blue = (lerp(b.in.b, b.out.b) * ca + blue * a * (1 - ca)) / out;
            a = out;
        }
        const auto byte = [](float v) { return static_cast<Uint32>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
        edgeColors_[static_cast<std::size_t>(i)] = (byte(a) << 24) | (byte(red) << 16) | (byte(green) << 8) | byte(blue);
    }

    if (!edge_ || edgeOwner_ != renderer || edgeWidth_ != view.width) {
        edge_.reset(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, view.width, kEdgeStrip));
        edgeOwner_ = renderer;
        edgeWidth_ = view.width;
        if (!edge_) return 0;
        SDL_SetTextureBlendMode(edge_.get(), SDL_BLENDMODE_BLEND);
    }
    const float invStep = 1 / r2Step;
    const float width = static_cast<float>(view.width), height = static_cast<float>(view.height);
    int drawn = 0;
    for (int y0 = 0; y0 < view.height; y0 += kEdgeStrip) {
        const int rows = std::min(kEdgeStrip, view.height - y0);
        // The columns of the strip that any band reaches: where the rows meet the outer circle,
        // less the middle that lies inside the inner one on every row.
        int lo = view.width, hi = 0;
        for (int y = y0; y < y0 + rows; ++y) {
            const float z = view.center.y - (static_cast<float>(y) + 0.5f - height * 0.5f) / ppu;
            if (z * z >= r2Max) continue;
            const float outer = std::sqrt(r2Max - z * z);
            const float inner = z * z < r2Min ? std::sqrt(r2Min - z * z) : 0;
            for (const float side : {-1.0f, 1.0f}) {
                float a = view.ToScreen({side * inner, 0}).x, b = view.ToScreen({side * outer, 0}).x;
                if (a > b) std::swap(a, b);
                const int from = std::max(0, static_cast<int>(std::floor(a)) - 1);
                const int to = std::min(view.width, static_cast<int>(std::ceil(b)) + 1);
                if (to > from) {
                    lo = std::min(lo, from);
                    hi = std::max(hi, to);
                }
            }
        }
        if (hi <= lo) continue;
        const SDL_Rect area{lo, 0, hi - lo, rows};
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(edge_.get(), &area, &pixels, &pitch) != 0) return drawn;
        for (int y = 0; y < rows; ++y) {
            const float z = view.center.y - (static_cast<float>(y0 + y) + 0.5f - height * 0.5f) / ppu;
            const float z2 = z * z;
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(pixels) + static_cast<std::ptrdiff_t>(y) * pitch);
            const float x0 = view.center.x + (static_cast<float>(lo) + 0.5f - width * 0.5f) / ppu, dx = 1 / ppu;
            const float base = (z2 - r2Min) * invStep;
            const Uint32* colors = edgeColors_.data();
            for (int i = 0; i < hi - lo; ++i) {
                const float wx = x0 + static_cast<float>(i) * dx;
                // Past either end of the bands: the clear entry kept after the last.
                const float at = std::clamp(wx * wx * invStep + base, -1.0f, static_cast<float>(steps));
                const int k = static_cast<int>(at);
                row[i] = colors[static_cast<unsigned>(k) < static_cast<unsigned>(steps) ? k : steps];
            }
        }
        SDL_UnlockTexture(edge_.get());
        const SDL_Rect to{lo, y0, hi - lo, rows};
        SDL_RenderCopy(renderer, edge_.get(), &area, &to);
        ++drawn;
    }
    return drawn;
}

void ArenaRenderer::Frame(SDL_Renderer* renderer, const View& view, engine::float2 inner, engine::float2 outer, SDL_Color in,
                          SDL_Color out, FloorStats& stats) {
    // On the screen the band between two rectangles around the origin, on whole pixels; shaded from
    // `in` to `out` in rings a pixel wide, each four rectangles of one colour (a shaded triangle is
    // many times slower on the software renderer).
    const engine::float2 innerMin = view.ToScreen({-inner.x, inner.y}), innerMax = view.ToScreen({inner.x, -inner.y});
    const engine::float2 outerMin = view.ToScreen({-outer.x, outer.y}), outerMax = view.ToScreen({outer.x, -outer.y});
    const float width = std::max({innerMin.x - outerMin.x, innerMin.y - outerMin.y, outerMax.x - innerMax.x, outerMax.y - innerMax.y});
    const bool uniform = in.r == out.r && in.g == out.g && in.b == out.b && in.a == out.a;
    const int rings = uniform ? 1 : std::clamp(static_cast<int>(std::ceil(width)), 1, 512);
    const auto lerp = [](Uint8 a, Uint8 b, float t) {
        return static_cast<Uint8>(std::lround(static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * t));
    };
    // Huge rectangles (the dim outside reaches far past the screen) are cut to just past it.
    const float margin = 4;
    const auto clampX = [&](float x) { return std::clamp(std::round(x), -margin, static_cast<float>(view.width) + margin); };
    const auto clampY = [&](float y) { return std::clamp(std::round(y), -margin, static_cast<float>(view.height) + margin); };
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    for (int k = 0; k < rings; ++k) {
        const float t0 = static_cast<float>(k) / static_cast<float>(rings), t1 = static_cast<float>(k + 1) / static_cast<float>(rings);
        const auto at = [&](engine::float2 i, engine::float2 o, float t) {
            return engine::float2{i.x + (o.x - i.x) * t, i.y + (o.y - i.y) * t};
        };
        const engine::float2 a0 = at(innerMin, outerMin, t0), b0 = at(innerMax, outerMax, t0);  // the ring's inner edge
        const engine::float2 a1 = at(innerMin, outerMin, t1), b1 = at(innerMax, outerMax, t1);  // and its outer one
        const float ix0 = clampX(a0.x), iy0 = clampY(a0.y), ix1 = clampX(b0.x), iy1 = clampY(b0.y);
        const float ox0 = clampX(a1.x), oy0 = clampY(a1.y), ox1 = clampX(b1.x), oy1 = clampY(b1.y);
        const float mid = (t0 + t1) * 0.5f;
        SDL_SetRenderDrawColor(renderer, lerp(in.r, out.r, mid), lerp(in.g, out.g, mid), lerp(in.b, out.b, mid),
                               lerp(in.a, out.a, mid));
        SDL_FRect sides[4];
        int count = 0;
        const auto add = [&](float x0, float y0, float x1, float y1) {
            if (x1 > x0 && y1 > y0) sides[count++] = {x0, y0, x1 - x0, y1 - y0};
        };
        add(ox0, oy0, ox1, iy0);  // above, corners included
        add(ox0, iy1, ox1, oy1);  // below
        add(ox0, iy0, ix0, iy1);  // left, between them
        add(ix1, iy0, ox1, iy1);  // right
        if (count > 0) {
            SDL_RenderFillRectsF(renderer, sides, count);
            ++stats.drawCalls;
            stats.quads += count;
        }
    }
}

FloorStats ArenaRenderer::DrawFieldBorder(SDL_Renderer* renderer, const View& view, engine::float2 half, double seconds) {
    FloorStats stats;
    const float px = 1 / view.PixelsPerUnit();
    const float breath = 0.85f + 0.15f * static_cast<float>(std::sin(seconds * 1.6));
    const float reach = std::max(view.HalfWidth() + std::fabs(view.center.x), view.HalfHeight() + std::fabs(view.center.y)) * 2 + 10;
    const auto grow = [&](float by) { return engine::float2{half.x + by, half.y + by}; };
    const float core = std::max(0.35f, 1.5f * px);
    // Outside the field the floor goes dim, so the field reads as the place of the fight.
    Frame(renderer, view, grow(core), grow(reach), SDL_Color{4, 6, 12, 150}, SDL_Color{4, 6, 12, 150}, stats);
    Frame(renderer, view, grow(-std::max(2.5f, 8 * px)), grow(-core), Fade(kGlow, 0), Fade(kGlow, 0.5f * breath), stats);
    Frame(renderer, view, grow(-core), grow(core), Fade(kCore, breath), Fade(kCore, breath), stats);
    Frame(renderer, view, grow(core), grow(std::max(3.0f, 10 * px)), Fade(kGlow, 0.6f * breath), Fade(kGlow, 0), stats);
    return stats;
}

} // namespace render
