/*
 * Reads single texels of an SDL surface as floats and blends the four around a point, first along
 * x in two rows, then between the rows.
 */
#include "engine/Bilinear.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

Rgba Texel(const SDL_Surface* s, int x, int y) {
    const int bpp = s->format->BytesPerPixel;
    // Rows are pitch bytes apart, which can be more than width * bpp because of padding.
    const auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * bpp;
    Uint32 pixel = 0;
    switch (bpp) {
        case 1: pixel = *p; break;
        case 2: pixel = *reinterpret_cast<const Uint16*>(p); break;
        case 3:
            // No integer type has three bytes, so the value is put together by hand in the
            // machine's byte order.
            pixel = SDL_BYTEORDER == SDL_BIG_ENDIAN ? (p[0] << 16 | p[1] << 8 | p[2]) : (p[0] | p[1] << 8 | p[2] << 16);
            break;
        default: pixel = *reinterpret_cast<const Uint32*>(p); break;
    }
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetRGBA(pixel, s->format, &r, &g, &b, &a);
    return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

Rgba Mix(const Rgba& x, const Rgba& y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

} // namespace

Rgba SampleBilinear(const SDL_Surface* surface, float u, float v) {
    if (surface == nullptr || surface->w <= 0 || surface->h <= 0 || surface->pixels == nullptr) return {};
    // NaN would pass through clamp, and converting it to int is undefined.
    if (!std::isfinite(u) || !std::isfinite(v)) return {};
    // True only if this call took the lock, so the unlock below stays paired with it.
    const bool locked = SDL_MUSTLOCK(surface) && SDL_LockSurface(const_cast<SDL_Surface*>(surface)) == 0;
    // Rows are stored top first; v runs up from the bottom.
    const float fx = std::clamp(u * surface->w - 0.5f, 0.0f, static_cast<float>(surface->w - 1));
    const float fy = std::clamp((1 - v) * surface->h - 0.5f, 0.0f, static_cast<float>(surface->h - 1));
    const int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
    // With width 4 and u 0.5, fx is 1.5: columns 1 and 2 are mixed half and half. In the last
    // column x1 equals x0, which keeps the read inside the row.
    const int x1 = std::min(x0 + 1, surface->w - 1), y1 = std::min(y0 + 1, surface->h - 1);
    const float tx = fx - static_cast<float>(x0), ty = fy - static_cast<float>(y0);
    const Rgba top = Mix(Texel(surface, x0, y0), Texel(surface, x1, y0), tx);
    const Rgba bottom = Mix(Texel(surface, x0, y1), Texel(surface, x1, y1), tx);
    if (locked) SDL_UnlockSurface(const_cast<SDL_Surface*>(surface));
    return Mix(top, bottom, ty);
}

} // namespace engine
