#pragma once
// Draws the arena floor: the dark disc with a faint dot pattern in world space, so motion shows on
// an empty stretch, a glowing ring at the edge and a darker outside.
#include <SDL.h>

#include <vector>

#include "render/View.h"

namespace render {

class ArenaRenderer {
public:
    static constexpr float kArenaRadius = 350;

    void DrawFloor(SDL_Renderer* renderer, const View& view);

private:
    void Ring(const View& view, float inner, float outer, SDL_Color in, SDL_Color out);

    std::vector<SDL_Vertex> vertices_;  // reused every frame
};

} // namespace render
