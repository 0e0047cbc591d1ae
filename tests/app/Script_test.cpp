// Scripted sessions: what a script may say, and whole sessions played from one, headless and
// offscreen, as anyone checking the game from outside would.
#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include <fstream>

#include <nlohmann/json.hpp>

#include "TempDir.h"
#include "core/Assets.h"
#include "app/Script.h"

namespace {

TEST(ScriptParse, EveryStepReadsAndABadLineNamesItsNumber) {
    std::string error;
    const auto steps = ParseScript(
        "# a comment\n\nwait 1.5\nframes 3\npress home.classic\nkey Escape\nkey Up down\ntype 玩家 one\n"
        "pointer down 10 20\nshot a.png\ndump a.json\nexpect-screen home\ncontrols\nclock +24\nautopilot on\nnetwork down\n",
        error);
    ASSERT_TRUE(steps) << error;
    ASSERT_EQ(steps->size(), 14u);
    EXPECT_EQ((*steps)[13].kind, ScriptStep::Kind::Network);
    // "down" is kept as the number 0.
    EXPECT_DOUBLE_EQ((*steps)[13].number, 0);
    EXPECT_EQ((*steps)[0].line, 3);
    EXPECT_DOUBLE_EQ((*steps)[0].number, 1.5);
    EXPECT_EQ((*steps)[5].text, "玩家 one") << "type keeps its spaces";
    EXPECT_EQ((*steps)[4].phase, ScriptStep::Phase::Down);
    EXPECT_DOUBLE_EQ((*steps)[11].number, 24);

    // Each line breaks one rule: an unknown word, a missing or extra argument, or a value outside
    // its range. Frames must be whole although "wait" takes fractions, and "clock" insists on its
    // plus sign, so "clock 24" fails where "clock +24" is read as 24.
    const char* bad[] = {
        "wiat 3",          "wait",           "wait -1",     "wait soon",   "frames 1.5",    "press",
        "press a b",       "key",            "key NoSuchKey", "key Up sideways", "type",   "pointer down 1",
        "pointer tap 1 2", "shot a.jpg",     "controls now", "clock 24",   "clock +x",      "autopilot maybe",
        "wait nan",        "network",        "network sideways", "network up now",
    };
    for (const char* line : bad) {
        // Emptied so that the message of the previous bad line cannot satisfy the check.
        error.clear();
        EXPECT_FALSE(ParseScript(std::string("wait 1\n") + line + "\n", error)) << line;
        EXPECT_EQ(error.rfind("line 2: ", 0), 0u) << line << ": " << error;
    }
}

// The parser does not judge the text, not even whether it is JSON, so that a script can also play
// malformed answers. Only a missing text is an error.
TEST(ScriptParse, AnSdkStepKeepsItsWholeText) {
    std::string error;
    const auto steps = ParseScript("sdk {\"type\": 7, \"msg\": \"1\"}\nsdk not json at all\n", error);
    ASSERT_TRUE(steps) << error;
    ASSERT_EQ(steps->size(), 2u);
    EXPECT_EQ((*steps)[0].kind, ScriptStep::Kind::Sdk);
    EXPECT_EQ((*steps)[0].text, "{\"type\": 7, \"msg\": \"1\"}");
    EXPECT_EQ((*steps)[1].text, "not json at all");
    EXPECT_FALSE(ParseScript("sdk\n", error));
    EXPECT_EQ(error.rfind("line 1: ", 0), 0u) << error;
}

// Parses a script and plays it in the data folder of the test. That folder lasts for the whole
// test, so what one Run saves is there for the next unless the test empties it.
struct ScriptRun : testing::Test {
    // Once for all tests of the suite, not once for each.
    static void SetUpTestSuite() { SDL_Init(SDL_INIT_VIDEO); }
    static void TearDownTestSuite() { SDL_Quit(); }

