#pragma once
// Bilinear sampling of a picture held in an SDL_Surface, at normalised coordinates.
#include <SDL.h>

#include <memory>

namespace engine {

// A colour as four channels 0..1.
struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;
    bool operator==(const Rgba&) const = default;
};

// The colour at (u, v) of `surface`: u 0 at the left edge and 1 at the right, v 0 at the bottom
// and 1 at the top, as texture coordinates run. Texel centres sit at (i + 0.5) / width; between
// them the four nearest texels are blended, and outside the picture the edge texels are held.
// A null or empty surface gives clear black. Any pixel format SDL can read is accepted.
[[nodiscard]] Rgba SampleBilinear(const SDL_Surface* surface, float u, float v);

} // namespace engine

namespace engine {

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
// An owned surface; null when it could not be made.
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

} // namespace engine
