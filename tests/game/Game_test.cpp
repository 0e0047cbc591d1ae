#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "TempDir.h"
#include "engine/Utf8.h"
#include "game/Game.h"
#include "core/PrefKeys.h"

namespace {

namespace fs = std::filesystem;

TEST(Game, PreferencesSurviveARestartOnTheSameDataFolder) {
    struct Case {
        const char* name;
        bool killed;  // the process dies instead of quitting
        int eggs;     // what the next launch reads
    };
    const Case cases[] = {{"killed", true, 42}, {"quit", false, 99}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempDir dir;
        {
            Game game(GameOptions{.seed = 3, .dataDir = dir.path});
            game.prefs.Set(kEggs, 42);
            game.prefs.Set(kPlayerName, "Ana");
            game.prefs.Save();
            game.Frame();  // the frame's end hands the save to the writer
            ASSERT_TRUE(game.prefs.WaitForWriter());
            game.prefs.Set(kEggs, 99);  // never saved: lost with a killed process, written by quitting
            if (c.killed) game.prefs.DropPending();
        }
        Game game(GameOptions{.seed = 3, .dataDir = dir.path});
        EXPECT_EQ(game.prefs.Get(kEggs), c.eggs);
        EXPECT_EQ(game.prefs.Get(kPlayerName), "Ana");
    }
}

TEST(Game, AHandEditedNameIsCutWhenItLoads) {
    TempDir dir;
    const std::string longName = "Ana" + std::string(100000, 'x');
    {
        engine::PlayerPrefs prefs(dir.path);
        prefs.Set(kPlayerName, longName);
    }
    Game game(GameOptions{.dataDir = dir.path});
    const std::string name = game.prefs.Get(kPlayerName);
    EXPECT_EQ(name.size(), engine::kNameMaxCodePoints);
    EXPECT_EQ(name.substr(0, 4), "Anax");
}

TEST(Game, ACorruptPreferenceFileStartsOnDefaults) {
    TempDir dir;
    std::ofstream(dir.path / "prefs.sqlite") << "this is not a database at all, just words";
    Game game(GameOptions{.dataDir = dir.path});
    EXPECT_EQ(game.prefs.Get(kEggs), 9);
    EXPECT_TRUE(game.prefs.IsPersistent());
    bool movedAside = false;
    for (const auto& entry : fs::directory_iterator(dir.path))
        movedAside |= entry.path().filename().string().starts_with("prefs.sqlite.corrupt");
    EXPECT_TRUE(movedAside);
}

TEST(Game, FramesAdvanceTheClocksAtTheSimulationRate) {
    Game game(GameOptions{});
    for (int i = 0; i < 30; ++i) game.Frame();
    EXPECT_EQ(game.scene.time.frameCount, 30);
    EXPECT_NEAR(game.scene.time.time, 1.0, 1e-5);
    EXPECT_EQ(game.scene.time.fixedStepCount, 50);
}

TEST(Game, EachGameStartsFromAFreshContext) {
    {
        Game first(GameOptions{});
        EXPECT_EQ(Game::current, &first);
        EXPECT_EQ(engine::Logger::current, &first.logger);
    }
    EXPECT_EQ(Game::current, nullptr);
    Game second(GameOptions{});
    EXPECT_EQ(Game::current, &second);
}

} // namespace
