// Which language the game speaks: the names the controller knows, the system language at the
// first start, the stored choice, the panel's list and its wrap, the language of one run, and the
// lookups of a table (platform twins, the spacing of Japanese and Chinese marks, missing keys and
// tables).
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "TempDir.h"
#include "controls/SettingsManager.h"
#include "core/PrefKeys.h"
#include "core/Strings.h"
#include "engine/Log.h"
#include "game/Game.h"
#include "progress/LanguageController.h"
#include "progress/LanguagePanelManager.h"

namespace {

// The first argument is the language the system reports, the second the one asked for just this
// run.
GameOptions WithLanguage(std::string system, std::string run = {}) {
    GameOptions options;
    options.systemLanguage = std::move(system);
    options.language = std::move(run);
    return options;
}

// Opens the settings on their "more" tab, which starts the language panel.
void OpenLanguagePanel(Game& game) {
    // Runs at most five seconds' worth of frames at the game's own rate and stops as soon as the
    // home screen is up. No screen may be current during the first frames, hence the null check.
    for (int i = 0; i < 5 * game.options.framesPerSecond; ++i) {
        game.Frame();
        if (game.screenStack.Current() != nullptr && game.screenStack.Current()->Name() == "home") break;
    }
    game.scene.Find<SettingsManager>()->Open();
    // A failed ASSERT leaves only the function it stands in, and needs that function to return
    // void; the calling test would carry on.
    ASSERT_TRUE(game.screenStack.Press("settings.more"));
}

// The names are matched whatever their case, and several names can share one code. A code is not a
// name here: "ko" gives English, although the language of one run accepts it.
TEST(Language, EveryNameOfTheTableGivesItsCodeAndAnyOtherEnglish) {
    Game game(GameOptions{});
    LanguageController& controller = *LanguageController::Instance;
    const struct {
        const char* name;
        const char* code;
    } cases[] = {
        {"russian", "ru"},     {"English", "en"},          {"ukrainian", "uk"},   {"german", "de"},
        {"spanish", "es"},     {"italian", "it"},          {"french", "fr"},      {"tchinese", "zh-CHT"},
        {"ChineseTraditional", "zh-CHT"}, {"schinese", "zh-CN"}, {"chinese", "zh-CN"},
        {"ChineseSimplified", "zh-CN"},   {"Korean", "ko"},      {"koreana", "ko"},  {"japanese", "ja"},
        {"portuguese", "pt"},  {"Brazilian", "pt"},        {"czech", "cs"},       {"dutch", "nl"},
        {"arabic", "ar"},      {"polish", "pl"},           {"turkish", "tr"},     {"vietnamese", "vi"},
        {"indonesian", "id"},  {"hungarian", "hu"},        {"romanian", "ro"},    {"thai", "th"},
        {"malay", "ms"},       {"danish", "da"},           {"Swedish", "en"},     {"ko", "en"},
    };
    for (const auto& c : cases) {
        controller.CheckLanguage(c.name);
        EXPECT_EQ(controller.GetLanguage(), c.code) << c.name;
        EXPECT_EQ(game.prefs.Get(kChoosenLanguage), c.name) << "the name asked for is stored as it is";
    }
    // An empty name takes the stored choice.
    game.prefs.Set(kChoosenLanguage, "japanese");
    // The last row left the controller in English, so "ja" can only come from the stored name.
    controller.CheckLanguage("");
    EXPECT_EQ(controller.GetLanguage(), "ja");
}

// Two steps are checked. At the start the controller takes the system's language without storing
// it; when the panel starts, it looks for that language in its list and stores both the index and
// the lower-case name. For Arabic the two disagree, with index 0 beside the name "arabic", so the
// stored index alone does not tell which language is played.
TEST(Language, TheFirstStartFollowsTheSystemAndThePanelFindsItsPlace) {
    const struct {
        const char* system;
        const char* code;  // loaded at start, and still after the panel starts
        int index;
        const char* chosen;
    } cases[] = {
        {"Korean", "ko", 9, "korean"},
        // Not offered: the panel points at its first entry, the game stays in Arabic.
        {"Arabic", "ar", 0, "arabic"},
        // Simplified Chinese is one language under both of its codes.
        {"ChineseSimplified", "zh-CN", 8, "schinese"},
        {"ChineseTraditional", "zh-CHT", 7, "tchinese"},
        {"Swedish", "en", 1, "english"},
        {"", "en", 1, "english"},
    };
    for (const auto& c : cases) {
        Game game(WithLanguage(c.system));
        EXPECT_EQ(LanguageController::Instance->GetLanguage(), c.code) << c.system;
        EXPECT_FALSE(game.prefs.HasKey(kChoosenLanguage.key)) << "nothing is stored before the panel starts";
        OpenLanguagePanel(game);
        const LanguagePanelManager& panel = *game.scene.Find<LanguagePanelManager>();
        EXPECT_EQ(panel.currentLanguageIndex, c.index) << c.system;
        EXPECT_EQ(game.prefs.Get(kCurrentLanguageIndex), c.index) << c.system;
        EXPECT_EQ(game.prefs.Get(kChoosenLanguage), c.chosen) << c.system;
        EXPECT_EQ(LanguageController::Instance->GetLanguage(), c.code) << c.system;
    }
}

// The list has 18 entries, so stepping back from 0 lands on 17 and stepping forward from 17 lands
// on 0. Each press takes effect at once: the panel, the prefs and the controller all change with
// no separate confirmation.
TEST(Language, ThePanelWrapsAtBothEnds) {
    Game game(WithLanguage("Russian"));
    OpenLanguagePanel(game);
    // Bound by reference, so the checks after each press read the live panel.
    const LanguagePanelManager& panel = *game.scene.Find<LanguagePanelManager>();
    ASSERT_EQ(panel.currentLanguageIndex, 0);
    ASSERT_EQ(panel.LanguageList.size(), 18u);
    ASSERT_TRUE(game.screenStack.Press("settings.langPrev"));
    EXPECT_EQ(panel.currentLanguageIndex, 17);
    EXPECT_EQ(panel.currentLanguage, LanguagePanelManager::Language::danish);
    EXPECT_EQ(game.prefs.Get(kChoosenLanguage), "danish");
    EXPECT_EQ(game.prefs.Get(kCurrentLanguageIndex), 17);
    EXPECT_EQ(LanguageController::Instance->GetLanguage(), "da");
    ASSERT_TRUE(game.screenStack.Press("settings.langNext"));
    EXPECT_EQ(panel.currentLanguageIndex, 0);
    EXPECT_EQ(panel.currentLanguage, LanguagePanelManager::Language::russian);
    ASSERT_TRUE(game.screenStack.Press("settings.langNext"));
    EXPECT_EQ(LanguageController::Instance->GetLanguage(), "en");
    EXPECT_EQ(game.prefs.Get(kCurrentLanguageIndex), 1);
}

// The run's language wins over the system's Japanese. Both names and codes are accepted in any
// case, and the answer has the code's usual spelling: "ZH-cht" gives "zh-CHT". An unknown word
// gives English, not the system's language.
TEST(Language, TheLanguageOfOneRunIsPlayedNotStored) {
    const struct {
        const char* run;
        const char* code;
    } cases[] = {{"korean", "ko"}, {"ZH-cht", "zh-CHT"}, {"zh-CHS", "zh-CHS"}, {"ko", "ko"}, {"klingon", "en"}};
    for (const auto& c : cases) {
        Game game(WithLanguage("Japanese", c.run));
        EXPECT_EQ(LanguageController::Instance->GetLanguage(), c.code) << c.run;
        EXPECT_FALSE(game.prefs.HasKey(kChoosenLanguage.key)) << c.run;
    }
}

TEST(Language, AKeyNoTableHasIsAWrongKey) {
    Game game(GameOptions{});
    std::vector<std::string> lines;
    // The sink is handed a view, so the text is copied into a string of its own.
    game.logger.SetSink([&](std::string_view line) { lines.emplace_back(line); });
    EXPECT_EQ(LanguageController::Instance->GetString("no.such.key"), "wrong key");
    ASSERT_FALSE(lines.empty());
    // The search is for the exact text that is logged, spelling included.
    EXPECT_NE(lines.back().find("Exeption: key no.such.key doesn't exists"), std::string::npos);
    EXPECT_EQ(LanguageController::Instance->GetString("home.classic"), "Classic");
}

// Works on Strings alone, without a Game: it writes small tables into a temporary directory and
// makes its own logger the current one, so that the tests can read what was logged.
struct TableTest : testing::Test {
    TableTest() {
        Write("en.json", R"j({"a": "One, two.", "b": "Bee", "c_android": "Sea (here)", "c": "Sea", "e": ""})j");
        // One file for both codes of simplified Chinese.
        Write("zh-CN.json", R"({"a": "一，二。三、四", "b": "蜜蜂"})");
        // Has no "b", so that lookup must fall back to the English table.
        Write("zh-CHT.json", R"({"a": "一，二。"})");
        Write("ja.json", R"({"a": "はい，そう。", "b_android": "ハチ"})");
        Write("de.json", R"({"a": "Eins，zwei。"})");
        logger.SetSink([this](std::string_view line) { lines.emplace_back(line); });
        engine::Logger::current = &logger;
    }
    // The current logger is a plain pointer to a member, so it is cleared here, before the members
    // are destroyed.
    ~TableTest() override { engine::Logger::current = nullptr; }
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before a table is loaded.
    void Write(const std::string& name, const std::string& text) { std::ofstream(dir.path / name) << text; }

