#pragma once
// One texture that holds many small pictures, so that everything drawn from it can go out in a
// single SDL_RenderGeometry call. Pictures are packed in shelves (rows of the height of their
// tallest picture); nothing is removed one by one: when the atlas is full its owner clears it and
// adds again what it needs.
#include <SDL.h>

#include <optional>
#include <vector>

#include "render/SdlHandles.h"

namespace render {

class Atlas {
public:
    // A `size`x`size` ARGB8888 texture of `renderer`, alpha-blended and sampled linearly.
    Atlas(SDL_Renderer* renderer, int size);

    // Copies the picture in with a clear border of one pixel around it. Returns where it lies, or
    // nothing when it does not fit in what is left.
    std::optional<SDL_Rect> Add(SDL_Surface& picture);
    // Forgets every picture (their places are reused).
    void Clear();

    [[nodiscard]] SDL_Texture* Texture() const { return texture_.get(); }
    [[nodiscard]] int Size() const { return size_; }
    [[nodiscard]] bool IsValid() const { return texture_ != nullptr; }
    // Pictures added since the last Clear.
    [[nodiscard]] int Count() const { return count_; }

private:
    struct Shelf {
        int y = 0, height = 0, used = 0;
    };
    TexturePtr texture_;
    int size_ = 0;
    int count_ = 0;
    std::vector<Shelf> shelves_;
    int top_ = 0;  // first row below the last shelf
};

} // namespace render
