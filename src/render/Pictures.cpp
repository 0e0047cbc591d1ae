/*
 * Paints pictures pixel by pixel into new ARGB8888 surfaces with straight alpha. For a square
 * picture with smooth edges, a painter hands a function of position to PaintSquare, which calls it
 * at each pixel centre and stores the colour through Put. The crown, the floor tile and FitSquare
 * run their own loops, because they need several samples per pixel, a surface that is not square,
 * or a source picture to read. Soft edges are worked out as a coverage from 0 to 1, which mostly
 * ends up in alpha. Nothing is kept between calls.
 */
#include "render/Pictures.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>

namespace render {
namespace {

// The default value is fully transparent, and painters return it outside their shape. Channels may
// leave 0..1 while a colour is being worked out; Byte clamps them when they are stored.
struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;  // straight alpha, 0..1
};

float Clamp(float v, float lo = 0, float hi = 1) { return std::min(hi, std::max(lo, v)); }

// Gives 0 up to edge0, 1 from edge1 on, and a curve between them that is flat at both ends. The
// edges must differ, since their distance is a divisor. With edges 0.72 and 1, x = 0.86 gives t =
// 0.5 and the result 0.5.
float Smoothstep(float edge0, float edge1, float x) {
    const float t = Clamp((x - edge0) / (edge1 - edge0));
    return t * t * (3 - 2 * t);
}

// Clamping comes before the cast so that a too bright channel saturates: 1.02 would round to 260
// and wrap to 4, but gives 255 here.
Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(Clamp(v) * 255)); }

// Callers write into the result without testing it, so width and height must be positive.
SurfacePtr NewSurface(int width, int height) {
    assert(width > 0 && height > 0 && "a picture needs a size");
    SurfacePtr s(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    assert(s && "out of memory for a picture");
    return s;
}

// x and y are not checked and must lie inside the surface, which must be ARGB8888. The pitch
// counts bytes, so the row is found on a byte pointer before the cast to 32-bit pixels. Opaque red
// is stored as 0xFFFF0000.
void Put(SDL_Surface& s, int x, int y, Rgba c) {
    auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s.pixels) + static_cast<std::ptrdiff_t>(y) * s.pitch);
    row[x] = (Uint32{Byte(c.a)} << 24) | (Uint32{Byte(c.r)} << 16) | (Uint32{Byte(c.g)} << 8) | Uint32{Byte(c.b)};
}

// Fills the square with f(u, v), u and v in -1..1 at pixel centres, v growing downwards.
template <class F>
SurfacePtr PaintSquare(int size, F&& f) {
    SurfacePtr s = NewSurface(size, size);
    for (int y = 0; y < size; ++y) {
        // The half pixel puts samples at pixel centres and keeps the picture symmetric: size 4
        // gives -0.75, -0.25, 0.25 and 0.75.
        const float v = (y + 0.5f) / size * 2 - 1;
        for (int x = 0; x < size; ++x) {
            const float u = (x + 0.5f) / size * 2 - 1;
            Put(*s, x, y, f(u, v));
        }
    }
    return s;
}

// Coverage of a disc of radius `radius` (in u-v units) at distance `r`, smoothed over one pixel.
float DiscCoverage(float r, float radius, int size) { return Clamp((radius - r) * size * 0.5f + 0.5f); }

// Source-over of `top` on `bottom`, both straight alpha.
Rgba Over(Rgba top, Rgba bottom) {
    // The bottom counts only where the top lets it through: two layers of alpha 0.5 give 0.75, and
    // the top's colour then has a weight of 0.5 / 0.75, two thirds.
    const float a = top.a + bottom.a * (1 - top.a);
    // With both layers transparent there is no colour to work out, and mix would divide by zero.
    if (a <= 0) return {};
    const auto mix = [&](float t, float b) { return (t * top.a + b * bottom.a * (1 - top.a)) / a; };
    return {mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b), a};
}

