/*
 * Walks UTF-8 text one code point at a time. DecodeFirst decides what is well formed, and the
 * other reading functions step forward or back by the length it reports. That length is at least 1
 * for non-empty text, so their loops end on any input. The cutting functions return views of the
 * caller's bytes, while the cleaning ones build new strings.
 */
#include "core/Utf8.h"

#include <cassert>

namespace ui::Utf8 {
namespace {

// The top two bits must be 10, which covers 0x80 to 0xBF.
[[nodiscard]] constexpr bool IsContinuation(unsigned char b) { return (b & 0xC0) == 0x80; }

} // namespace

Decoded DecodeFirst(std::string_view text) {
    if (text.empty()) return {};
    const auto lead = static_cast<unsigned char>(text[0]);
    if (lead < 0x80) return {lead, 1, true};
    // Taking just one byte lets the caller try again at the next one, so a good character after a
    // broken sequence is still found.
    constexpr Decoded kInvalid{0, 1, false};
    int length = 0;
    char32_t codePoint = 0;
    char32_t smallest = 0;  // below this the same code point had a shorter form: overlong
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, codePoint = lead & 0x1F, smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, codePoint = lead & 0x0F, smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, codePoint = lead & 0x07, smallest = 0x10000;
    } else {
        return kInvalid;  // a continuation byte, C0/C1 (always overlong) or F5..FF
    }
    // Checked before the loop so that it never reads past the end of a cut-off sequence.
    if (text.size() < static_cast<std::size_t>(length)) return kInvalid;
    for (int i = 1; i < length; ++i) {
        const auto b = static_cast<unsigned char>(text[static_cast<std::size_t>(i)]);
        if (!IsContinuation(b)) return kInvalid;
        // Each further byte adds six low bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        codePoint = (codePoint << 6) | (b & 0x3F);
    }
    // Some bad forms have a permitted lead byte and show only in the result: E0 80 80 gives 0
    // (overlong), ED A0 80 gives the surrogate 0xD800 and F4 90 80 80 gives 0x110000.
    if (codePoint < smallest || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF)) return kInvalid;
    return {codePoint, length, true};
}

void Append(std::string& text, char32_t c) {
    // The assert is gone when NDEBUG is defined, so callers have to keep to this range themselves.
    assert(c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF) && "Append: not a Unicode scalar value");
    if (c < 0x80) {
        text += static_cast<char>(c);
    } else if (c < 0x800) {
        // The lead byte takes the bits above the low six: U+00E9 becomes C3 A9.
        text += static_cast<char>(0xC0 | (c >> 6));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        text += static_cast<char>(0xE0 | (c >> 12));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        text += static_cast<char>(0xF0 | (c >> 18));
        text += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        text += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        text += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool IsValid(std::string_view text) {
    while (!text.empty()) {
        const Decoded d = DecodeFirst(text);
        if (!d.valid) return false;
        text.remove_prefix(static_cast<std::size_t>(d.length));
    }
    return true;
}

int CodePointCount(std::string_view text) {
    int count = 0;
    for (; !text.empty(); ++count) text.remove_prefix(static_cast<std::size_t>(DecodeFirst(text).length));
    return count;
}

std::string_view CutToCodePoints(std::string_view text, int count) {
    std::size_t end = 0;
    // `end` is a byte offset that moves by whole units, so the cut never splits a well-formed
    // character.
    for (int i = 0; i < count && end < text.size(); ++i)
        end += static_cast<std::size_t>(DecodeFirst(text.substr(end)).length);
    return text.substr(0, end);
}

std::string_view WithoutLast(std::string_view text) {
    if (text.empty()) return text;
    // A well-formed last code point starts at most three bytes back, on a lead byte whose
    // sequence ends exactly at the end.
    const std::size_t size = text.size();
    // Starts at 2 because a one-byte character and an invalid last byte both lose one byte in the
    // final return.
    for (std::size_t back = 2; back <= 4 && back <= size; ++back) {
        const Decoded d = DecodeFirst(text.substr(size - back));
        // The length must equal `back`: in "ab", two bytes back decodes 'a' with length 1, which
        // is not the last character.
        if (d.valid && static_cast<std::size_t>(d.length) == back) return text.substr(0, size - back);
    }
    return text.substr(0, size - 1);
}

std::string DropControls(std::string_view text) {
    std::string clean;
    clean.reserve(text.size());
    while (!text.empty()) {
        const Decoded d = DecodeFirst(text);
        // The line break test adds U+2028 and U+2029, which IsControl() does not cover.
        if (d.valid && !IsControl(d.codePoint) && !IsLineBreak(d.codePoint))
            clean.append(text.substr(0, static_cast<std::size_t>(d.length)));
        text.remove_prefix(static_cast<std::size_t>(d.length));
    }
    return clean;
}

std::string CleanName(std::string_view name, int maxCodePoints) {
    // Cleaning comes first so that dropped characters don't use up the limit: "a", a tab and "bc"
    // cut to 2 gives "ab".
    const std::string clean = DropControls(name);
    // The cut is a view into `clean`, so it is copied before that string is destroyed.
    return std::string(CutToCodePoints(clean, maxCodePoints));
}

} // namespace ui::Utf8
