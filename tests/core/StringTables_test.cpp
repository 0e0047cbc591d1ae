// The game's string tables side by side: every language has a table, every table has exactly the
// keys of English with the same numbered places in each text, and the language names of the panel
// read the same in every table (each in its own language).
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "TempDir.h"
#include "core/Assets.h"

namespace {

using Table = std::map<std::string, std::string>;

// Every code the game can load, English first.
constexpr const char* kCodes[] = {"en", "ru", "uk", "de", "es", "it", "fr", "zh-CHT", "zh-CN", "ko", "ja", "pt",
                                  "cs", "nl", "ar", "pl", "tr", "vi", "id", "hu", "ro", "th", "ms", "da"};

// The numbered places of `text` ("{0}", "{1}", ...), repeats kept.
std::multiset<std::string> Places(const std::string& text) {
    std::multiset<std::string> places;
    for (std::size_t open = text.find('{'); open != std::string::npos; open = text.find('{', open + 1)) {
        const std::size_t close = text.find('}', open);
        if (close == std::string::npos) break;
        places.insert(text.substr(open, close - open + 1));
    }
    return places;
}

std::string Joined(const std::multiset<std::string>& places) {
    std::string out;
    for (const std::string& place : places) out += place;
    return out.empty() ? "none" : out;
}

// One line for each way `table` differs from `english`: a key missing or extra, an empty text, other
// numbered places.
std::vector<std::string> Differences(const Table& english, const Table& table) {
    std::vector<std::string> lines;
    for (const auto& [key, text] : english) {
        const auto it = table.find(key);
        if (it == table.end()) {
            lines.push_back("lacks \"" + key + "\"");
        } else if (it->second.empty()) {
            lines.push_back("\"" + key + "\" is empty");
        } else if (Places(it->second) != Places(text)) {
            lines.push_back("\"" + key + "\" has places " + Joined(Places(it->second)) + ", English " +
                            Joined(Places(text)));
        }
    }
    for (const auto& [key, text] : table)
        if (!english.contains(key)) lines.push_back("has \"" + key + "\", which English lacks");
    return lines;
}

// Every table of `folder`, by code; a file that is not an object of texts fails the test.
std::map<std::string, Table> ReadTables(const std::filesystem::path& folder) {
    std::map<std::string, Table> tables;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".json") continue;
        std::string error;
        const auto json = ReadJsonFile(entry.path(), error);
        EXPECT_TRUE(json && json->is_object()) << entry.path() << ": " << error;
        if (!json || !json->is_object()) continue;
        Table& table = tables[entry.path().stem().string()];
        for (const auto& [key, value] : json->items()) {
            EXPECT_TRUE(value.is_string()) << entry.path() << ": \"" << key << "\" is not a text";
            if (value.is_string()) table.emplace(key, value.get<std::string>());
        }
    }
    return tables;
}

std::filesystem::path GameTables() { return AssetsDir() / "strings"; }

TEST(StringTables, EveryLanguageHasATableWithTheKeysAndPlacesOfEnglish) {
    const auto tables = ReadTables(GameTables());
    for (const char* code : kCodes) EXPECT_TRUE(tables.contains(code)) << "no table for " << code;
    ASSERT_TRUE(tables.contains("en"));
    const Table& english = tables.at("en");
    for (const auto& [code, table] : tables) {
        for (const std::string& line : Differences(english, table)) ADD_FAILURE() << code << ".json " << line;
    }
}

TEST(StringTables, EachLanguageIsNamedInItsOwnLanguageInEveryTable) {
    const auto tables = ReadTables(GameTables());
    ASSERT_TRUE(tables.contains("en"));
    const Table& english = tables.at("en");
    const std::set<std::string> own = {"Русский", "English", "日本語", "한국어", "简体中文", "繁體中文", "العربية", "ไทย"};
    std::set<std::string> named;
    for (const auto& [key, label] : english) {
        if (!key.starts_with("language.")) continue;
        named.insert(label);
        for (const auto& [code, table] : tables) {
            const auto it = table.find(key);
            if (it != table.end()) {
                EXPECT_EQ(it->second, label) << code << ".json \"" << key << "\"";
            }
        }
    }
    EXPECT_EQ(named.size(), std::size(kCodes)) << "one name per language";
    for (const std::string& label : own) EXPECT_TRUE(named.contains(label)) << label;
}

// Some of the game's own words were written in Chinese first: simplified Chinese shows them
// exactly so, every other language its translation.
TEST(StringTables, TheTextsWrittenInChineseFirstReadSoInSimplifiedChineseAndAreTranslatedElsewhere) {
    const auto tables = ReadTables(GameTables());
    const std::pair<const char*, const char*> written[] = {
        {"tip.survived", "恭喜你存活了 {0} 秒！"},
        {"achievement.lockedMask", "未解锁!\n{0}\n成就"},
        {"leaderboard.player", "玩家"},
    };
    for (const auto& [key, chinese] : written) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(tables.contains("zh-CN"));
        EXPECT_EQ(tables.at("zh-CN").at(key), chinese);
        EXPECT_NE(tables.at("en").at(key), chinese) << "English shows its own words";
    }
}

TEST(StringTables, ADifferenceBetweenTwoTablesIsFoundAndNamed) {
    const Table english = {{"duel.record", "Wins {0} · Losses {1}"}, {"home.duel", "Duel"}, {"match.team", "Team {0}"}};
    struct Case {
        Table table;
        const char* found;  // null: no difference
    };
    const Case cases[] = {
        {{{"duel.record", "{1}패 · {0}승"}, {"home.duel", "대결"}, {"match.team", "{0}팀"}}, nullptr},
        {{{"duel.record", "Siege {0} · Niederlagen {1}"}, {"match.team", "Team {0}"}}, "lacks \"home.duel\""},
        {{{"duel.record", "Siege {0} · Niederlagen {0}"}, {"home.duel", "Duell"}, {"match.team", "Team {0}"}},
         "\"duel.record\" has places {0}{0}, English {0}{1}"},
        {{{"duel.record", "Siege {0} · Niederlagen {1}"}, {"home.duel", "Duell"}, {"match.team", "Team"}},
         "\"match.team\" has places none, English {0}"},
        {{{"duel.record", "Siege {0} · Niederlagen {1}"}, {"home.duel", ""}, {"match.team", "Team {0}"}},
         "\"home.duel\" is empty"},
        {{{"duel.record", "Siege {0} · Niederlagen {1}"}, {"home.duel", "Duell"}, {"match.team", "Team {0}"},
          {"home.dual", "Duell"}},
         "has \"home.dual\", which English lacks"},
    };
    for (const Case& c : cases) {
        const auto lines = Differences(english, c.table);
        if (c.found == nullptr) {
            EXPECT_TRUE(lines.empty()) << lines.front();
        } else {
            ASSERT_EQ(lines.size(), 1u) << c.found;
            EXPECT_EQ(lines.front(), c.found);
        }
    }

    // A table read from disk is held to the same: a text that is not a string is a failure too.
    TempDir dir;
    std::ofstream(dir.path / "en.json") << R"({"home.duel": "Duel"})";
    std::ofstream(dir.path / "de.json") << R"({"home.duel": "Duell"})";
    const auto tables = ReadTables(dir.path);
    ASSERT_EQ(tables.size(), 2u);
    EXPECT_TRUE(Differences(tables.at("en"), tables.at("de")).empty());
    std::ofstream(dir.path / "fr.json") << R"({"home.duel": 4})";
    EXPECT_NONFATAL_FAILURE(ReadTables(dir.path), "fr.json\": \"home.duel\" is not a text");
}

} // namespace
