#pragma once
// Text and emoji pictures through SDL2_ttf: the snakes' name labels (DejaVu Sans Bold, white with a
// dark outline) and the mask and hat pictures (the colour emoji font).
#include <SDL.h>
#include <SDL_ttf.h>

#include <memory>
#include <string_view>

#include "render/SdlHandles.h"

namespace render {

inline constexpr const char* kLabelFontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
inline constexpr const char* kEmojiFontFile = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";
// Where the label font has no glyph (Chinese, Japanese, Korean names), this one is tried.
inline constexpr const char* kLabelFallbackFontFile = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

struct FontDeleter {
    void operator()(TTF_Font* f) const { TTF_CloseFont(f); }
};
using FontPtr = std::unique_ptr<TTF_Font, FontDeleter>;

// Keeps SDL_ttf started while it lives (SDL_ttf counts its starts and stops).
class TtfLibrary {
public:
    TtfLibrary();
    ~TtfLibrary();
    TtfLibrary(const TtfLibrary&) = delete;
    TtfLibrary& operator=(const TtfLibrary&) = delete;
    [[nodiscard]] bool IsReady() const { return ready_; }

private:
    bool ready_ = false;
};

// Paints short labels `pixelHeight` pixels tall: white bold text with a dark outline. Characters
// the label font lacks come from the fallback font, and emoji from the colour emoji font, so a
// name in any script shows as typed.
class LabelPainter {
public:
    explicit LabelPainter(int pixelHeight);
    // False when the font could not be opened (a warning was logged); Paint then gives nothing.
    [[nodiscard]] bool IsReady() const { return fill_ && outline_; }
    [[nodiscard]] int PixelHeight() const { return pixelHeight_; }
    // The label as an ARGB8888 surface, or null for empty text or no font.
    [[nodiscard]] SurfacePtr Paint(std::string_view text) const;

private:
    // One run of the text in one font (or one emoji), painted with its outline.
    [[nodiscard]] SurfacePtr PaintRun(TTF_Font* fill, TTF_Font* outline, const std::string& text) const;
    [[nodiscard]] SurfacePtr PaintEmoji(const std::string& emoji) const;

    TtfLibrary ttf_;
    int pixelHeight_;
    int outlineWidth_;
    FontPtr fill_, outline_;
    FontPtr fallbackFill_, fallbackOutline_;  // null when the fallback font is not installed
    FontPtr emoji_;                           // null when the emoji font is not installed
};

// Paints emoji from the colour emoji font, which has one bitmap size (about 136x128 pixels).
class EmojiPainter {
public:
    EmojiPainter();
    [[nodiscard]] bool IsReady() const { return font_ != nullptr; }
    // The emoji fitted into a `size`x`size` ARGB8888 square, or null when the font lacks it (or
    // is missing). A flag is its pair of regional-indicator letters.
    [[nodiscard]] SurfacePtr Paint(std::string_view emoji, int size) const;

private:
    TtfLibrary ttf_;
    FontPtr font_;
};

} // namespace render
