// The name labels over the snakes in any script: characters the label font lacks come from the
// fallback font and emoji from the colour emoji font, never as empty boxes.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

#include "render/Text.h"

namespace {

// Whether two labels have the same size and the same pixels.
bool SamePixels(const SDL_Surface& a, const SDL_Surface& b) {
    if (a.w != b.w || a.h != b.h) return false;
    for (int y = 0; y < a.h; ++y)
        if (std::memcmp(static_cast<const Uint8*>(a.pixels) + y * a.pitch, static_cast<const Uint8*>(b.pixels) + y * b.pitch,
                        static_cast<std::size_t>(a.w) * 4) != 0)
            return false;
    return true;
}

// Whether a pixel of the label is clearly coloured (the text itself is white on a dark edge).
bool HasColour(const SDL_Surface& s) {
    for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x) {
            Uint8 r, g, b, a;
            SDL_GetRGBA(static_cast<const Uint32*>(s.pixels)[y * (s.pitch / 4) + x], s.format, &r, &g, &b, &a);
            if (a > 200 && std::max({r, g, b}) - std::min({r, g, b}) > 80) return true;
        }
    return false;
}

TEST(NameLabels, ChineseAndEmojiNamesAreDrawnAsTypedNotAsBoxes) {
    std::error_code ignored;
    if (!std::filesystem::exists(render::kLabelFallbackFontFile, ignored) ||
        !std::filesystem::exists(render::kEmojiFontFile, ignored))
        GTEST_SKIP() << "the fallback or the emoji font is not installed";
    const render::LabelPainter painter(24);
    ASSERT_TRUE(painter.IsReady());
    // Two characters the label font lacks: drawn as boxes they would look the same.
    const render::SurfacePtr dragon = painter.Paint("龙"), tiger = painter.Paint("虎");
    ASSERT_TRUE(dragon && tiger);
    EXPECT_FALSE(SamePixels(*dragon, *tiger));
    const render::SurfacePtr snake = painter.Paint("🐍"), latin = painter.Paint("Ana");
    ASSERT_TRUE(snake && latin);
    EXPECT_TRUE(HasColour(*snake)) << "the emoji in its colours";
    EXPECT_FALSE(HasColour(*latin));
    // A mixed name is as wide as its parts side by side.
    const render::SurfacePtr mixed = painter.Paint("Ana龙🐍");
    ASSERT_TRUE(mixed);
    EXPECT_GE(mixed->w, latin->w + snake->w);
    EXPECT_TRUE(HasColour(*mixed));
}

} // namespace