// The crown's outline as a polygon in a unit square (y down), with round tips and jewels on top.
constexpr std::array<SDL_FPoint, 7> kCrownBody = {{
    {0.10f, 0.86f}, {0.08f, 0.34f}, {0.31f, 0.56f}, {0.50f, 0.20f}, {0.69f, 0.56f}, {0.92f, 0.34f}, {0.90f, 0.86f},
}};
// Each centre lies 0.04 above a point of the body, less than the radius, so the discs overlap the
// points and leave no gap.
constexpr std::array<SDL_FPoint, 3> kCrownTips = {{{0.08f, 0.30f}, {0.50f, 0.16f}, {0.92f, 0.30f}}};
constexpr float kCrownTipRadius = 0.075f;

// Counts the outline's edges that cross the row of the point to its right; an odd count means
// inside. At (0.5, 0.7) only the right side is crossed, near x = 0.906, so the point is inside.
bool InPolygon(float x, float y) {
    bool inside = false;
    // j starts at the last corner, so the first edge tested is the one that closes the outline.
    for (std::size_t i = 0, j = kCrownBody.size() - 1; i < kCrownBody.size(); j = i++) {
        const SDL_FPoint a = kCrownBody[i], b = kCrownBody[j];
        // One end must be above y and the other not. A corner shared by two edges is thus not
        // counted twice by mistake, and a level edge is skipped before its zero height could
        // become a divisor.
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
}

bool InCrown(float x, float y) {
    if (InPolygon(x, y)) return true;
    for (const SDL_FPoint t : kCrownTips) {
        if ((x - t.x) * (x - t.x) + (y - t.y) * (y - t.y) <= kCrownTipRadius * kCrownTipRadius) return true;
    }
    return false;
}

// The colour of the crown at a point inside it: gold, lighter at the top, with a band and jewels.
Rgba CrownFill(float x, float y) {
    // The tests run from the top layer down and the first hit wins, so jewels and glints must be
    // tried before the gold beneath them.
    const auto jewel = [&](float cx, float cy, float r) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r; };
    if (jewel(0.50f, 0.745f, 0.065f)) return {0.86f, 0.10f, 0.22f, 1};
    if (jewel(0.27f, 0.745f, 0.048f) || jewel(0.73f, 0.745f, 0.048f)) return {0.15f, 0.55f, 0.95f, 1};
    // The glint sits up and to the left of the tip's centre, and is small enough to stay wholly
    // inside the tip.
    for (const SDL_FPoint t : kCrownTips) {
        if (jewel(t.x - 0.02f, t.y - 0.02f, 0.025f)) return {1, 1, 0.9f, 1};
    }
    const bool band = y > 0.66f && y < 0.83f;
    // Brightness falls from 1 at y = 0.15 to 0.65 at y = 0.90 and stays level beyond both.
    const float light = 1 - Clamp((y - 0.15f) / 0.75f) * 0.35f;
    Rgba gold{1.0f * light, 0.80f * light, 0.20f * light, 1};
    // Blue and green lose more than red, which makes the band a warmer, darker gold.
    if (band) gold = {gold.r * 0.92f, gold.g * 0.82f, gold.b * 0.7f, 1};
    // A shine along the left side.
    if (x < 0.2f && y > 0.35f && y < 0.8f) gold = {std::min(1.f, gold.r + 0.1f), std::min(1.f, gold.g + 0.12f), gold.b + 0.1f, 1};
    return gold;
}

} // namespace

