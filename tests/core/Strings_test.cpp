// The string tables: English under every language, a missing key shown and reported once, the
// numbered places, and the check that a drawn text comes from the table.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "TempDir.h"
#include "core/Strings.h"
#include "engine/Log.h"

namespace {

struct StringsTest : testing::Test {
    // The unnamed stream closes when the statement ends, so the table is fully written before
    // LoadIn opens it.
    void Write(const std::string& name, const std::string& text) { std::ofstream(dir.path / name) << text; }
    std::optional<Strings> LoadIn(std::string_view code) { return Strings::Load(dir.path, code, error); }
    TempDir dir;
    std::string error;
};

TEST_F(StringsTest, AnotherLanguageFallsBackToEnglishAndAMissingKeyIsReportedOnce) {
    Write("en.json", R"({"home.classic": "Classic", "home.duel": "Duel", "duel.record": "Wins {0} · Losses {1}"})");
    Write("zh.json", R"({"home.classic": "经典"})");
    engine::Logger logger;
    std::vector<std::string> lines;
    logger.SetSink([&](std::string_view line) { lines.emplace_back(line); });
    // Installed before the load, so a line logged while loading would also show up in the count
    // below.
    engine::Logger::current = &logger;
    const auto zh = LoadIn("zh");
    ASSERT_TRUE(zh) << error;
    EXPECT_EQ(zh->Get("home.classic"), "经典");
    EXPECT_EQ(zh->Get("home.duel"), "Duel");
    EXPECT_EQ(zh->Get("home.duel"), "Duel");
    // A key that no table has comes back as its own text.
    EXPECT_EQ(zh->Get("no.such.key"), "no.such.key");
    EXPECT_EQ(zh->Get("no.such.key"), "no.such.key");
    engine::Logger::current = nullptr;
    // Four lookups of two keys give two lines, in order of first use. "home.duel" is reported
    // although English supplied its text.
    ASSERT_EQ(lines.size(), 2u) << "each missing key once";
    EXPECT_NE(lines[0].find("home.duel"), std::string::npos);
    EXPECT_NE(lines[1].find("no.such.key"), std::string::npos);

    // The pattern comes from English, since zh lacks the key: {0} takes "3" and {1} takes "12".
    EXPECT_EQ(zh->Format("duel.record", {"3", "12"}), "Wins 3 · Losses 12");
    EXPECT_TRUE(zh->Produces("Wins 3 · Losses 12"));
    EXPECT_TRUE(zh->Produces("经典"));
    // A drawn text must fit a whole pattern; this one stops before the "Losses" part.
    EXPECT_FALSE(zh->Produces("Wins 3"));
    EXPECT_FALSE(zh->Produces("Offers will show here."));
}

TEST_F(StringsTest, ABrokenTableIsOneLineAndEnglishIsRequired) {
    struct Case {
        const char* english;  // null: no file
        const char* local;
        bool loads;
        const char* message;
    };
    const Case cases[] = {
        {nullptr, nullptr, false, "en.json"},
        {R"({"a": 1})", nullptr, false, "\"a\" is not a string"},
        {R"(["a"])", nullptr, false, "en.json"},
        {R"({"a": "A"})", "{not json", true, ""},  // a broken other language leaves English
    };
    for (const Case& c : cases) {
        // Clears both files first, so a null entry really means no file and not the one left by
        // the previous case. Removing an absent file is no error.
        std::filesystem::remove(dir.path / "en.json");
        std::filesystem::remove(dir.path / "fr.json");
        if (c.english != nullptr) Write("en.json", c.english);
        if (c.local != nullptr) Write("fr.json", c.local);
        // The fixture's error is shared by the cases; clearing it keeps an old message from
        // satisfying the next check.
        error.clear();
        const auto table = LoadIn("fr");
        EXPECT_EQ(table.has_value(), c.loads) << c.message;
        if (!c.loads) {
            EXPECT_NE(error.find(c.message), std::string::npos) << error;
            EXPECT_EQ(error.find('\n'), std::string::npos);
        } else {
            // French was asked for, but the code must name the language really in use.
            EXPECT_EQ(table->Code(), "en");
        }
    }
}

TEST(GameStrings, TheEnglishTableOfTheGameLoads) {
    const Strings& strings = Strings::Default();
    EXPECT_TRUE(strings.Has("home.classic"));
    EXPECT_EQ(strings.Code(), "en");
}

} // namespace
