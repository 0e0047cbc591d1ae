#include "engine/Numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// The command line and the scripts read numbers by these rules in every build of the game.
TEST(Numbers, AWholeTextIsADecimalNumberOrNothing) {
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    const std::vector<Case> cases = {
        {"60", true, 60},        {"1.5", true, 1.5},     {"-0.25", true, -0.25}, {"1e3", true, 1000},
        {".5", true, 0.5},       {"+1", false, 0},       {" 1", false, 0},       {"1 ", false, 0},
        {"0x10", false, 0},      {"1.5x", false, 0},     {"", false, 0},         {"-", false, 0},
        {"banana", false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        double out = -7;
        EXPECT_EQ(engine::ParseDouble(c.text, out), c.ok);
        EXPECT_EQ(out, c.ok ? c.value : -7) << "a failed read leaves the number as it was";
    }
}

// A colour written to the store reads back as the very same float, in as few characters as that
// takes.
TEST(Numbers, AFloatIsWrittenInTheFewestCharactersThatReadBackExactly) {
    struct Case {
        float value;
        const char* text;  // nullptr: only the round trip is checked
    };
    const std::vector<Case> cases = {
        {0.75f, "0.75"}, {1.0f, "1"}, {0.0f, "0"}, {0.1f, "0.1"}, {0.5f, "0.5"}, {-0.25f, "-0.25"},
        {1.0f / 3.0f, nullptr}, {0.123456789f, nullptr}, {2.0f / 255.0f, nullptr}, {0.99999994f, nullptr},
    };
    for (const Case& c : cases) {
        const std::string text = engine::ShortestText(c.value);
        SCOPED_TRACE(text);
        if (c.text != nullptr) {
            EXPECT_EQ(text, c.text);
        }
        double back = 0;
        ASSERT_TRUE(engine::ParseDouble(text, back));
        EXPECT_EQ(static_cast<float>(back), c.value);
        EXPECT_LE(text.size(), 12u);
    }
}

} // namespace