// Treats the disc as the front of a sphere: the position of a pixel gives the surface normal, and
// the normal gives diffuse light, a darker rim and, if asked for, a highlight. `size` must be at
// least 2, since a size of 1 gives a radius of 0, which is a divisor below.
SurfacePtr PaintBall(int size, Color color, bool highlight) {
    // Light from the top left and a little in front, as the arena's one lamp.
    const float lx = -0.5f, ly = -0.6f, lz = 0.62f;
    const float ll = std::sqrt(lx * lx + ly * ly + lz * lz);
    const float Lx = lx / ll, Ly = ly / ll, Lz = lz / ll;
    // The half vector between the light and a viewer straight in front at (0, 0, 1). It is not
    // unit length yet; the highlight divides by hl.
    const float hx = Lx, hy = Ly, hz = Lz + 1;
    const float hl = std::sqrt(hx * hx + hy * hy + hz * hz);
    // A pixel is 2 / size wide in these units, so this leaves half a pixel of room: the soft edge
    // reaches zero coverage exactly at r = 1, the side of the square.
    const float radius = 1 - 1.0f / size;
    return PaintSquare(size, [&](float u, float v) {
        const float r = std::sqrt(u * u + v * v);
        const float cover = DiscCoverage(r, radius, size);
        if (cover <= 0) return Rgba{};
        // Pixels in the soft edge lie slightly beyond the radius. Limiting rr to 1 gives them the
        // rim's normal and shade.
        const float rr = std::min(r / radius, 1.0f);
        const float nz = std::sqrt(std::max(0.0f, 1 - rr * rr));
        const float nx = u / radius, ny = v / radius;
        const float diffuse = std::max(0.0f, nx * Lx + ny * Ly + nz * Lz);
        // The part turned away from the light keeps 0.42. Facing the light the sum reaches 1.14,
        // so bright colours saturate there when stored.
        float shade = 0.42f + 0.72f * diffuse;
        shade *= 1 - 0.38f * Smoothstep(0.72f, 1.0f, rr);  // the darker rim
        Rgba c{color.r * shade, color.g * shade, color.b * shade, color.a * cover};
        if (highlight) {
            // The high power keeps the spot small: straight at the half vector shine is 0.6, while
            // at a cosine of 0.9 it is only about 0.03.
            const float shine = std::pow(std::max(0.0f, (nx * hx + ny * hy + nz * hz) / hl), 28.0f) * 0.6f;
            c.r += (1 - c.r) * shine;
            c.g += (1 - c.g) * shine;
            c.b += (1 - c.b) * shine;
        }
        return c;
    });
}

// Solid up to r = 0.42, then alpha falls with the square of the remaining distance: r = 0.71 gives
// t = 0.5 and alpha 0.25. The colour stays white even where alpha is 0, so scaling with filtering
// mixes in no dark fringe.
SurfacePtr PaintGlow(int size) {
    return PaintSquare(size, [&](float u, float v) {
        const float r = std::sqrt(u * u + v * v);
        const float t = Clamp((r - 0.42f) / 0.58f);
        return Rgba{1, 1, 1, (1 - t) * (1 - t) * (1 - Smoothstep(0.9f, 1.0f, r))};
    });
}

SurfacePtr PaintOrb(int size, Color color) {
    constexpr float kCore = 0.27f;
    return PaintSquare(size, [&](float u, float v) {
        const float r = std::sqrt(u * u + v * v);
        // A bell curve with its peak at 0.62; at r = 0.26 it is down to about 0.38. The curve
        // itself never reaches zero, so the last factor ends it by r = 1 and the square's sides do
        // not show.
        const float halo = 0.62f * std::exp(-(r * r) / (2 * 0.26f * 0.26f)) * (1 - Smoothstep(0.85f, 1.0f, r));
        const Rgba glow{Clamp(color.r * 1.1f + 0.05f), Clamp(color.g * 1.1f + 0.05f), Clamp(color.b * 1.1f + 0.05f), halo};
        const float cover = DiscCoverage(r, kCore, size);
        if (cover <= 0) return glow;
        // The share of white in the core, from 0.9 in the middle down to 0.15 at its edge, where
        // the orb's own colour takes over.
        const float hot = 0.75f * (1 - Clamp(r / kCore)) + 0.15f;
        const Rgba core{color.r + (1 - color.r) * hot, color.g + (1 - color.g) * hot, color.b + (1 - color.b) * hot, cover};
        // The core's soft edge is laid over the glow, so the two meet without a transparent gap.
        return Over(core, glow);
    });
}