    // Returns the exit code of the session, or 2 when the script does not parse. `out` and `err`
    // are emptied before the session starts, so afterwards they hold the lines of that session
    // alone.
    int Run(const std::string& script, bool headless = true) {
        std::string error;
        const auto steps = ParseScript(script, error);
        EXPECT_TRUE(steps) << error;
        if (!steps) return 2;
        ScriptOptions options;
        options.game.dataDir = data.path;
        options.headless = headless;
        out.clear();
        err.clear();
        return RunScript(*steps, options, [this](const std::string& l) { out.push_back(l); },
                         [this](const std::string& l) { err.push_back(l); });
    }
    // Kept apart so that `data` can be wiped between sessions without losing the pictures and
    // dumps in `files`.
    TempDir data, files;
    std::vector<std::string> out, err;
};

TEST_F(ScriptRun, AClassicMatchThenADuelEndsWithAPictureOfTheDuel) {
    const auto shot = files.path / "duel.png";
    const auto dump = files.path / "duel.json";
    for (const bool headless : {true, false}) {
        // Otherwise the picture of the first pass could stand for one that the second failed to
        // save.
        std::filesystem::remove(shot);
        // A fresh install each time: the fourth mode press of one install shows the trial-skin offer.
        std::filesystem::remove_all(data.path);
        // The wipe removed the folder itself, so it is made again under the same name, which
        // TempDir still removes at the end.
        std::filesystem::create_directories(data.path);
        const int code = Run("wait 3\nexpect-screen home\ncontrols\nautopilot on\npress home.classic\nwait 6\n"
                             "expect-screen match\npress match.home\nwait 4\nexpect-screen home\npress home.duel\n"
                             "wait 8\nexpect-screen match\nshot " + shot.string() + "\ndump " + dump.string() + "\n",
                             headless);
        EXPECT_EQ(code, 0) << (err.empty() ? "" : err.front());
        // The "controls" step is what fills `out`: the names of what can be pressed at home. The
        // comparison fixes their order as well.
        EXPECT_EQ(out, (std::vector<std::string>{"home.name", "home.classic", "home.duel", "home.team", "home.records", "home.skins", "home.daily", "home.gift",
         "home.achievements", "home.leaderboard", "home.bundle", "home.settings", "home.gear", "publisher.settings", "gift.item.0"}));
        // A rough test that the picture shows something, since a plain one compresses to very
        // little.
        EXPECT_GT(std::filesystem::file_size(shot), 10000u) << "headless " << headless;
        EXPECT_TRUE(std::filesystem::exists(dump));
    }
}

TEST_F(ScriptRun, AnswersOfThePublishersSdkGoodAndBadLeaveTheSessionPlaying) {
    // The answers vary from well formed to hopeless: a type given as text and as a number, an
    // empty message, JSON that breaks off, a long run of open brackets, and bytes that are not
    // valid UTF-8. After all of them the home screen must still be up.
    const int code = Run("wait 1\nsdk {\"type\":\"7\",\"msg\":\"1\"}\nsdk {\"type\":2,\"msg\":\"\"}\n"
                         "sdk {\"type\":\nsdk [[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[\nsdk \xff\xfe\nsdk {\"type\":4,\"msg\":\"1\"}\n"
                         "wait 1\nexpect-screen home\n");
    EXPECT_EQ(code, 0) << (err.empty() ? "" : err.front());
}

TEST_F(ScriptRun, ARewardedVideoIsOfferedOnlyWhileTheDeviceHasANetwork) {
    struct Case {
        const char* network;
        const char* screen;  // after pressing the free gift
        const char* eggs;    // after closing whatever came up ("missing": never paid)
    };
    // Without a network the gift leaves the home screen up, and the script then has no video to
    // close; pressing one anyway would stop it as not on screen. With a network the video opens,
    // and closing it pays the eggs.
    const Case cases[] = {{"down", "home", "missing"}, {"up", "ad.video", "29"}};
    for (const Case& c : cases) {
        std::filesystem::remove_all(data.path);
        std::filesystem::create_directories(data.path);
        std::string error;
        // The boot's banner stand-in (asked for at 0, 2 and 4 s) is closed first.
        const auto steps = ParseScript(std::string("wait 4.5\npress ad.banner.close\nnetwork ") + c.network +
                                           "\npress home.gift\nwait 0.5\n" +
                                           "expect-screen " + c.screen + "\n" +
                                           (std::string_view(c.screen) == "home" ? "" : "press ad.video.close\nwait 1\n") +
                                           "expect-pref eggs " + c.eggs + "\n",
                                       error);
        ASSERT_TRUE(steps) << error;
        // Set up by hand because Run does not turn on the ad panels this test needs.
        ScriptOptions options;
        options.game.dataDir = data.path;
        options.game.adPanels = true;
        options.headless = true;
        err.clear();
        EXPECT_EQ(RunScript(*steps, options, [](const std::string&) {}, [this](const std::string& l) { err.push_back(l); }), 0)
            << c.network << ": " << (err.empty() ? "" : err.front());
    }
}

// A session has to stop at the first step that fails, so each failing script must give code 1 and
// exactly one message.
TEST_F(ScriptRun, AFailedExpectationOrAPressOfWhatIsNotOnScreenStopsWithItsLine) {
    struct Case {
        const char* script;
        int code;
        const char* message;
    };
    // The number after "script:" counts the lines of the script from 1. The cases share one data
    // folder that is not emptied between them, so one that depends on saved values, such as the
    // eggs, is sensitive to its place in the list. The script with the failing shot has a step
    // after it, which must not run.
    const Case cases[] = {
        {"wait 3\nexpect-screen match\n", 1, "script:2: expected the match screen, but home is up"},
        {"frames 1\npress home.classic\n", 1, "script:2: press home.classic: not on screen (on screen: nothing)"},
        {"wait 3\npress gameover.home\n", 1, "(on screen: home.name, home.classic, home.duel, home.team, home.records, home.skins, home.daily, "
         "home.gift, home.achievements, home.leaderboard, home.bundle, home.settings, home.gear, publisher.settings, gift.item.0)"},
        {"wait 3\nshot /no/such/folder/a.png\nwait 1\n", 1, "script:2: cannot save"},
        {"wait 3\npress home.daily\npress daily.claim\nexpect-pref eggs 13\n", 1, "script:4: expected eggs = 13, but it is 12"},
        {"wait 3\nkey Escape\nexpect-screen nothing-after-quitting\n", 0, ""},  // going back at home quits
        {"wait 3\nkey Tab\nkey Tab\nkey Return\nwait 1\nexpect-screen match\n", 0, ""},  // the focus passes the name to a mode
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Run(c.script), c.code) << c.script;
        // An empty message marks a script that should succeed, and then `err` is not looked at.
        if (*c.message != 0) {
            ASSERT_EQ(err.size(), 1u) << c.script;
            EXPECT_NE(err[0].find(c.message), std::string::npos) << err[0];
        }
    }
}

