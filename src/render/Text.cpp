#include "render/Text.h"

#include <algorithm>
#include <string>

#include "core/Assets.h"
#include "engine/Log.h"
#include "render/Pictures.h"

namespace render {

TtfLibrary::TtfLibrary() {
    ready_ = TTF_Init() == 0;
    if (!ready_) engine::Warn(std::string("cannot start the font library: ") + TTF_GetError());
}

TtfLibrary::~TtfLibrary() {
    if (ready_) TTF_Quit();
}

LabelPainter::LabelPainter(int pixelHeight)
    : pixelHeight_(std::max(6, pixelHeight)), outlineWidth_(std::max(1, pixelHeight_ / 7)) {
    if (!ttf_.IsReady()) return;
    if (!OptionalFileReady(kLabelFontFile, "the label font",
                           "snakes are drawn without names (install fonts-dejavu-core)"))
        return;
    fill_.reset(TTF_OpenFont(kLabelFontFile, pixelHeight_));
    outline_.reset(TTF_OpenFont(kLabelFontFile, pixelHeight_));
    if (!fill_ || !outline_) {
        engine::Warn(std::string("cannot open the label font ") + kLabelFontFile + ": " + TTF_GetError());
        fill_.reset();
        outline_.reset();
        return;
    }
    TTF_SetFontOutline(outline_.get(), outlineWidth_);
    TTF_SetFontHinting(fill_.get(), TTF_HINTING_LIGHT);
    TTF_SetFontHinting(outline_.get(), TTF_HINTING_LIGHT);
}

SurfacePtr LabelPainter::Paint(std::string_view text) const {
    if (!IsReady() || text.empty()) return nullptr;
    const std::string s(text);
    SurfacePtr edge(TTF_RenderUTF8_Blended(outline_.get(), s.c_str(), SDL_Color{12, 14, 24, 255}));
    SurfacePtr fill(TTF_RenderUTF8_Blended(fill_.get(), s.c_str(), SDL_Color{255, 255, 255, 255}));
    if (!edge || !fill) return nullptr;
    SurfacePtr label(SDL_ConvertSurfaceFormat(edge.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (!label) return nullptr;
    SDL_SetSurfaceBlendMode(fill.get(), SDL_BLENDMODE_BLEND);
    SDL_Rect at{outlineWidth_, outlineWidth_, fill->w, fill->h};
    SDL_BlitSurface(fill.get(), nullptr, label.get(), &at);
    return label;
}

EmojiPainter::EmojiPainter() {
    if (!ttf_.IsReady()) return;
    if (!OptionalFileReady(kEmojiFontFile, "the emoji font",
                           "masks and hats are drawn without pictures (install fonts-noto-color-emoji)"))
        return;
    // The size asked for does not matter: the font has one bitmap strike.
    font_.reset(TTF_OpenFont(kEmojiFontFile, 109));
    if (!font_) engine::Warn(std::string("cannot open the emoji font ") + kEmojiFontFile + ": " + TTF_GetError());
}

SurfacePtr EmojiPainter::Paint(std::string_view emoji, int size) const {
    if (!font_ || emoji.empty()) return nullptr;
    const std::string s(emoji);
    SurfacePtr glyph(TTF_RenderUTF8_Blended(font_.get(), s.c_str(), SDL_Color{255, 255, 255, 255}));
    if (!glyph) return nullptr;
    return FitSquare(*glyph, size);
}

} // namespace render
