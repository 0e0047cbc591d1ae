#pragma once
// Colour emoji as textures, drawn from the system's colour emoji font with SDL_ttf: each emoji
// sequence is rendered once and kept for the life of the cache. The font has one bitmap size;
// the screens scale the pictures to the line height.
#include <SDL.h>
#include <SDL_ttf.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "render/SdlHandles.h"

namespace render::ui {

class EmojiCache {
public:
    struct Picture {
        SDL_Texture* texture = nullptr;  // owned by the cache; null when the emoji cannot be drawn
        float aspect = 1;                // width / height
    };

    // `renderer` outlives the cache. Starts SDL_ttf if nobody has.
    explicit EmojiCache(SDL_Renderer* renderer);
    ~EmojiCache();
    EmojiCache(const EmojiCache&) = delete;
    EmojiCache& operator=(const EmojiCache&) = delete;

    // The picture of one emoji sequence (UTF-8); an empty picture when the font is missing.
    [[nodiscard]] Picture Get(std::string_view emoji);

private:
    struct FontCloser {
        void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
    };

    SDL_Renderer* renderer_;
    bool startedTtf_ = false;
    std::unique_ptr<TTF_Font, FontCloser> font_;
    std::map<std::string, std::pair<TexturePtr, float>, std::less<>> cache_;
};

} // namespace render::ui
