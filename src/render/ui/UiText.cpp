/*
 * Turns UTF-8 text into what the screens can draw. SplitEmoji uses the characters from DecodeUtf8
 * just to find boundaries and copies the original bytes into its runs, while VisualOrder decodes
 * the whole text, has FriBidi reorder it and writes it back with EncodeUtf8. The functions share
 * no state.
 */
#include "render/ui/UiText.h"

#include <fribidi.h>

namespace render::ui {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kZeroWidthJoiner = 0x200D;
constexpr char32_t kEmojiPresentation = 0xFE0F;
constexpr char32_t kKeycap = 0x20E3;

[[nodiscard]] bool IsRegionalIndicator(char32_t c) { return c >= 0x1F1E6 && c <= 0x1F1FF; }
[[nodiscard]] bool IsSkinTone(char32_t c) { return c >= 0x1F3FB && c <= 0x1F3FF; }

// Characters that continue an emoji sequence rather than start a new character.
[[nodiscard]] bool ContinuesEmoji(char32_t c) {
    // The last range holds the tag characters that spell out regional flags. The zero width joiner
    // is left out because SplitEmoji must take the character after it as well.
    return c == kEmojiPresentation || c == kKeycap || IsSkinTone(c) || (c >= 0xE0020 && c <= 0xE007F);
}

} // namespace

// `at` must be below text.size(), as the lead byte is read first. Its top bits give the length,
// then each further byte adds six bits: C3 A9 starts as 3 and becomes 3 * 64 + 0x29 = 0xE9.
char32_t DecodeUtf8(std::string_view text, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    int length = 0;
    char32_t c = 0;
    if (lead < 0x80) {
        ++at;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        c = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        c = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        c = lead & 0x07;
    } else {
        ++at;
        return kReplacement;
    }
    if (at + length > text.size()) {
        ++at;
        return kReplacement;
    }
    for (int i = 1; i < length; ++i) {
        const unsigned char next = byte(at + i);
        if ((next & 0xC0) != 0x80) {
            // Stepping over the lead byte alone lets the byte that broke the sequence be decoded
            // for itself: C3 41 gives U+FFFD, then A.
            ++at;
            return kReplacement;
        }
        c = (c << 6) | (next & 0x3F);
    }
    at += length;
    return c;
}

// U+20AC takes the three-byte branch: E2 holds its top 4 bits, 82 the middle 6 and AC the low 6.
std::string EncodeUtf8(char32_t c) {
    std::string out;
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

std::vector<TextRun> SplitEmoji(std::string_view text) {
    std::vector<TextRun> runs;
    const auto append = [&](bool emoji, std::string_view piece) {
        if (!emoji && !runs.empty() && !runs.back().emoji) {
            runs.back().text += piece;
        } else {
            runs.push_back({emoji, std::string(piece)});
        }
    };
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t start = at;
        const char32_t c = DecodeUtf8(text, at);
        std::size_t peek = at;
        const char32_t next = at < text.size() ? DecodeUtf8(text, peek) : 0;
        // Astral pictographs, and symbols of the first plane and keycaps that ask for emoji
        // presentation.
        const bool keycapBase = (c >= '0' && c <= '9') || c == '#' || c == '*';
        // U+2764 counts as emoji only with U+FE0F behind it, and so does a digit, so plain numbers
        // stay text.
        const bool emoji = c >= 0x1F000 || (next == kEmojiPresentation && (c >= 0x2000 || keycapBase));
        if (!emoji) {
            append(false, text.substr(start, at - start));
            continue;
        }
        // A flag takes one further indicator and then closes, so four in a row give two flags
        // instead of one run.
        bool flagOpen = IsRegionalIndicator(c);
        while (at < text.size()) {
            std::size_t after = at;
            const char32_t d = DecodeUtf8(text, after);
            if (ContinuesEmoji(d) || (flagOpen && IsRegionalIndicator(d))) {
                flagOpen = false;
                at = after;
            } else if (d == kZeroWidthJoiner && after < text.size()) {
                static_cast<void>(DecodeUtf8(text, after));  // the joined character belongs to it
                at = after;
            } else {
                break;
            }
        }
        append(true, text.substr(start, at - start));
    }
    return runs;
}

} // namespace render::ui

namespace render::ui {
namespace {

[[nodiscard]] bool IsRightToLeft(char32_t c) {
    return (c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF);
}

} // namespace

bool HasRightToLeft(std::string_view text) {
    std::size_t at = 0;
    while (at < text.size())
        if (IsRightToLeft(DecodeUtf8(text, at))) return true;
    return false;
}

std::string VisualOrder(std::string_view text) {
    // Besides saving work, this returns malformed bytes untouched; past this point they come out
    // as U+FFFD.
    if (!HasRightToLeft(text)) return std::string(text);
    std::vector<FriBidiChar> logical;
    for (std::size_t at = 0; at < text.size();) logical.push_back(DecodeUtf8(text, at));
    std::vector<FriBidiChar> visual(logical.size() + 1);
    // The paragraph takes the direction of its first strong letter; log2vis also joins Arabic.
    FriBidiParType direction = FRIBIDI_PAR_ON;
    if (fribidi_log2vis(logical.data(), static_cast<FriBidiStrIndex>(logical.size()), &direction, visual.data(),
                        nullptr, nullptr, nullptr) == 0)
        return std::string(text);
    std::string out;
    for (std::size_t i = 0; i < logical.size(); ++i)
        if (visual[i] != 0xFEFF && visual[i] != 0x200F && visual[i] != 0x200E) out += EncodeUtf8(visual[i]);
    return out;
}

} // namespace render::ui
