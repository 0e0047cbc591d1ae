#pragma once
// Text handling of the screens: UTF-8 decoding and the split of a text into runs of ordinary
// characters (drawn as font glyphs) and emoji (drawn as pictures, since the toolkit's characters
// are 16-bit and colour emoji are not glyphs of the display font).
#include <string>
#include <string_view>
#include <vector>

namespace render::ui {

// Decodes the character at `at` and moves `at` past it. A malformed byte reads as U+FFFD and
// moves on by one byte, so every text decodes to the end.
[[nodiscard]] char32_t DecodeUtf8(std::string_view text, std::size_t& at);
[[nodiscard]] std::string EncodeUtf8(char32_t c);

struct TextRun {
    bool emoji = false;
    std::string text;  // UTF-8; one emoji sequence per emoji run
    bool operator==(const TextRun&) const = default;
};

// Splits `text` into its runs, in order. An emoji sequence keeps its joiners, variation selectors,
// skin tones and keycap marks, and a flag keeps both regional indicators.
[[nodiscard]] std::vector<TextRun> SplitEmoji(std::string_view text);

// Whether `text` holds a right-to-left letter (Hebrew, Arabic and their presentation forms).
[[nodiscard]] bool HasRightToLeft(std::string_view text);
// `text` as it is drawn from left to right: right-to-left runs reversed and Arabic letters joined
// into their presentation forms (FriBidi). A text with no right-to-left letter comes back as it is.
[[nodiscard]] std::string VisualOrder(std::string_view text);

} // namespace render::ui