// InCrown answers just yes or no, so smooth edges come from averaging a grid of 4 by 4 samples in
// each pixel.
SurfacePtr PaintCrown(int size) {
    SurfacePtr s = NewSurface(size, size);
    constexpr int kSamples = 4;
    const float outline = 0.035f;
    static constexpr std::array<SDL_FPoint, 8> kAround = {
        {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {0.707f, 0.707f}, {-0.707f, 0.707f}, {0.707f, -0.707f}, {-0.707f, -0.707f}}};
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float pr = 0, pg = 0, pb = 0, pa = 0;  // premultiplied sums
            for (int sy = 0; sy < kSamples; ++sy) {
                for (int sx = 0; sx < kSamples; ++sx) {
                    const float fx = (x + (sx + 0.5f) / kSamples) / size;
                    const float fy = (y + (sy + 0.5f) / kSamples) / size;
                    Rgba c{};
                    if (InCrown(fx, fy)) {
                        c = CrownFill(fx, fy);
                    } else {
                        // A sample outside the crown belongs to the dark outline if a step of
                        // 0.035 in one of eight directions lands inside. The diagonals use 0.707
                        // so that every step has about the same length.
                        for (const SDL_FPoint d : kAround) {
                            if (InCrown(fx + d.x * outline, fy + d.y * outline)) {
                                c = {0.36f, 0.20f, 0.02f, 1};
                                break;
                            }
                        }
                    }
                    // Colours are summed by alpha, so that empty samples do not pull the edge
                    // towards black.
                    pr += c.r * c.a;
                    pg += c.g * c.a;
                    pb += c.b * c.a;
                    pa += c.a;
                }
            }
            const float n = kSamples * kSamples;
            // Colour is divided by the covered samples, alpha by all 16: a pixel with 8 gold
            // samples stays full gold at alpha 0.5.
            Put(*s, x, y, pa > 0 ? Rgba{pr / pa, pg / pa, pb / pa, pa / n} : Rgba{});
        }
    }
    return s;
}

SurfacePtr PaintEyeWhite(int size) {
    const float radius = 1 - 1.0f / size;
    return PaintSquare(size, [&](float u, float v) {
        const float r = std::sqrt(u * u + v * v);
        const float cover = DiscCoverage(r, radius, size);
        // The dark edge fades in between 0.22 and 0.1 inside the radius and then stays dark out to
        // the rim.
        const float edge = Smoothstep(radius - 0.22f, radius - 0.1f, r);
        // A soft shade from 1 at the top to 0.88 at the bottom.
        const float shade = 1 - 0.12f * Clamp(v * 0.5f + 0.5f);
        const float k = shade * (1 - edge) + 0.1f * edge;
        return Rgba{k, k, k + 0.02f * (1 - edge), cover};
    });
}

SurfacePtr PaintRing(int size) {
    // The width is never under 3 / size, which is one and a half pixels, so small rings do not
    // break up. At size 20 it is 0.15; from size 34 on the fixed 0.09 is larger.
    const float outer = 1 - 1.0f / size, width = std::max(0.09f, 3.0f / size);
    return PaintSquare(size, [&](float u, float v) {
        const float r = std::sqrt(u * u + v * v);
        // What the outer disc covers and the inner one does not, with both borders smoothed.
        const float cover = DiscCoverage(r, outer, size) * (1 - DiscCoverage(r, outer - width, size));
        return Rgba{1, 1, 1, 0.9f * cover};
    });
}

SurfacePtr PaintPupil(int size) {
    const float radius = 1 - 1.0f / size;
    return PaintSquare(size, [&](float u, float v) {
        const float r = std::sqrt(u * u + v * v);
        const Rgba dark{0.05f, 0.05f, 0.09f, DiscCoverage(r, radius, size)};
        const float lr = std::sqrt((u + 0.35f) * (u + 0.35f) + (v + 0.35f) * (v + 0.35f));
        const float light = DiscCoverage(lr, 0.28f, size);
        // At 0.95 a little of the dark shows through the catch-light. Over also keeps the pupil's
        // own soft edge where the light has no coverage.
        return light > 0 ? Over({1, 1, 1, light * 0.95f}, dark) : dark;
    });
}

