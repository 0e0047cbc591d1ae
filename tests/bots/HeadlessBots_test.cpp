#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "HeadlessPlay.h"
#include "TempDir.h"
#include "BotsFixture.h"
#include "app/Autopilot.h"
#include "app/HeadlessRun.h"

namespace {

using nlohmann::json;

TEST(HeadlessBots, AClassicRunWithBotsRepeatsByteForByteAndReportsTheBoard) {
    TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    const Played first = Play(90, 11, dir.path / "a.json");
    const Played second = Play(90, 11, dir.path / "b.json");
    EXPECT_EQ(first.code, 0);
    EXPECT_EQ(second.code, 0);
    EXPECT_EQ(first.lines, second.lines);
    EXPECT_EQ(first.dump, second.dump);

    ASSERT_GE(first.lines.size(), 2u);
    const json match = json::parse(first.lines.front());
    for (const char* key : {"kills", "rank", "top_seconds"}) EXPECT_TRUE(match.contains(key)) << key;
    EXPECT_GE(match["rank"].get<int>(), 1);

    const json world = json::parse(first.dump);
    const json& board = world["scoreboard"];
    ASSERT_FALSE(board.empty());
    EXPECT_LE(board.size(), static_cast<std::size_t>(Population::kScoreRows));
    for (std::size_t i = 1; i < board.size(); ++i) EXPECT_GE(board[i - 1]["points"], board[i]["points"]);
    EXPECT_EQ(world["crown"], board[0]["name"]);
    int bots = 0;
    for (const json& snake : world["snakes"]) {
        EXPECT_EQ(snake.contains("bot"), !snake["player"].get<bool>()) << snake["name"];
        if (snake.contains("bot")) {
            ++bots;
            EXPECT_EQ(snake["bot"]["foodTarget"].size(), 2u);
        }
    }
    EXPECT_GE(bots, 20) << "the arena is populated";
}

// The player's deaths are forced here when the autopilot lives on: after each, "play again"
// as the headless player presses it, and the arena fills up again around the next match.
TEST(HeadlessBots, EveryReplayStartsInAFreshlyPopulatedArena) {
    Game game(GameOptions{});
    game.logger.enabled = false;
    game.scene.Add<Autopilot>(game, 3);
    GameManager& gm = *GameManager::instance;
    SnakeSpawner& spawner = *SnakeSpawner::Instance;
    Population& population = *Population::instance;
    const auto seconds = [&](double s) {
        for (int i = 0; i < static_cast<int>(s * game.options.framesPerSecond); ++i) game.Frame();
    };
    seconds(0.1);
    gm.OnPlayWithAI();
    for (int match = 0; match < 3; ++match) {
        SCOPED_TRACE(match);
        seconds(25);
        // At the cap, but for the few dead that the next top-up (every half second) replaces.
        EXPECT_GE(spawner.GetSnakesRealCount(), population.MaxPopulation - 3);
        EXPECT_GT(population.LastPlayerRank(), 0);
        // The autopilot may have died on its own meanwhile.
        if (gm.isPlayerActive) spawner.DestroySnake(*spawner.playerSnake);
        seconds(kGameOverPause);
        ASSERT_FALSE(gm.isPlayerActive);
        gm.OnReplayButtonPressed();
        seconds(1.5);
        EXPECT_TRUE(gm.isPlayerActive);
        EXPECT_LE(spawner.GetSnakesRealCount(), 6) << "the old bots are gone; the opening plan starts over";
    }
}

} // namespace
