// The camera: following the player's tracker at its own height, the view size from the snake's
// reference scale as the snake grows, switching off for a duel, roaming behind the menu, and never
// changing a match.
#include "controls/CameraManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/Components.h"
#include "engine/World.h"
#include "app/Autopilot.h"
#include "game/Game.h"
#include "game/GameManager.h"
#include "snake/Components.h"
#include "snake/ECSSnake.h"
#include "snake/SnakeSpawner.h"

namespace {

GameOptions Options(std::uint64_t seed = 9) {
    GameOptions o;
    o.seed = seed;
    return o;
}

// A classic match with the autopilot steering, started one frame in as a player would.
void StartMatch(Game& game) {
    game.scene.Add<Autopilot>(game, game.options.seed);
    game.Frame();
    GameManager::instance->ShowFreeSkinPanel(1);
}

void Play(Game& game, int frames) {
    for (int i = 0; i < frames; ++i) game.Frame();
}

TEST(CameraManager, StartsOverTheCentreAndKeepsItsStartSizeMinusOne) {
    Game game(Options());
    CameraManager& camera = BuildCamera(game);
    EXPECT_EQ(CameraManager::instance, &camera);
    game.Frame();
    ASSERT_EQ(camera.cam, &camera.camera);
    EXPECT_FLOAT_EQ(camera.startOrtographic, game.config.camera.startSize - 1);
    EXPECT_FALSE(camera.playerSnake);
}

TEST(CameraManager, FollowsTheTrackerAtItsOwnHeightWithTheViewFromTheReferenceScale) {
    Game game(Options());
    CameraManager& camera = BuildCamera(game);
    StartMatch(game);
    Play(game, 3);
    const SnakeSpawner& spawner = *SnakeSpawner::Instance;
    ASSERT_TRUE(spawner.playerSnake);
    EXPECT_EQ(camera.playerSnake, spawner.playerSnake) << "the spawner hands over the player's snake";
    for (int i = 0; i < 30; ++i) {
        game.Frame();
        EXPECT_FLOAT_EQ(camera.camera.position.x, spawner.playerTracker.position.x);
        EXPECT_FLOAT_EQ(camera.camera.position.z, spawner.playerTracker.position.z);
        EXPECT_FLOAT_EQ(camera.camera.position.y, game.config.camera.height);
    }
    // The reference scale follows the body, so the view widens with the body scale, more slowly
    // (eased, and the snake has been eating).
    const float body = spawner.playerSnake->GetSnakeScale();
    EXPECT_FLOAT_EQ(spawner.playerSnake->referenceScale, CameraManager::ReferenceScaleFor(body, game.config.camera.startSize));
    EXPECT_NEAR(camera.camera.orthographicSize, spawner.playerSnake->referenceScale + camera.startOrtographic, 0.05f);
    EXPECT_NEAR(camera.camera.orthographicSize, CameraManager::ViewSizeFor(body, game.config.camera.startSize), 0.05f);
    EXPECT_FLOAT_EQ(CameraManager::ReferenceScaleFor(1, 30), 1);
}

TEST(CameraManager, TheViewWidensSmoothlyAsTheSnakeGrows) {
    Game game(Options());
    CameraManager& camera = BuildCamera(game);
    StartMatch(game);
    Play(game, 5);
    ECSSnake& player = *SnakeSpawner::Instance->playerSnake;
    const float before = camera.camera.orthographicSize;
    player.IncreasePoints(20000);
    const float target = CameraManager::ViewSizeFor(player.GetSnakeScale(), game.config.camera.startSize);
    ASSERT_GT(target, before * 1.5f);
    std::vector<float> sizes;
    for (int i = 0; i < 150; ++i) {
        game.Frame();
        sizes.push_back(camera.camera.orthographicSize);
    }
    EXPECT_GT(sizes.front(), before);
    EXPECT_LT(sizes.front(), before + (target - before) * 0.2f) << "no jump in one frame";
    for (std::size_t i = 1; i < sizes.size(); ++i) EXPECT_GE(sizes[i], sizes[i - 1]);
    EXPECT_NEAR(sizes.back(), target, 0.5f);
}

// A duel switches the follow off and places the camera over its field; both switches are obeyed,
// and switched on again the camera is back over the tracker at once.
TEST(CameraManager, SwitchedOffItLeavesTheCameraAndOnAgainItReturnsAtOnce) {
    Game game(Options());
    CameraManager& camera = BuildCamera(game);
    StartMatch(game);
    Play(game, 10);
    const SnakeSpawner& spawner = *SnakeSpawner::Instance;
    const engine::float3 duel = game.config.camera.duelPosition;
    const auto expectBack = [&] {
        game.Frame();
        EXPECT_FLOAT_EQ(camera.camera.position.x, spawner.playerTracker.position.x);
        EXPECT_FLOAT_EQ(camera.camera.position.z, spawner.playerTracker.position.z);
        EXPECT_NEAR(camera.camera.orthographicSize,
                    CameraManager::ViewSizeFor(spawner.playerSnake->GetSnakeScale(), game.config.camera.startSize), 1e-3f);
    };

    camera.camera.followEnabled = false;
    camera.camera.position = duel;
    camera.camera.orthographicSize = game.config.camera.duelSize;
    Play(game, 20);
    EXPECT_EQ(camera.camera.position, duel) << "nothing moves a camera whose follow is off";
    EXPECT_FLOAT_EQ(camera.camera.orthographicSize, game.config.camera.duelSize);
    EXPECT_NE(engine::XZ(duel), engine::XZ(spawner.playerTracker.position));
    camera.camera.followEnabled = true;
    expectBack();

    camera.SetActive(false);
    camera.camera.position = duel;
    Play(game, 5);
    EXPECT_EQ(camera.camera.position, duel);
    camera.SetActive(true);
    expectBack();
}

TEST(CameraManager, BehindTheMenuItRoamsAfterTheArenasSnakes) {
    Game game(Options(4));
    CameraManager& camera = BuildCamera(game);
    Play(game, 12 * game.options.framesPerSecond);
    const SnakeSpawner& spawner = *SnakeSpawner::Instance;
    ASSERT_FALSE(camera.IsFollowing());
    float nearest = 1e9f;
    for (const auto& s : spawner.snakes) {
        if (s && !s->isDestroyed)
            nearest = std::min(nearest, engine::Distance(engine::XZ(camera.camera.position), engine::XZ(spawner.GetSnakeHeadPosition(*s))));
    }
    EXPECT_LT(nearest, camera.camera.orthographicSize) << "a snake is in view";
    // The snake followed is beside the middle, where the menu's buttons stand, not under them.
    ASSERT_GE(camera.RoamedSnake(), 0);
    const auto& roamed = spawner.snakes[static_cast<std::size_t>(camera.RoamedSnake())];
    const float aside = engine::XZ(spawner.GetSnakeHeadPosition(*roamed)).x - camera.camera.position.x;
    EXPECT_GT(aside, 0.3f * camera.camera.orthographicSize);
    EXPECT_LT(aside, camera.camera.orthographicSize);
    EXPECT_NEAR(camera.camera.orthographicSize, game.config.camera.startSize * CameraManager::kRoamWiden, 0.5f);
    EXPECT_FLOAT_EQ(camera.camera.position.y, game.config.camera.height);
}

// The camera only reads the arena: the same seed plays the same match with or without it.
TEST(CameraManager, NeverChangesTheMatch) {
    const auto play = [](bool withCamera) {
        Game game(Options(13));
        if (withCamera) BuildCamera(game);
        StartMatch(game);
        Play(game, 200);
        std::vector<float> trace;
        game.world.Each<const engine::Translation, const SnakeHeadData, const SnakePointsData>(
            [&](const engine::Translation& t, const SnakeHeadData& h, const SnakePointsData& p) {
                trace.insert(trace.end(), {static_cast<float>(h.snakeId), t.value.x, t.value.z, static_cast<float>(p.points)});
            });
        return trace;
    };
    const std::vector<float> with = play(true), without = play(false);
    EXPECT_GT(with.size(), 20u);
    EXPECT_EQ(with, without);
}

} // namespace