// Both extents are whole periods of the grid, which is what lets copies of the tile join. A side
// of 1 gives about 6.93 by 3.
SDL_FPoint FloorTileWorldSize(float hexSide) {
    // Four hexagons across, two rows of cells (one period) down: small enough to paint quickly,
    // large enough that a wide view needs only a few hundred tiles.
    return {4 * std::sqrt(3.0f) * hexSide, 3 * hexSide};
}

// For each pixel, finds how far it is from the border of the hexagon it lies in, and mixes the
// floor and line colours by that distance. Both arguments must be positive.
SurfacePtr PaintFloorTile(float hexSide, float pixelsPerUnit) {
    const SDL_FPoint world = FloorTileWorldSize(hexSide);
    // Rounding to whole pixels changes the scale slightly: side 1 at 20 pixels per unit is 138.56
    // wide and becomes 139. The loops therefore map pixels through w and h, not through
    // pixelsPerUnit.
    const int w = std::max(8, static_cast<int>(std::lround(world.x * pixelsPerUnit)));
    const int h = std::max(8, static_cast<int>(std::lround(world.y * pixelsPerUnit)));
    SurfacePtr s = NewSurface(w, h);
    const float spacing = std::sqrt(3.0f) * hexSide;  // between centres in a row
    const float inradius = spacing * 0.5f;
    // At least 0.55 pixels to either side of the border, so the lines do not vanish when the floor
    // is drawn small.
    const float lineHalf = std::max(0.55f / pixelsPerUnit, 0.045f * hexSide);
    const float px = 1.0f / pixelsPerUnit;
    const Rgba floor{13 / 255.f, 19 / 255.f, 33 / 255.f, 1};
    const Rgba line{21 / 255.f, 30 / 255.f, 51 / 255.f, 1};
    for (int y = 0; y < h; ++y) {
        // Pixel centres in tile units, scaled so the tile holds exactly its world extent.
        const float wy = (y + 0.5f) / h * world.y;
        for (int x = 0; x < w; ++x) {
            const float wx = (x + 0.5f) / w * world.x;
            // Pointy-top hexagons: rows 1.5 sides apart, odd rows shifted by half a spacing.
            float best = 1e9f;
            // The nearest centre may be in a row or column next to the estimated one, so the
            // neighbours are tried too. Near the tile's sides these lie outside it, which
            // continues the pattern across the seam.
            const int row = static_cast<int>(std::floor(wy / (1.5f * hexSide)));
            for (int r = row - 1; r <= row + 1; ++r) {
                const float cy = r * 1.5f * hexSide;
                const float shift = (r & 1) ? spacing * 0.5f : 0;
                const int col = static_cast<int>(std::floor((wx - shift) / spacing));
                for (int c = col - 1; c <= col + 1; ++c) {
                    const float dx = std::fabs(wx - (c * spacing + shift + spacing * 0.5f));
                    const float dy = wy - (cy + 0.0f);
                    // The distance to a centre measured along the normals of the hexagon's sides.
                    // It is 0 at the centre and equals inradius everywhere on the border, so the
                    // smallest value belongs to the cell that holds the pixel.
                    const float d = std::max({dx, std::fabs(dx * 0.5f + dy * 0.8660254f), std::fabs(dx * 0.5f - dy * 0.8660254f)});
                    best = std::min(best, d);
                }
            }
            const float toEdge = inradius - best;
            // 1 on the line and 0 inside the cell, passing 0.5 at the line's own edge and fading
            // over one pixel.
            const float k = Clamp((lineHalf - toEdge) / px + 0.5f);
            // A faint lift towards each cell's middle gives the floor a little depth.
            const float lift = 0.012f * Clamp(toEdge / inradius);
            Put(*s, x, y,
                {floor.r + lift + (line.r - floor.r) * k, floor.g + lift + (line.g - floor.g) * k,
                 floor.b + lift * 1.5f + (line.b - floor.b) * k, 1});
        }
    }
    return s;
}

