/*
 * Plays the game without a window and checks the output of whole runs, the check of the dump's
 * path, and the steering of the autopilot. Whole runs mostly go through Play, whose lines and dump
 * are then parsed as JSON and compared with each other. The autopilot tests build a Game
 * themselves, start a match and arrange orbs or a bot around the player's head. They then advance
 * single frames and read the input that the pilot left in SnakeSpawner, so the scene must be
 * arranged before the frame that is judged.
 */
#include "app/HeadlessRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "HeadlessPlay.h"
#include "TempDir.h"
#include "engine/Components.h"
#include "engine/World.h"
#include "food/FoodSpawner.h"
#include "app/Autopilot.h"
#include "game/Game.h"
#include "game/GameManager.h"
#include "app/WorldDump.h"
#include "snake/Components.h"
#include "snake/SnakeSpawner.h"

namespace {

using nlohmann::json;

TEST(HeadlessTest, TheSameSeedPlaysTheSameRunByteForByte) {
    TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    const Played a = Play(40, 7, dir.path / "a.json");
    const Played b = Play(40, 7, dir.path / "b.json");
    EXPECT_EQ(a.code, 0);
    EXPECT_EQ(a.lines, b.lines);
    EXPECT_EQ(a.dump, b.dump);
    // Play reads a missing file as empty text, so two dumps that were not written would also be
    // equal.
    EXPECT_FALSE(a.dump.empty());
}

TEST(HeadlessTest, OneLinePerMatchThenASummary) {
    TempDir dir;
    const Played run = Play(20, 3, dir.path / "w.json");
    ASSERT_GE(run.lines.size(), 2u);

    const json summary = json::parse(run.lines.back());
    // 20 seconds at 30 frames a second.
    EXPECT_EQ(summary.at("frames"), 600);
    EXPECT_EQ(summary.at("seed"), 3);
    EXPECT_NEAR(summary.at("seconds").get<double>(), 20.0, 1e-3);
    ASSERT_EQ(summary.at("matches").get<std::size_t>(), run.lines.size() - 1);
    EXPECT_GE(summary.at("bot_deaths").get<int>(), 0);
    // The end line counts the orbs as the dump does.
    const json dumped = json::parse(run.dump).at("orbs");
    EXPECT_EQ(summary.at("orbs").at("count"), dumped.at("count"));
    EXPECT_EQ(summary.at("orbs").at("permanent"), dumped.at("permanent"));

    std::int64_t frames = 0;
    // The last line is the summary and is left out. With four lines i runs from 0 to 2; the
    // matches at 0 and 1 must have ended in a death, and only the one at 2 may have been cut off
    // by the time. Adding to i, and not subtracting from the unsigned size, avoids wrapping below
    // zero.
    for (std::size_t i = 0; i + 1 < run.lines.size(); ++i) {
        const json match = json::parse(run.lines[i]);
        EXPECT_EQ(match.at("mode"), "classic");
        EXPECT_EQ(match.at("seed"), 3);
        EXPECT_GT(match.at("frames").get<int>(), 0);
        EXPECT_GE(match.at("final_points").get<int>(), 100);
        EXPECT_GE(match.at("survival_seconds").get<double>(), 0.0);
        const std::string cause = match.at("cause");
        EXPECT_TRUE(cause == "killed" || cause == "time") << cause;
        // Only the last match may still be running when the time is up.
        if (i + 2 < run.lines.size()) {
            EXPECT_EQ(cause, "killed");
        }
        frames += match.at("frames").get<std::int64_t>();
    }
    // At most, not exactly: frames that pass between matches need not belong to one.
    EXPECT_LE(frames, 600);
}

TEST(HeadlessTest, TheDumpShowsThePlayerAndTheFoodField) {
    TempDir dir;
    const Played run = Play(5, 1, dir.path / "w.json");
    const json world = json::parse(run.dump);
    // 5 seconds at 30 frames a second.
    EXPECT_EQ(world.at("frame"), 150);
    EXPECT_EQ(world.at("game_mode"), "Normal");
    EXPECT_EQ(world.at("food_spawn_type"), "Normal");

    int players = 0;
    for (const json& s : world.at("snakes")) {
        for (const char* key : {"slot", "name", "team", "teamId", "points", "published_points", "snakeParts",
                                "snakeNewParts", "trail", "scale", "head", "isDead", "isImmune", "isDestroyed",
                                "player", "baby"})
            EXPECT_TRUE(s.contains(key)) << key;
        if (!s.at("player").get<bool>()) continue;
        ++players;
        EXPECT_EQ(s.at("name"), "You");
        // The trail holds one point more than the snake has parts.
        EXPECT_EQ(s.at("trail").get<int>(), s.at("snakeParts").get<int>() + 1);
        EXPECT_EQ(s.at("head").size(), 2u);
    }
    EXPECT_EQ(players, 1);

    const json& orbs = world.at("orbs");
    EXPECT_GE(orbs.at("count").get<int>(), orbs.at("permanent").get<int>());
    EXPECT_GT(orbs.at("permanent").get<int>(), 0);
    EXPECT_LE(orbs.at("min_value").get<int>(), orbs.at("max_value").get<int>());
    EXPECT_LE(orbs.at("max_distance").get<double>(), 350.0);
}

TEST(HeadlessTest, AnUnwritableDumpStopsTheRunBeforeItPlays) {
    TempDir dir;
    // One path cannot be created and the other exists but is a folder, so a check for mere
    // existence would not be enough.
    const struct {
        const char* name;
        std::filesystem::path file;
    } cases[] = {
        {"missing folder", "/nonexistent-folder/world.json"},
        {"a folder", dir.path},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessOptions options;
        options.seconds = 1;
        options.dump = c.file;
        int lines = 0;
        // The complaint goes to stderr and not to the line callback, so it has to be captured. The
        // capture must be ended in every round before the next one starts.
        testing::internal::CaptureStderr();
        EXPECT_EQ(RunHeadlessMatches(options, [&lines](const std::string&) { ++lines; }), 2);
        const std::string error = testing::internal::GetCapturedStderr();
        EXPECT_EQ(lines, 0) << "nothing was played";
        EXPECT_NE(error.find(c.file.string()), std::string::npos) << error;
        EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
    }

    // A writable file is checked without being touched until the end.
    const std::filesystem::path kept = dir.path / "kept.json";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // check.
    std::ofstream(kept) << "old";
    std::string error;
    EXPECT_TRUE(CanWriteDump(kept, error)) << error;
    EXPECT_TRUE(CanWriteDump(dir.path / "new.json", error)) << error;
    // Trying out a new file must leave nothing behind.
    EXPECT_FALSE(std::filesystem::exists(dir.path / "new.json"));
    std::ifstream in(kept);
    std::string text;
    in >> text;
    EXPECT_EQ(text, "old");
}

// The autopilot on a fresh match, with the world arranged around the player's head.
struct AutopilotTest : testing::Test {
    // The order matters: a frame runs before GameManager is used, and another between the start of
    // the match and the reading of the player's snake. ShowFreeSkinPanel is the call that starts
    // the match here, as the assertion after it demands.
    void SetUp() override {
        game.Frame();
        GameManager::instance->ShowFreeSkinPanel(1);
        ASSERT_TRUE(GameManager::instance->isPlayerActive);
        game.Frame();
        const engine::Entity head = SnakeSpawner::Instance->playerSnake->snakeHead;
        p = engine::XZ(game.world.Get<engine::Translation>(head).value);
        forward = engine::Normalize(engine::XZ(game.world.Get<engine::Rotation>(head).value.Forward()));
    }

