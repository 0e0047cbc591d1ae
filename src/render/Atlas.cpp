/*
 * Packs pictures into one texture, filling rows from the left and opening new rows downwards. The
 * constructor and Clear zero the whole texture, and Add writes only a picture's own pixels, so the
 * border reserved around it stays clear. Without a texture, Add returns nothing.
 */
#include "render/Atlas.h"

#include <cassert>
#include <string>

#include "engine/Log.h"

namespace render {

Atlas::Atlas(SDL_Renderer* renderer, int size) : size_(size) {
    assert(renderer != nullptr && size > 0 && "an atlas needs a renderer and a size");
    texture_.reset(SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, size, size));
    if (!texture_) {
        engine::Warn(std::string("cannot make the picture atlas: ") + SDL_GetError());
        return;
    }
    SDL_SetTextureBlendMode(texture_.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(texture_.get(), SDL_ScaleModeLinear);
    // Start fully clear, so the borders between pictures sample as nothing.
    const std::vector<Uint32> clear(static_cast<std::size_t>(size) * size, 0);
    SDL_UpdateTexture(texture_.get(), nullptr, clear.data(), size * 4);
}

std::optional<SDL_Rect> Atlas::Add(SDL_Surface& picture) {
    if (!texture_) return std::nullopt;
    assert(picture.format->format == SDL_PIXELFORMAT_ARGB8888 && "atlas pictures are ARGB8888");
    const int w = picture.w + 2, h = picture.h + 2;
    if (w > size_ || h > size_) return std::nullopt;

    Shelf* shelf = nullptr;
    // The first shelf that suits wins: one 40 rows high takes pictures of 30 to 40 rows, border
    // included, if enough width is left.
    for (Shelf& s : shelves_) {
        // A shelf takes pictures up to its height, and not much smaller ones, so little is wasted.
        if (h <= s.height && h * 4 >= s.height * 3 && s.used + w <= size_) {
            shelf = &s;
            break;
        }
    }
    if (shelf == nullptr) {
        if (top_ + h > size_) return std::nullopt;
        shelves_.push_back({top_, h, 0});
        top_ += h;
        shelf = &shelves_.back();
    }
    // A 30x20 picture takes up 32x22: first in an empty atlas it lies at (1, 1), and the next on
    // its shelf starts at x 33.
    const SDL_Rect place{shelf->used + 1, shelf->y + 1, picture.w, picture.h};
    shelf->used += w;
    SDL_UpdateTexture(texture_.get(), &place, picture.pixels, picture.pitch);
    ++count_;
    return place;
}

void Atlas::Clear() {
    shelves_.clear();
    top_ = 0;
    count_ = 0;
    if (!texture_) return;
    // Old pixels must go too, or they could show in the borders of pictures placed later.
    const std::vector<Uint32> clear(static_cast<std::size_t>(size_) * size_, 0);
    SDL_UpdateTexture(texture_.get(), nullptr, clear.data(), size_ * 4);
}

} // namespace render