// Returns null if the source cannot be converted. The source is not changed, and its width and
// height must be above zero because they are divisors.
SurfacePtr FitSquare(SDL_Surface& source, int size) {
    SurfacePtr converted;
    SDL_Surface* src = &source;
    if (source.format->format != SDL_PIXELFORMAT_ARGB8888) {
        converted.reset(SDL_ConvertSurfaceFormat(&source, SDL_PIXELFORMAT_ARGB8888, 0));
        if (!converted) return nullptr;
        src = converted.get();
    }
    SurfacePtr out = NewSurface(size, size);
    // Target pixels that the picture does not reach are skipped below and keep this transparent
    // value.
    SDL_FillRect(out.get(), nullptr, 0);
    // The smaller ratio makes both sides fit: 200x100 into 50 gives a scale of 0.25, a height of
    // 25 and a margin of 12.5 above and below.
    const float scale = std::min(static_cast<float>(size) / src->w, static_cast<float>(size) / src->h);
    const float outW = src->w * scale, outH = src->h * scale;
    const float offX = (size - outW) * 0.5f, offY = (size - outH) * 0.5f;
    const auto* pixels = static_cast<const Uint8*>(src->pixels);
    for (int y = 0; y < size; ++y) {
        // The span of source rows under this target row. With those numbers, row 12 spans -2 to 2,
        // and the part before 0 is cut off by the loop's bounds.
        const float sy0 = (y - offY) / scale, sy1 = (y + 1 - offY) / scale;
        if (sy1 <= 0 || sy0 >= src->h) continue;
        for (int x = 0; x < size; ++x) {
            const float sx0 = (x - offX) / scale, sx1 = (x + 1 - offX) / scale;
            if (sx1 <= 0 || sx0 >= src->w) continue;
            double r = 0, g = 0, b = 0, a = 0, area = 0;
            for (int yy = std::max(0, static_cast<int>(sy0)); yy < std::min(src->h, static_cast<int>(std::ceil(sy1))); ++yy) {
                // How much of source row yy the span covers: a span from 1.5 to 3.5 takes half of
                // row 1, all of row 2 and half of row 3.
                const float wy = std::min(sy1, yy + 1.0f) - std::max(sy0, static_cast<float>(yy));
                const auto* row = reinterpret_cast<const Uint32*>(pixels + static_cast<std::ptrdiff_t>(yy) * src->pitch);
                for (int xx = std::max(0, static_cast<int>(sx0)); xx < std::min(src->w, static_cast<int>(std::ceil(sx1))); ++xx) {
                    const float wx = std::min(sx1, xx + 1.0f) - std::max(sx0, static_cast<float>(xx));
                    const double weight = static_cast<double>(wx) * wy;
                    const Uint32 p = row[xx];
                    const double pa = ((p >> 24) & 0xff) / 255.0;
                    r += weight * pa * ((p >> 16) & 0xff);
                    g += weight * pa * ((p >> 8) & 0xff);
                    b += weight * pa * (p & 0xff);
                    a += weight * pa;
                    area += weight;
                }
            }
            // A fully transparent spot has no colour to average and would divide by zero.
            if (a <= 0 || area <= 0) continue;
            // The area counts only source pixels really met, so a target pixel half outside an
            // opaque picture still gets alpha 1.
            Put(*out, x, y,
                {static_cast<float>(r / a / 255), static_cast<float>(g / a / 255), static_cast<float>(b / a / 255),
                 static_cast<float>(a / area)});
        }
    }
    return out;
}

SDL_Color PixelAt(const SDL_Surface& surface, int x, int y) {
    assert(surface.format->format == SDL_PIXELFORMAT_ARGB8888 && "PixelAt reads ARGB8888 surfaces");
    assert(x >= 0 && y >= 0 && x < surface.w && y < surface.h && "PixelAt outside the surface");
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface.pixels) +
                                                      static_cast<std::ptrdiff_t>(y) * surface.pitch);
    const Uint32 p = row[x];
    // Undoes the packing in Put; the casts keep the low eight bits, so no masks are needed.
    return {static_cast<Uint8>(p >> 16), static_cast<Uint8>(p >> 8), static_cast<Uint8>(p), static_cast<Uint8>(p >> 24)};
}

} // namespace render