    // Members are built before the constructor's body runs, so the directory exists by the first
    // Write.
    TempDir dir;
    engine::Logger logger;
    std::vector<std::string> lines;
};

// A space goes in after each full-width mark, even one that ends the text, which is why the zh-CHT
// and ja results end in a space. The platform's twin is found under the plain key, whether the
// plain entry exists ("c" in English) or not ("b" in Japanese).
TEST_F(TableTest, JapaneseAndChineseMarksTakeASpaceAndPlatformTwinsWin) {
    std::string error;
    auto strings = Strings::Load(dir.path, "en", error);
    ASSERT_TRUE(strings) << error;
    EXPECT_EQ(strings->Get("c"), "Sea (here)") << "the platform's twin";
    const struct {
        const char* code;
        const char* a;
        const char* b;
    } cases[] = {
        {"zh-CN", "一， 二。 三、 四", "蜜蜂"},
        {"zh-CHS", "一， 二。 三、 四", "蜜蜂"},
        {"zh-CHT", "一， 二。 ", "Bee"},
        {"ja", "はい， そう。 ", "ハチ"},
        {"de", "Eins，zwei。", "Bee"},  // only Japanese and Chinese space their marks
        {"en", "One, two.", "Bee"},
    };
    // One object goes through all the codes in turn, so the fallback must come from English and
    // not from the table shown before: "b" is "Bee" for de right after ja gave its own word.
    for (const auto& c : cases) {
        ASSERT_TRUE(strings->Switch(c.code)) << c.code;
        EXPECT_EQ(strings->Get("a"), c.a) << c.code;
        EXPECT_EQ(strings->Get("b"), c.b) << c.code;
    }
}

// No ko.json was written, so Switch returns false and leaves the code, the version and the texts
// as they were. The unchanged version shows that a failed switch does not count as a change.
TEST_F(TableTest, ACodeWithNoTableKeepsTheTableShownAndSaysSo) {
    std::string error;
    auto strings = Strings::Load(dir.path, "ja", error);
    ASSERT_TRUE(strings) << error;
    const int version = strings->Version();
    EXPECT_FALSE(strings->Switch("ko"));
    EXPECT_EQ(strings->Code(), "ja");
    EXPECT_EQ(strings->Version(), version);
    EXPECT_EQ(strings->Get("b"), "ハチ");
    bool said = false;
    for (const std::string& line : lines) said = said || line.find("Failed to load language: ko") != std::string::npos;
    EXPECT_TRUE(said);
}

} // namespace
