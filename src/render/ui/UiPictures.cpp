/*
 * Keeps finished textures in `entries_`, by key. Each frame starts with NextFrame; Find then
 * stamps the key with the frame number, WorthMaking reads those stamps, and Make has Paint draw
 * into the shared `target_`, read the pixels back and turn them into a texture of their own.
 * `bytes_` counts the kept textures alone, so whatever adds or drops one must change it too. An
 * empty picture tells the caller to draw directly.
 */
#include "render/ui/UiPictures.h"

#include <algorithm>

namespace render::ui {

UiPictures::UiPictures(SDL_Renderer* renderer)
    : renderer_(renderer), canTarget_(renderer != nullptr && SDL_RenderTargetSupported(renderer) == SDL_TRUE) {}

void UiPictures::NextFrame() {
    ++frame_;
    for (auto it = entries_.begin(); it != entries_.end();) {
        // A key last asked for in frame 10 lives through frame 250 and goes in frame 251. Keys
        // without a texture age the same way, but were never added to `bytes_`.
        if (it->second.lastFrame + kKeepFrames < frame_) {
            if (it->second.texture)
                bytes_ -= static_cast<std::size_t>(it->second.place.width) * static_cast<std::size_t>(it->second.place.height) * 4;
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void UiPictures::Clear() {
    entries_.clear();
    bytes_ = 0;
}

void UiPictures::SetEnabled(bool enabled) {
    enabled_ = enabled;
    if (!enabled) Clear();
}

std::size_t UiPictures::Kept() const {
    return static_cast<std::size_t>(
        std::count_if(entries_.begin(), entries_.end(), [](const auto& e) { return e.second.texture != nullptr; }));
}

UiPictures::Picture UiPictures::Find(const std::string& key) {
    if (!canTarget_ || !enabled_) return {};
    Entry& entry = entries_[key];
    // Only the first request in a frame moves the stamps, so one key drawn twice in the same frame
    // does not pass for a repeat.
    if (entry.lastFrame != frame_) {
        entry.before = entry.lastFrame;
        entry.lastFrame = frame_;
    }
    return entry.texture ? entry.place : Picture{};
}

bool UiPictures::WorthMaking(const std::string& key) const {
    if (!canTarget_ || !enabled_) return false;
    const auto it = entries_.find(key);
    // Asked for in frames 10 and 14, a key has `before` 10, and 10 + 4 >= 14 holds; in frame 15 it
    // would not. Frames count from 1, so 0 means no earlier request.
    return it != entries_.end() && !it->second.texture && it->second.before != 0 && it->second.before + kAgainWithin >= frame_;
}

UiPictures::Picture UiPictures::Make(const std::string& key, const Picture& place, Pixels pixels,
                                     const std::function<void()>& paint) {
    if (!canTarget_ || !enabled_ || place.width <= 0 || place.height <= 0 || place.width > kLargest || place.height > kLargest)
        return {};
    const std::size_t size = static_cast<std::size_t>(place.width) * static_cast<std::size_t>(place.height) * 4;
    if (bytes_ + size > kMaxBytes) return {};
    Entry& entry = entries_[key];
    if (entry.lastFrame != frame_) {
        entry.before = entry.lastFrame;
        entry.lastFrame = frame_;
    }
    if (entry.texture) return entry.place;
    // `entry` is held by reference across this call: `paint` must not clear the cache, nor make
    // another picture, which would paint over the shared target.
    entry.texture = Paint(place.width, place.height, pixels, paint);
    if (!entry.texture) return {};
    entry.place = place;
    entry.place.texture = entry.texture.get();
    bytes_ += size;
    ++made_;
    return entry.place;
}

TexturePtr UiPictures::Paint(int width, int height, Pixels kind, const std::function<void()>& paint) {
    if (!target_ || targetWidth_ < width || targetHeight_ < height) {
        const int w = std::max(targetWidth_, width), h = std::max(targetHeight_, height);
        target_.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h));
        if (!target_) {
            // A renderer that cannot make one draws every picture directly from now on.
            canTarget_ = false;
            targetWidth_ = targetHeight_ = 0;
            return nullptr;
        }
        targetWidth_ = w;
        targetHeight_ = h;
    }
    SDL_Texture* before = SDL_GetRenderTarget(renderer_);
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    SDL_GetRenderDrawBlendMode(renderer_, &blend);
    Uint8 r = 0, g = 0, b = 0, a = 0;
    SDL_GetRenderDrawColor(renderer_, &r, &g, &b, &a);
    if (SDL_SetRenderTarget(renderer_, target_.get()) != 0) return nullptr;

    const SDL_Rect area{0, 0, width, height};
    SDL_RenderSetClipRect(renderer_, nullptr);
    // Blending is off so that the clear colour replaces what an earlier picture left; blended, a
    // fill with alpha 0 would change nothing.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderFillRect(renderer_, &area);
    paint();
    pixels_.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    // Read while the target is still set; the result is checked only after the renderer's state is
    // put back, so a failed read restores it too.
    const int read = SDL_RenderReadPixels(renderer_, &area, SDL_PIXELFORMAT_ARGB8888, pixels_.data(), width * 4);
    // Back on the window, SDL gives back its viewport and clip.
    SDL_SetRenderTarget(renderer_, before);
    SDL_SetRenderDrawBlendMode(renderer_, blend);
    SDL_SetRenderDrawColor(renderer_, r, g, b, a);
    if (read != 0) return nullptr;

    if (kind == Pixels::Blended) {
        // Blending onto a clear picture leaves each colour multiplied by the coverage the layers
        // gave it (and the coverage as they compose): divided back, the picture blended once over
        // the screen gives what the layers blended one by one did.
        for (std::uint32_t& p : pixels_) {
            const std::uint32_t alpha = p >> 24;
            if (alpha == 0) {
                p = 0;
                continue;
            }
            if (alpha == 255) continue;
            // Rounds to the nearest level: 100 under alpha 128 becomes (25500 + 64) / 128 = 199.
            // The cap keeps a channel that stands above its alpha from spilling into the next one.
            const auto plain = [alpha](std::uint32_t c) { return std::min<std::uint32_t>(255, (c * 255 + alpha / 2) / alpha); };
            p = (alpha << 24) | (plain((p >> 16) & 0xff) << 16) | (plain((p >> 8) & 0xff) << 8) | plain(p & 0xff);
        }
    }
    TexturePtr picture(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width, height));
    if (!picture) return nullptr;
    SDL_UpdateTexture(picture.get(), nullptr, pixels_.data(), width * 4);
    SDL_SetTextureBlendMode(picture.get(), SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(picture.get(), SDL_ScaleModeNearest);
    return picture;
}

} // namespace render::ui
