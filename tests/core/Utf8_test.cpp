/*
 * Runs the UTF-8 helpers over tables of byte strings with known results: validity, counting,
 * dropping controls, cutting to a length, removing the last character, encoding and decoding, and
 * cleaning a name. One rule ties them together: a well-formed sequence is handled whole, while a
 * byte that belongs to none is a unit of its own. Lengths are therefore in code points, and sizes
 * in bytes appear only where the encoding itself is checked.
 */
#include "core/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

using namespace std::string_view_literals;
namespace Utf8 = ui::Utf8;

struct TextCase {
    const char* name;
    std::string_view bytes;
    bool valid;
    int count;          // code points, an invalid byte counting as one
    std::string_view clean;  // after DropControls
};

// Some literals are split, as in "\x80" "b", because a hex escape would otherwise take the b as
// one more digit. A malformed sequence counts byte by byte: the three bytes of the cut-off emoji
// plus the b make 4, and only the b survives cleaning.
const TextCase kTexts[] = {
    {"empty", "", true, 0, ""},
    {"ascii", "Kai", true, 3, "Kai"},
    {"latin with a diaeresis", "Zo\xC3\xAB", true, 3, "Zo\xC3\xAB"},
    {"mixed scripts and a snake", "\xC3\x9Cnal \xE7\x8E\x8B \xF0\x9F\x90\x8D", true, 8, "\xC3\x9Cnal \xE7\x8E\x8B \xF0\x9F\x90\x8D"},
    {"arabic", "\xD8\xB3\xD8\xA7\xD8\xB1\xD8\xA9", true, 4, "\xD8\xB3\xD8\xA7\xD8\xB1\xD8\xA9"},
    {"a flag is two code points", "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7", true, 2, "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7"},
    {"the edges of the planes", "\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF", true, 3, "\xEF\xBF\xBF\xF0\x90\x80\x80\xF4\x8F\xBF\xBF"},
    {"no-break space is no control", "a\xC2\xA0" "b", true, 3, "a\xC2\xA0" "b"},
    {"controls and line breaks", "a\tb\nc\rd\x7F\xC2\x85\xC2\x9F\xE2\x80\xA8\xE2\x80\xA9!", true, 13, "abcd!"},
    {"a stray continuation byte", "a\x80" "b", false, 3, "ab"},
    {"an overlong slash", "\xC0\xAF", false, 2, ""},
    {"an overlong three-byte form", "\xE0\x80\xAF", false, 3, ""},
    {"an encoded surrogate", "\xED\xA0\x80", false, 3, ""},
    {"past U+10FFFF", "\xF4\x90\x80\x80", false, 4, ""},
    {"a cut-off emoji before a letter", "\xF0\x9F\x90" "b", false, 4, "b"},
    {"bytes that never appear", "\xFE\xFFz", false, 3, "z"},
};

TEST(Utf8Test, ValidityCountAndCleaningAgreeOnEveryText) {
    for (const TextCase& c : kTexts) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Utf8::IsValid(c.bytes), c.valid);
        EXPECT_EQ(Utf8::CodePointCount(c.bytes), c.count);
        const std::string clean = Utf8::DropControls(c.bytes);
        EXPECT_EQ(clean, c.clean);
        // Holds for the invalid rows too: cleaning removes stray bytes along with controls, so its
        // result can be stored or drawn as valid text.
        EXPECT_TRUE(Utf8::IsValid(clean));
    }
}

TEST(Utf8Test, CutsWholeCodePointsOnly) {
    constexpr std::string_view kName = "\xC3\x9Cnal \xE7\x8E\x8B \xF0\x9F\x90\x8D";  // "Ünal 王 🐍"
    struct Case {
        int count;
        std::string_view expected;
    };
    // The name has 8 code points in 14 bytes. A count of 1 keeps both bytes of the first letter,
    // and 6 ends after the three-byte character. Negative counts act like 0, and counts past 8
    // return the whole name.
    const Case cases[] = {
        {-1, ""},
        {0, ""},
        {1, "\xC3\x9C"},
        {6, "\xC3\x9Cnal \xE7\x8E\x8B"},
        {7, "\xC3\x9Cnal \xE7\x8E\x8B "},
        {8, kName},
        {100, kName},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        EXPECT_EQ(Utf8::CutToCodePoints(kName, c.count), c.expected);
    }
}

TEST(Utf8Test, WithoutLastTakesOneWholeCodePoint) {
    struct Case {
        std::string_view text, expected;
    };
    const Case cases[] = {
        {"", ""},
        {"ab", "a"},
        {"a\xC3\xA9", "a"},
        {"a\xE2\x82\xAC", "a"},
        {"a\xF0\x9F\x90\x8D", "a"},
        {"\xF0\x9F\x90\x8D\xF0\x9F\x90\x8D", "\xF0\x9F\x90\x8D"},
        {"a\x80", "a"},                              // an invalid byte goes on its own
        {"\xF0\x9F\x90\x8D\x8D", "\xF0\x9F\x90\x8D"},  // one continuation too many
        {"\xE7\x8E", "\xE7"},                        // a cut-off sequence, byte by byte
    };
    for (const Case& c : cases) {
        // Printed in quotes, so that even the empty text is visible in the trace.
        SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
        EXPECT_EQ(Utf8::WithoutLast(c.text), c.expected);
    }
}

TEST(Utf8Test, AppendWritesWhatDecodeReads) {
    struct Case {
        char32_t codePoint;
        int length;
    };
    // The values sit on both sides of each change in length: 0x7F is the last of one byte and 0x80
    // the first of two, then 0x7FF and 0x800, 0xFFFF and 0x10000. 0x10FFFF is the highest code
    // point there is.
    const Case cases[] = {{0x41, 1}, {0x7F, 1}, {0x80, 2}, {0x7FF, 2}, {0x800, 3}, {0x20AC, 3},
                          {0xFFFF, 3}, {0x10000, 4}, {0x1F40D, 4}, {0x10FFFF, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<unsigned>(c.codePoint));
        std::string text;
        Utf8::Append(text, c.codePoint);
        ASSERT_EQ(text.size(), static_cast<std::size_t>(c.length));
        const Utf8::Decoded d = Utf8::DecodeFirst(text);
        EXPECT_TRUE(d.valid);
        EXPECT_EQ(d.codePoint, c.codePoint);
        EXPECT_EQ(d.length, c.length);
    }
}

TEST(Utf8Test, CleanNameDropsControlsThenCapsAtTheNameLimit) {
    EXPECT_EQ(Utf8::CleanName("\n\tBob\r\n"), "Bob");
    // 30 snakes: four bytes each, cut to the name limit in whole characters.
    std::string snakes;
    for (int i = 0; i < 30; ++i) snakes += "\xF0\x9F\x90\x8D";
    const std::string capped = Utf8::CleanName(snakes);
    EXPECT_EQ(Utf8::CodePointCount(capped), Utf8::kMaxNameCodePoints);
    // Four bytes for each character kept shows that the cap did not split one.
    EXPECT_EQ(capped.size(), 4u * Utf8::kMaxNameCodePoints);
    // The order matters here. The stray byte goes first, leaving three characters, of which the
    // limit of 2 keeps two. Cutting first would count the stray byte as one of the two and leave a
    // single character.
    EXPECT_EQ(Utf8::CleanName("\xE7\x8E\x8B\xFF\xE5\xB0\x8F\xE6\x98\x8E", 2), "\xE7\x8E\x8B\xE5\xB0\x8F");
}

} // namespace
