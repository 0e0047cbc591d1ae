#pragma once
// The arena's pictures, painted by our own code at start-up (no picture file ships with the game):
// the shaded ball, the glow, the food orb, the crown, the eyes and the floor pattern. Each is an
// ARGB8888 surface with straight (not premultiplied) alpha, `size` pixels square unless said.
#include <SDL.h>

#include "core/ColorTemplate.h"
#include "render/SdlHandles.h"

namespace render {

// A ball of `color`: a disc lit from the top left, with a soft white highlight and a darker rim.
// Its alpha is the colour's alpha. `highlight` false leaves out the white highlight, for a ball that
// is tinted later by multiplying (a white ball then shades only in grey).
[[nodiscard]] SurfacePtr PaintBall(int size, Color color, bool highlight = true);
// A soft white halo that fades out towards the edge of the square.
[[nodiscard]] SurfacePtr PaintGlow(int size);
// A food orb of `color`: a bright, nearly white core inside a wide transparent halo.
[[nodiscard]] SurfacePtr PaintOrb(int size, Color color);
// A gold crown with three points and jewels, upright, filling the width of the square.
[[nodiscard]] SurfacePtr PaintCrown(int size);
// The white of an eye with a thin dark edge.
[[nodiscard]] SurfacePtr PaintEyeWhite(int size);
// A thin white ring at the edge of the square, drawn under the player's own head.
[[nodiscard]] SurfacePtr PaintRing(int size);
// A pupil: a dark disc with a small catch-light at the top left.
[[nodiscard]] SurfacePtr PaintPupil(int size);
// One seamless tile of the floor: a faint hexagon grid of side `hexSide` world units, drawn at
// `pixelsPerUnit`. The tile is two hexagons wide and one period high; FloorTileWorldSize gives its
// extent in world units. Opaque.
[[nodiscard]] SurfacePtr PaintFloorTile(float hexSide, float pixelsPerUnit);
[[nodiscard]] SDL_FPoint FloorTileWorldSize(float hexSide);

// Scales `source` into a `size`x`size` square, keeping its aspect ratio and centring it, by
// averaging the source pixels under each target pixel (weighted by alpha, so edges stay clean).
[[nodiscard]] SurfacePtr FitSquare(SDL_Surface& source, int size);

// The pixel at (x, y) of an ARGB8888 surface as 8-bit channels.
[[nodiscard]] SDL_Color PixelAt(const SDL_Surface& surface, int x, int y);

} // namespace render
