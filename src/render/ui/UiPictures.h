#pragma once
// Ready pictures of what the screens draw the same way frame after frame: an outlined label (six
// passes of its glyphs, one glyph at a time) or an emoji scaled down from its one bitmap size
// costs the software renderer far more than one copy of a finished picture of it.
//
// A picture is painted through the renderer itself, into a texture, so it holds what the direct
// drawing would have put there (to a few levels of 255 where layers blend over each other). It is made when asked for a second time within a few
// frames (a text that changes every frame, a growing number, is never kept), and let go once it has
// not been asked for in kKeepFrames frames.
//
//   pictures.NextFrame();
//   UiPictures::Picture p = pictures.Find(key);
//   if (p.texture == nullptr && pictures.WorthMaking(key)) p = pictures.Make(key, {nullptr, w, h, x, y}, kind, paint);
//   if (p.texture != nullptr) ... copy p.texture over p.width x p.height pixels ... else ... draw directly ...
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include "render/SdlHandles.h"

namespace render::ui {

class UiPictures {
public:
    static constexpr int kKeepFrames = 240;
    static constexpr int kLargest = 2048;  // in either direction; larger ones are drawn directly
    // A picture asked for again within this many frames is made (a bob or a pulse comes back to
    // the same step every few frames).
    static constexpr int kAgainWithin = 4;
    // At most this much is kept (a few screens' worth); beyond it pictures are drawn directly.
    static constexpr std::size_t kMaxBytes = 6u << 20;

    // How `paint` leaves the picture's pixels: blended onto a clear picture (its colours then carry
    // their coverage, as blending makes them, and are taken back to plain colours), or copied
    // without blending (plain colours already).
    enum class Pixels : std::uint8_t { Blended, Copied };

    struct Picture {
        SDL_Texture* texture = nullptr;  // owned by the cache until let go
        int width = 0, height = 0;
        int x = 0, y = 0;  // where the picture stands from the place it is drawn for (the caller's)
    };

    // `renderer` outlives the cache.
    explicit UiPictures(SDL_Renderer* renderer);

    // Starts a frame: lets go of the pictures not asked for lately.
    void NextFrame();
    // Lets go of every picture (the fonts were built again).
    void Clear();
    // While off, nothing is kept and everything is drawn directly (to compare the two).
    void SetEnabled(bool enabled);
    [[nodiscard]] bool Enabled() const { return enabled_; }

    // The picture kept as `key`, noting that it was asked for; empty when none is kept.
    Picture Find(const std::string& key);
    // Whether the picture `key`, not kept, was asked for in one of the last kAgainWithin frames too
    // (call after Find): it is then worth making.
    [[nodiscard]] bool WorthMaking(const std::string& key) const;
    // Makes and keeps the picture `key` of `place`'s size, `paint` drawing it at the renderer's
    // origin onto a clear target. An empty picture when it is too large, when kMaxBytes are kept,
    // or when the renderer cannot draw into a texture: the caller then draws it directly.
    Picture Make(const std::string& key, const Picture& place, Pixels pixels, const std::function<void()>& paint);

    [[nodiscard]] std::size_t Kept() const;
    [[nodiscard]] std::size_t Bytes() const { return bytes_; }
    // Pictures made since the cache was made (for tests and the benchmark).
    [[nodiscard]] int Made() const { return made_; }

private:
    struct Entry {
        TexturePtr texture;
        Picture place;
        std::uint64_t lastFrame = 0, before = 0;  // the frames it was last asked for
    };

    SDL_Renderer* renderer_;
    bool canTarget_ = false;
    bool enabled_ = true;
    TexturePtr target_;  // where pictures are painted, grown as needed
    int targetWidth_ = 0, targetHeight_ = 0;
    std::unordered_map<std::string, Entry> entries_;
    std::vector<std::uint32_t> pixels_;
    std::uint64_t frame_ = 1;
    std::size_t bytes_ = 0;
    int made_ = 0;

    TexturePtr Paint(int width, int height, Pixels pixels, const std::function<void()>& paint);
};

} // namespace render::ui
