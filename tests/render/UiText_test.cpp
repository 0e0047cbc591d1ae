// Text of the screens: decoding, the split into glyph and emoji runs, and the font sizes.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "render/ui/UiFonts.h"
#include "render/ui/UiText.h"

namespace {

using render::ui::DecodeUtf8;
using render::ui::SplitEmoji;
using render::ui::TextRun;

TEST(UiTextTest, DecodesEveryLengthAndSurvivesBrokenBytes) {
    struct Case {
        std::string text;
        std::vector<char32_t> chars;
    };
    const std::vector<Case> cases = {
        {"Az", {U'A', U'z'}},
        {"\xC3\xA9\xE2\x80\x99", {0xE9, 0x2019}},                // é and the typographic apostrophe
        {"\xE7\x8E\xA9\xE5\xAE\xB6", {0x73A9, 0x5BB6}},          // 玩家
        {"\xF0\x9F\x90\x8D", {0x1F40D}},                          // the snake emoji
        {"\xFFx", {0xFFFD, U'x'}},                                // a byte that starts nothing
        {"\xE7\x8E", {0xFFFD, 0xFFFD}},                           // cut short at the end
        {"\xC3(", {0xFFFD, U'('}},                                // a lead without its continuation
    };
    for (const Case& c : cases) {
        std::vector<char32_t> got;
        for (std::size_t at = 0; at < c.text.size();) got.push_back(DecodeUtf8(c.text, at));
        EXPECT_EQ(got, c.chars) << c.text;
        std::string again;
        for (const char32_t ch : got) again += render::ui::EncodeUtf8(ch);
        if (got.end() == std::find(got.begin(), got.end(), char32_t{0xFFFD})) {
            EXPECT_EQ(again, c.text) << "well-formed text encodes back to itself";
        }
    }
}

TEST(UiTextTest, EmojiSequencesBecomePicturesAndEverythingElseStaysText) {
    struct Case {
        std::string text;
        std::vector<TextRun> runs;
    };
    const std::vector<Case> cases = {
        {"Lol", {{false, "Lol"}}},
        {"((^\xE2\x96\xBD^))", {{false, "((^\xE2\x96\xBD^))"}}},                   // U+25BD is a glyph
        {"\xE7\x8E\xA9\xE5\xAE\xB6 1", {{false, "\xE7\x8E\xA9\xE5\xAE\xB6 1"}}},    // Chinese is text
        {"\xF0\x9F\x90\x8D Quillorn", {{true, "\xF0\x9F\x90\x8D"}, {false, " Quillorn"}}},
        {"a\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD!", {{false, "a"}, {true, "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD"}, {false, "!"}}},
        // A flag is one pair of regional indicators; a second flag starts a new picture.
        {"\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA",
         {{true, "\xF0\x9F\x87\xAB\xF0\x9F\x87\xB7"}, {true, "\xF0\x9F\x87\xA9\xF0\x9F\x87\xAA"}}},
        // A family joined by zero-width joiners stays one picture.
        {"\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7",
         {{true, "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7"}}},
        {"\xE2\x8F\xB1\xEF\xB8\x8F 45", {{true, "\xE2\x8F\xB1\xEF\xB8\x8F"}, {false, " 45"}}},  // stopwatch + VS16
        {"1\xEF\xB8\x8F\xE2\x83\xA3", {{true, "1\xEF\xB8\x8F\xE2\x83\xA3"}}},                     // keycap one
        {"", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(SplitEmoji(c.text), c.runs) << c.text;
}

TEST(UiFontsTest, SizesFollowTheWindowHeightButNeverDropBelowFourteenPixels) {
    using render::ui::FontSize;
    using render::ui::UiFonts;
    const auto body = [](float h) { return UiFonts::SizesFor(h)[static_cast<int>(FontSize::Body)]; };
    EXPECT_EQ(body(720), 22);
    EXPECT_EQ(body(1080), 32);
    EXPECT_EQ(body(320), UiFonts::kMinPixels);
    for (const float h : {240.0f, 480.0f, 720.0f, 1440.0f}) {
        const auto sizes = UiFonts::SizesFor(h);
        for (const float px : sizes) EXPECT_GE(px, UiFonts::kMinPixels) << h;
        EXPECT_TRUE(std::is_sorted(sizes.begin(), sizes.end())) << h;
    }
}

} // namespace
