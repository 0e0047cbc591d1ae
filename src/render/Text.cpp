/*
 * Turns text into pictures with SDL_ttf: outlined labels that may mix fonts and emoji, and single
 * emoji fitted into a square. The painters open their fonts once when built and use them for every
 * later call. LabelPainter cuts a text into runs that one font can draw, paints them one by one
 * and sets them side by side. A missing font is no error: painting then returns null, and the
 * caller has to go without the picture.
 */
#include "render/Text.h"

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/Assets.h"
#include "engine/Log.h"
#include "render/Pictures.h"
#include "render/ui/UiText.h"

namespace render {

// SDL_ttf counts its starts, so several of these objects can live at once, provided each
// successful start is matched by one TTF_Quit.
TtfLibrary::TtfLibrary() {
    ready_ = TTF_Init() == 0;
    if (!ready_) engine::Warn(std::string("cannot start the font library: ") + TTF_GetError());
}

TtfLibrary::~TtfLibrary() {
    if (ready_) TTF_Quit();
}

// The outline is a seventh of the height but at least 1: height 28 gives 4, and the minimum height
// of 6 gives 1. It is worked out from pixelHeight_, which must therefore be declared before
// outlineWidth_.
LabelPainter::LabelPainter(int pixelHeight)
    : pixelHeight_(std::max(6, pixelHeight)), outlineWidth_(std::max(1, pixelHeight_ / 7)) {
    if (!ttf_.IsReady()) return;
    if (!OptionalFileReady(kLabelFontFile, "the label font",
                           "snakes are drawn without names (install fonts-dejavu-core)"))
        return;
    // The same file is opened twice because the outline is a setting of the font handle: one
    // handle draws plain letters, the other the wider dark ones.
    fill_.reset(TTF_OpenFont(kLabelFontFile, pixelHeight_));
    outline_.reset(TTF_OpenFont(kLabelFontFile, pixelHeight_));
    if (!fill_ || !outline_) {
        engine::Warn(std::string("cannot open the label font ") + kLabelFontFile + ": " + TTF_GetError());
        // Keep both or neither, since PaintRun needs the pair.
        fill_.reset();
        outline_.reset();
        return;
    }
    TTF_SetFontOutline(outline_.get(), outlineWidth_);
    TTF_SetFontHinting(fill_.get(), TTF_HINTING_LIGHT);
    TTF_SetFontHinting(outline_.get(), TTF_HINTING_LIGHT);
    // The fallbacks are quiet when missing: the user interface's fonts report the same files.
    std::error_code ignored;
    if (std::filesystem::is_regular_file(kLabelFallbackFontFile, ignored)) {
        fallbackFill_.reset(TTF_OpenFont(kLabelFallbackFontFile, pixelHeight_));
        fallbackOutline_.reset(TTF_OpenFont(kLabelFallbackFontFile, pixelHeight_));
        if (fallbackFill_ && fallbackOutline_) {
            TTF_SetFontOutline(fallbackOutline_.get(), outlineWidth_);
        } else {
            // Paint tests only fallbackFill_ before using the pair, so half a pair must not
            // remain.
            fallbackFill_.reset();
            fallbackOutline_.reset();
        }
    }
    // If this fails, emoji_ stays empty and PaintEmoji returns null.
    if (std::filesystem::is_regular_file(kEmojiFontFile, ignored)) emoji_.reset(TTF_OpenFont(kEmojiFontFile, 109));
}

// Draws the text twice, dark with the outline font and white with the plain one, and lays the
// white on top. Returns null if any step fails.
SurfacePtr LabelPainter::PaintRun(TTF_Font* fill, TTF_Font* outline, const std::string& text) const {
    SurfacePtr edge(TTF_RenderUTF8_Blended(outline, text.c_str(), SDL_Color{12, 14, 24, 255}));
    SurfacePtr face(TTF_RenderUTF8_Blended(fill, text.c_str(), SDL_Color{255, 255, 255, 255}));
    if (!edge || !face) return nullptr;
    SurfacePtr run(SDL_ConvertSurfaceFormat(edge.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    if (!run) return nullptr;
    SDL_SetSurfaceBlendMode(face.get(), SDL_BLENDMODE_BLEND);
    // The outlined text is larger by the outline's width on every side, so the white letters move
    // right and down by that much to sit in its middle.
    SDL_Rect at{outlineWidth_, outlineWidth_, face->w, face->h};
    SDL_BlitSurface(face.get(), nullptr, run.get(), &at);
    return run;
}

SurfacePtr LabelPainter::PaintEmoji(const std::string& emoji) const {
    if (!emoji_) return nullptr;
    SurfacePtr glyph(TTF_RenderUTF8_Blended(emoji_.get(), emoji.c_str(), SDL_Color{255, 255, 255, 255}));
    if (!glyph) return nullptr;
    return FitSquare(*glyph, pixelHeight_);
}

SurfacePtr LabelPainter::Paint(std::string_view text) const {
    if (!IsReady() || text.empty()) return nullptr;
    // The text cut into runs that one font draws: the label font, its fallback, or an emoji.
    struct Run {
        SurfacePtr picture;
        bool emoji = false;
    };
    std::vector<Run> runs;
    // Paints the collected text as one run and empties it. A run that cannot be painted is left
    // out and the rest of the label still appears.
    const auto flush = [&](std::string& pending, bool fallback) {
        if (pending.empty()) return;
        TTF_Font* fill = fallback ? fallbackFill_.get() : fill_.get();
        TTF_Font* outline = fallback ? fallbackOutline_.get() : outline_.get();
        if (SurfacePtr p = PaintRun(fill, outline, pending)) runs.push_back({std::move(p), false});
        pending.clear();
    };
    for (const ui::TextRun& part : ui::SplitEmoji(text)) {
        if (part.emoji) {
            // An emoji that cannot be painted falls through to the code below and is tried as
            // ordinary text.
            if (SurfacePtr p = PaintEmoji(part.text)) {
                runs.push_back({std::move(p), true});
                continue;
            }
        }
        std::string pending;
        bool pendingFallback = false;
        for (std::size_t at = 0; at < part.text.size();) {
            const std::size_t from = at;
            // DecodeUtf8 moves `at` past the character. The loop depends on that to end, and the
            // bytes between `from` and `at` are copied unchanged.
            const char32_t c = ui::DecodeUtf8(part.text, at);
            // The fallback is taken only for a character that it has and the label font lacks; one
            // that neither has stays with the label font.
            const bool fallback = fallbackFill_ && TTF_GlyphIsProvided32(fill_.get(), static_cast<Uint32>(c)) == 0 &&
                                  TTF_GlyphIsProvided32(fallbackFill_.get(), static_cast<Uint32>(c)) != 0;
            // Text collected so far belongs to the previous font and must be painted before the
            // switch. Two fallback characters between "ab" and "c" make three runs.
            if (fallback != pendingFallback) flush(pending, pendingFallback);
            pendingFallback = fallback;
            pending.append(part.text, from, at - from);
        }
        flush(pending, pendingFallback);
    }
    if (runs.empty()) return nullptr;
    // A single text run is already a finished label. A single emoji goes on, to get the same
    // height as other labels.
    if (runs.size() == 1 && !runs.front().emoji) return std::move(runs.front().picture);

    // Room for a line with its outline above and below; a taller run makes the label taller.
    int width = 0, height = pixelHeight_ + 2 * outlineWidth_;
    for (const Run& r : runs) {
        width += r.picture->w;
        height = std::max(height, r.picture->h);
    }
    SurfacePtr label(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
    if (!label) return nullptr;
    SDL_FillRect(label.get(), nullptr, SDL_MapRGBA(label->format, 0, 0, 0, 0));
    int x = 0;
    for (const Run& r : runs) {
        SDL_SetSurfaceBlendMode(r.picture.get(), SDL_BLENDMODE_BLEND);
        // An emoji is pixelHeight_ high, so it starts below the outline's margin, while text is
        // centred in the label.
        const int y = r.emoji ? outlineWidth_ : (height - r.picture->h) / 2;
        SDL_Rect at{x, y, r.picture->w, r.picture->h};
        SDL_BlitSurface(r.picture.get(), nullptr, label.get(), &at);
        x += r.picture->w;
    }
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
    // SDL_ttf needs a string that ends in a zero byte, which a string_view does not promise.
    const std::string s(emoji);
    SurfacePtr glyph(TTF_RenderUTF8_Blended(font_.get(), s.c_str(), SDL_Color{255, 255, 255, 255}));
    if (!glyph) return nullptr;
    return FitSquare(*glyph, size);
}

} // namespace render
