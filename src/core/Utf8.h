#pragma once
// Small helpers over UTF-8 text, counted in code points (characters), never bytes: what the text
// input, the player's name field and the store's name cap share.
//
// Every function takes any bytes. A byte that does not begin a well-formed sequence (a stray
// continuation byte, a cut-off sequence, an overlong form, a surrogate, anything past U+10FFFF) is
// one invalid unit: it counts as one and `DropControls` removes it.
#include <cstddef>
#include <string>
#include <string_view>

#include "engine/Utf8.h"

namespace ui::Utf8 {

// The longest player name, in code points (the store's cap when it loads a name).
constexpr int kMaxNameCodePoints = static_cast<int>(engine::kNameMaxCodePoints);

// One code point read from the front of some text.
struct Decoded {
    char32_t codePoint = 0;  // meaningful only when `valid`
    int length = 0;          // bytes taken: the sequence's length, or 1 for an invalid byte; 0 at the end
    bool valid = false;
};

// Reads the code point at the front of `text`.
[[nodiscard]] Decoded DecodeFirst(std::string_view text);
// Appends the UTF-8 form of `codePoint`; asserts it is a scalar value (no surrogate, at most U+10FFFF).
void Append(std::string& text, char32_t codePoint);

// True when `text` is well-formed UTF-8 throughout.
[[nodiscard]] bool IsValid(std::string_view text);
// C0 controls (below U+0020, newlines and tabs among them), DEL and the C1 controls U+0080–U+009F.
[[nodiscard]] constexpr bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }
// Breaks a line: the controls that do (LF, VT, FF, CR, NEL) and the two Unicode separators.
[[nodiscard]] constexpr bool IsLineBreak(char32_t c) {
    return (c >= 0x0A && c <= 0x0D) || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// The number of code points in `text` (each invalid byte counts as one).
[[nodiscard]] int CodePointCount(std::string_view text);
// The longest front of `text` with at most `count` code points (all of it when `count` is larger,
// nothing when it is 0 or less). Points into `text`.
[[nodiscard]] std::string_view CutToCodePoints(std::string_view text, int count);
// `text` without its last code point (an invalid last byte goes on its own). Points into `text`.
[[nodiscard]] std::string_view WithoutLast(std::string_view text);
// `text` without control characters, line breaks and invalid bytes: always valid UTF-8 on one line.
[[nodiscard]] std::string DropControls(std::string_view text);
// What a stored or typed name becomes: controls and invalid bytes dropped, then cut to `maxCodePoints`.
[[nodiscard]] std::string CleanName(std::string_view name, int maxCodePoints = kMaxNameCodePoints);

} // namespace ui::Utf8
