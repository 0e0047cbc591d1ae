#pragma once
// Draws the arena floor: the dark disc with a faint hexagon pattern in world space, so that motion
// shows on an empty stretch; a lighter band and a glowing ring at the edge; a darker outside. The
// pattern tiles in one draw call, then the edge where it is in view, a strip of rows at a time.
#include <SDL.h>

#include <vector>

#include "render/SdlHandles.h"
#include "render/View.h"

namespace render {

// What one floor cost: draw calls and quads (pattern tiles and edge segments).
struct FloorStats {
    int drawCalls = 0;
    int quads = 0;
};

class ArenaRenderer {
public:
    static constexpr float kArenaRadius = 350;
    static constexpr float kHexSide = 3;  // world units

    // Clears the picture and draws the floor. `seconds` drives the slow breathing of the edge glow.
    FloorStats DrawFloor(SDL_Renderer* renderer, const View& view, double seconds = 0);

    // Draws the border of a duel's field, a rectangle around the world's origin `half` world units
    // from its middle to its sides (x) and to its top and bottom (z): the floor outside it darkened,
    // a glowing frame on it, in rings of rectangles.
    FloorStats DrawFieldBorder(SDL_Renderer* renderer, const View& view, engine::float2 half, double seconds = 0);

private:
    // One band of the arena's edge: from `inner` to `outer` world units from the centre, coloured
    // from `in` to `out`.
    struct EdgeBand {
        float inner, outer;
        SDL_Color in, out;
    };
    // Lays the bands over the picture, later ones on top, each pixel's colour read off the bands at
    // its distance from the centre; a strip of rows at a time, through one small streaming texture.
    // Returns the strips drawn.
    int DrawEdge(SDL_Renderer* renderer, const View& view, const std::vector<EdgeBand>& bands);
    static constexpr int kEdgeStrip = 32;  // rows
    TexturePtr edge_;
    SDL_Renderer* edgeOwner_ = nullptr;
    int edgeWidth_ = 0;
    std::vector<Uint32> edgeColors_;  // the bands composed, by squared distance
    std::vector<EdgeBand> bands_;     // reused every frame

    // The band between two rectangles around the origin, coloured `in` at the inner one and `out`
    // at the outer one.
    void Frame(SDL_Renderer* renderer, const View& view, engine::float2 inner, engine::float2 outer, SDL_Color in,
               SDL_Color out, FloorStats& stats);
    // The pattern texture for about this many pixels per world unit.
    SDL_Texture* FloorTexture(SDL_Renderer* renderer, float pixelsPerUnit);
    static constexpr int kRepaintFrames = 15;  // fewest frames between two paintings while zooming

    TexturePtr floor_;
    SDL_Renderer* floorOwner_ = nullptr;
    float floorScale_ = 0;
    int framesSincePaint_ = 0;
    std::vector<SDL_Vertex> vertices_;  // reused every frame
    std::vector<int> indices_;
};

} // namespace render