    // Moves every orb out of reach but one, which goes to `where` with `value` points.
    void OneOrb(engine::float2 where, int value) {
        bool placed = false;
        // The orbs are collected first and changed afterwards, so nothing is altered while the
        // view is being walked.
        std::vector<engine::Entity> orbs;
        game.world.View<const FoodData>().Each([&](engine::Entity e, const FoodData&) { orbs.push_back(e); });
        for (engine::Entity e : orbs) {
            // The first orb found goes to `where`; the others go 200 along both axes, about 283
            // from the head, and are worth 1 point, so they do not compete with it.
            const engine::float2 at = placed ? p + engine::float2{200, 200} : where;
            SetUpOrb(game.world, e, engine::FromXZ(at), 3, placed ? 1 : value, true);
            placed = true;
        }
    }

    // `game` must stay above `pilot`, whose initializer uses it. The pilot is in the scene from
    // construction, before the first frame of SetUp.
    Game game{GameOptions{}};
    Autopilot& pilot = game.scene.Add<Autopilot>(game, 1);
    // Taken once in SetUp on the ground plane; they do not follow the snake as later frames move
    // it.
    engine::float2 p, forward;
};

TEST_F(AutopilotTest, SteersForTheOrbWithinReach) {
    // The heading turned by a quarter: (0, 1) becomes (-1, 0). With the orb straight to the side,
    // simply going on ahead would give a product near 0 and fail.
    const engine::float2 side{-forward.y, forward.x};
    const engine::float2 orb = p + side * 20;
    OneOrb(orb, 20);
    game.Frame();
    const PlayerInput input = SnakeSpawner::Instance->playerInput;
    // For unit vectors the product is the cosine of the angle between them, so 0.9 allows about 26
    // degrees off the orb.
    EXPECT_GT(engine::Dot(engine::Normalize({input.horizontal, input.vertical}), engine::Normalize(orb - p)), 0.9f);
}

TEST_F(AutopilotTest, TurnsAwayFromAnotherSnakesBodyAhead) {
    // The orb lies 20 ahead and the bot 8 ahead on the same line, so the food pulls the pilot
    // straight into the body it has to avoid.
    OneOrb(p + forward * 20, 20);
    // A bot laid straight across the way ahead: all its pieces start where it is placed.
    const auto bot = SnakeSpawner::Instance->CreateNewSnake(200, "Bot", engine::FromXZ(p + forward * 8),
                                                            SnakeSpawner::Instance->playerSnake->colorTemplate,
                                                            std::nullopt, false, "", false);
    ASSERT_NE(bot, nullptr);
    game.Frame();
    const PlayerInput input = SnakeSpawner::Instance->playerInput;
    // Read again after the frame, which may have moved the bot.
    const engine::float2 botAt = engine::XZ(game.world.Get<engine::Translation>(bot->snakeHead).value);
    // A negative product means a turn of more than 90 degrees away from the bot's head.
    EXPECT_LT(engine::Dot(engine::Normalize({input.horizontal, input.vertical}), engine::Normalize(botAt - p)), 0.0f);
}

TEST_F(AutopilotTest, LetsGoOfTheControlsWhenThePlayerHasDied) {
    game.Frame();
    SnakeSpawner& spawner = *SnakeSpawner::Instance;
    spawner.DestroySnake(*spawner.playerSnake);
    // Destroying the snake need not end the match in the same frame. The loop stops as soon as it
    // has ended, and the limit of 30 keeps a failure from hanging the test.
    for (int i = 0; i < 30 && GameManager::instance->isPlayerActive; ++i) game.Frame();
    ASSERT_FALSE(GameManager::instance->isPlayerActive);
    // One more frame, for the pilot to see that the player is gone.
    game.Frame();
    EXPECT_EQ(spawner.playerInput.horizontal, 0.0f);
    EXPECT_EQ(spawner.playerInput.vertical, 0.0f);
    EXPECT_EQ(pilot.Heading(), engine::float2{});
}

} // namespace
