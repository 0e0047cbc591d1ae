// A frame of a populated arena in which nothing is made or removed allocates nothing: the snakes
// move, their bodies follow and pulse, the trigger step and its passes run, the bots perceive and
// decide, the scoreboard is ranked, the advertising facade runs its timers, and no heap
// allocation happens.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "AllocationCounter.h"
#include "bots/Population.h"
#include "core/EventManager.h"
#include "engine/World.h"
#include "food/FoodSpawner.h"
#include "publisher/SDKManager.h"
#include "game/FirstIn.h"
#include "game/Game.h"
#include "snake/Components.h"
#include "snake/SnakeSpawner.h"

namespace {

using engine::Entity;
using engine::float3;

// The player and four bots of different lengths side by side, all running towards +z, farther
// apart than any of them senses. There are no orbs, so nothing is caught, eaten or replaced, and
// nobody grows, shrinks or dies.
TEST(Arena, ASteadyFrameAllocatesNothing) {
    Game game(GameOptions{});
    game.logger.enabled = false;
    // Only the snakes made here: the population would bring bots in at its own pace.
    if (auto* population = game.scene.Find<Population>()) population->SetActive(false);
    FoodSpawner::Instance->foodQuantity = 0;
    // Past the boot, whose banners (at 0, 2 and 4 s) are a start-up's, not a steady frame's.
    const int bootFrames = static_cast<int>((2 * FirstIn::kBannerRepeatSeconds + 0.2f) * game.options.framesPerSecond);
    for (int i = 0; i < bootFrames; ++i) game.Frame();
    // The gifts over the menu would come and go at their own pace too.
    GlobalObject<EventManager>::Instance().DispatchClientEvent(ClientEventType::DestroyItemReward);

    SnakeSpawner& spawner = *SnakeSpawner::Instance;
    engine::World& world = game.world;
    const auto player = spawner.CreateNewSnake(200, "You", {0, 0, -150}, spawner.stockColorTemplates[0],
                                               std::nullopt, true, "", false);
    ASSERT_TRUE(player);
    std::vector<std::shared_ptr<ECSSnake>> snakes{player};
    const struct {
        float x;
        int points;
    } bots[] = {{-200, 150}, {-100, 1500}, {100, 5000}, {200, 650}};
    for (const auto& b : bots) {
        const auto bot = spawner.CreateNewSnake(b.points, "bot", {b.x, 0, -150}, spawner.stockColorTemplates[1],
                                                std::nullopt, false, "", false);
        ASSERT_TRUE(bot);
        SnakeHeadTargetData& target = world.Get<SnakeHeadTargetData>(bot->snakeHead);
        target.moveDirection = {0, 0, 1};
        target.isAIMoveDirection = true;
        snakes.push_back(bot);
    }

    // Past the immune period, with the bodies unrolled behind the heads.
    for (int i = 0; i < 90; ++i) game.Frame();
    const std::size_t entities = world.EntityCount();
    std::vector<float3> heads;
    for (const auto& s : snakes) heads.push_back(world.Get<engine::Translation>(s->snakeHead).value);

    // The advertising facade steps in every one of them, its play-time stopwatch running.
    ASSERT_NE(SDKManager::Existing(), nullptr);
    EXPECT_TRUE(SDKManager::Existing()->stopwatchRunning);
    const test::AllocationScope allocations;
    for (int i = 0; i < 60; ++i) game.Frame();
    EXPECT_EQ(allocations.Count(), 0u);

    EXPECT_EQ(world.EntityCount(), entities) << "nothing was made or removed";
    for (std::size_t i = 0; i < snakes.size(); ++i) {
        const ECSSnake& s = *snakes[i];
        EXPECT_FALSE(s.isDestroyed) << s.snakeName;
        const float3 now = world.Get<engine::Translation>(s.snakeHead).value;
        EXPECT_GT(now.z - heads[i].z, 50.0f) << s.snakeName << " kept running";
    }
}

// The full classic arena as the population keeps it, bots on: after the opening plan (the giant,
// the size classes, the small bots up to the cap) the bots roam, sense, chase, eat, kill and die,
// and the board is ranked every 10 fixed steps. Frames in which something is made or removed (an
// orb eaten and replaced, a death, a top-up) may allocate; every other frame allocates nothing.
TEST(Arena, AFrameOfTheFullClassicArenaWithoutStructuralChangeAllocatesNothing) {
    Game game(GameOptions{.seed = 3});
    game.logger.enabled = false;
    const int fps = game.options.framesPerSecond;
    // The opening plan brings in some 30 bots half a second apart; then the arena is full.
    for (int i = 0; i < 25 * fps; ++i) game.Frame();
    ASSERT_GE(SnakeSpawner::Instance->GetSnakesRealCount(), 25);
    // The arena alone: the gifts over the menu come and go at their own pace.
    GlobalObject<EventManager>::Instance().DispatchClientEvent(ClientEventType::DestroyItemReward);

    int steadyFrames = 0, allocatingFrames = 0, boardRefreshes = 0;
    for (int i = 0; i < 60 * fps; ++i) {
        const std::uint64_t changes = game.world.StructuralChanges();
        const int refreshes = Population::instance->updateScoreFrequency;
        const test::AllocationScope allocations;
        game.Frame();
        const std::size_t made = allocations.Count();
        if (game.world.StructuralChanges() != changes) continue;
        ++steadyFrames;
        if (made != 0) ++allocatingFrames;
        // Refreshed on every tenth fixed step: about one frame in six.
        if (Population::instance->updateScoreFrequency / Population::kScoreEverySteps !=
            refreshes / Population::kScoreEverySteps)
            ++boardRefreshes;
    }
    EXPECT_GE(steadyFrames, 20) << "too few frames without structural change to tell";
    EXPECT_GE(boardRefreshes, 3) << "the board was ranked in some of them";
    EXPECT_EQ(allocatingFrames, 0) << "of " << steadyFrames << " frames without structural change";
}

} // namespace
