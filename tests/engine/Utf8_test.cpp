/*
 * Runs one table of texts through CountCodePoints and CutToCodePoints, covering whole characters
 * of one to four bytes as well as malformed sequences, and checks that a cut text also counts
 * within its cap.
 */
#include "engine/Utf8.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(Utf8, TextsAreCountedAndCutByCodePointNeverInsideOne) {
    struct Case {
        const char* name;
        std::string text;
        std::size_t max;
        std::size_t count;  // code points in the whole text
        std::string cut;
    };
    // A run of continuation bytes at the start counts as one code point. The literals are split
    // after \x80 because a hex escape takes in following hex digits, and b and c are such digits.
    const std::vector<Case> cases = {
        {"empty", "", 3, 0, ""},
        {"shorter than the cap", "Ana", 24, 3, "Ana"},
        {"exactly the cap", "abc", 3, 3, "abc"},
        {"one over", "abcd", 3, 4, "abc"},
        {"cap of zero", "abc", 0, 3, ""},
        {"two-byte letters", "ŽŽŽŽ", 2, 4, "ŽŽ"},
        {"three-byte letters", "蛇蛇蛇", 2, 3, "蛇蛇"},
        {"four-byte emoji", "a🐍b🐍", 2, 4, "a🐍"},
        {"a combining mark is a code point of its own", "e\u0301e\u0301", 3, 4, "e\u0301e"},
        {"a stray continuation byte stays with the code point before it", "a\x80\x80" "bc", 2, 3, "a\x80\x80" "b"},
        {"a text that opens with continuation bytes", "\x80\x80" "ab", 1, 3, "\x80\x80"},
        {"a lead byte cut short at the end", "ab\xe8\x9b", 3, 3, "ab\xe8\x9b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(engine::CountCodePoints(c.text), c.count);
        const std::string_view cut = engine::CutToCodePoints(c.text, c.max);
        EXPECT_EQ(std::string(cut), c.cut);
        EXPECT_LE(engine::CountCodePoints(cut), c.max);
    }
}

} // namespace
