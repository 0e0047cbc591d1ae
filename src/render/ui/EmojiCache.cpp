/*
 * Turns emoji sequences into textures with SDL_ttf and remembers every result, failures included.
 * The constructor tries to open the font once; without it Get still works but hands out empty
 * pictures. The textures stay owned by the cache, so callers may hold a picture's pointer only
 * while the cache lives.
 */
#include "render/ui/EmojiCache.h"

#include "core/Assets.h"
#include "engine/Log.h"

namespace render::ui {
namespace {

constexpr const char* kEmojiFont = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
constexpr int kEmojiPointSize = 109;  // the font's one bitmap size

} // namespace

EmojiCache::EmojiCache(SDL_Renderer* renderer) : renderer_(renderer) {
    if (TTF_WasInit() == 0) {
        if (TTF_Init() != 0) {
            engine::Warn(std::string("cannot start SDL_ttf: ") + TTF_GetError());
            return;
        }
        startedTtf_ = true;
    }
    if (!OptionalFileReady(kEmojiFont, "the emoji font",
                           "the screens show no emoji pictures (install fonts-noto-color-emoji)"))
        return;
    font_.reset(TTF_OpenFont(kEmojiFont, kEmojiPointSize));
    if (!font_) engine::Warn(std::string("no colour emoji (install fonts-noto-color-emoji): ") + TTF_GetError());
}

EmojiCache::~EmojiCache() {
    // Textures and font are released here because members are destroyed after this body, and the
    // font must be closed before TTF_Quit.
    cache_.clear();
    font_.reset();
    if (startedTtf_) TTF_Quit();
}

EmojiCache::Picture EmojiCache::Get(std::string_view emoji) {
    if (const auto it = cache_.find(emoji); it != cache_.end()) return {it->second.first.get(), it->second.second};
    TexturePtr texture;
    float aspect = 1;
    if (font_) {
        const std::string text(emoji);
        SurfacePtr surface(TTF_RenderUTF8_Blended(font_.get(), text.c_str(), SDL_Color{255, 255, 255, 255}));
        if (surface && surface->h > 0) {
            aspect = static_cast<float>(surface->w) / static_cast<float>(surface->h);
            texture.reset(SDL_CreateTextureFromSurface(renderer_, surface.get()));
            if (texture) {
                SDL_SetTextureBlendMode(texture.get(), SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeLinear);
            }
        }
    }
    SDL_Texture* raw = texture.get();
    // A null texture is stored too, so an emoji that failed is not tried again. The raw pointer is
    // taken earlier because the move empties texture.
    cache_.emplace(std::string(emoji), std::make_pair(std::move(texture), aspect));
    return {raw, aspect};
}

} // namespace render::ui