TEST_F(ScriptRun, ANameTypedAtHomeIsThePlayersInTheNextClassicMatch) {
    const auto dump = files.path / "name.json";
    for (const bool headless : {true, false}) {
        std::filesystem::remove(dump);
        // Empties the folder but keeps it. A name saved by the first pass would otherwise be there
        // in the second even if typing had failed.
        for (const auto& entry : std::filesystem::directory_iterator(data.path)) std::filesystem::remove_all(entry.path());
        // The name mixes characters of three bytes with an emoji of four, 10 bytes of UTF-8 in
        // all, so one cut or handled byte by byte would not come back equal. Enter ends the typing
        // before the mode is pressed.
        const int code = Run("wait 3\npress home.name\ntype 小龙🐍\nkey Enter\nautopilot on\npress home.classic\nwait 5\n"
                             "expect-screen match\ndump " + dump.string() + "\n",
                             headless);
        ASSERT_EQ(code, 0) << (err.empty() ? "" : err.front());
        std::string error;
        const auto world = ReadJsonFile(dump, error);
        ASSERT_TRUE(world) << error;
        int players = 0;
        for (const auto& snake : (*world)["snakes"]) {
            if (!snake["player"].get<bool>()) continue;
            ++players;
            EXPECT_EQ(snake["name"], "小龙🐍") << "headless " << headless;
        }
        // Without the count, a dump with no player in it would pass, as the loop would have
        // compared nothing.
        EXPECT_EQ(players, 1);
    }
}

} // namespace

namespace {

// Skin 3 at a quarter transparency through the keys, then a classic match: the dump shows the
// player and the baby in the skin's colours at alpha 0.75, without a mask; the bots keep theirs.
TEST_F(ScriptRun, ASkinChosenOnTheCustomisationScreenIsWornInTheDump) {
    const auto dump = files.path / "looks.json";
    std::string steps = "wait 3\npress home.skins\nexpect-screen skins\npress skins.item.3\n";
    for (int i = 0; i < 10; ++i) steps += "key Tab\n";  // from the skin pressed to the slider
    // Five presses have to bring the slider to a quarter, so each is worth 0.05.
    for (int i = 0; i < 5; ++i) steps += "key Right\n";
    steps += "press skins.close\nexpect-screen home\npress home.classic\nwait 2\ndump " + dump.string() + "\n";
    ASSERT_EQ(Run(steps), 0) << (err.empty() ? "" : err.front());
    std::ifstream in(dump);
    // The last argument turns exceptions off: bad text gives a discarded value, which the next
    // line catches.
    const auto world = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(world.is_discarded());
    // The catalogue's skin 3: #4cc9f0, #4361ee.
    const nlohmann::json sky = nlohmann::json::array({nlohmann::json::array({0.298, 0.7882, 0.9412, 0.75}),
                                                      nlohmann::json::array({0.2627, 0.3804, 0.9333, 0.75})});
    int dressed = 0, masked = 0;
    for (const auto& snake : world["snakes"]) {
        if (snake["player"].get<bool>() || snake["baby"].get<bool>()) {
            // An exact comparison, which holds because the dump gives four decimals: the red of
            // #4cc9f0 is 0x4c, or 76, and 76 / 255 is 0.29804, written 0.298.
            EXPECT_EQ(snake["colors"], sky) << snake["name"];
            EXPECT_TRUE(snake["mask"].is_null());
            ++dressed;
            continue;
        }
        for (const auto& c : snake["colors"]) EXPECT_EQ(c.size(), 4u);
        EXPECT_NE(snake["colors"], sky) << "no bot wears the player's colours";
        // A mask is either null or a list of two, and a bot may have none, so only their number
        // over all the bots is checked at the end.
        if (!snake["mask"].is_null()) {
            ++masked;
            EXPECT_EQ(snake["mask"].size(), 2u);
        }
    }
    // One player and one baby.
    EXPECT_EQ(dressed, 2);
    EXPECT_GT(masked, 0) << "bots wear random masks";
}

} // namespace
