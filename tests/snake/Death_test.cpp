/*
 * Follows a snake from its death to its removal: the tests kill snakes with DestroySnake or by
 * contact, run frames, and check the orbs, slots, head components and match state left behind.
 * Death and dissolving are separate stages: isDestroyed is set first, and the slot is freed when
 * the snake dissolves. Only one snake dissolves per frame, lowest slot first, so tests with
 * several deaths must run enough frames, and a snake in a higher slot can be inspected between the
 * two stages.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "CollisionFixture.h"
#include "food/SnakePieceDestroySystem.h"

namespace {

using engine::Entity;
using engine::float3;

// Every entity of the snake: head, pieces and what is made and destroyed with them.
std::vector<Entity> Family(engine::World& world, const ECSSnake& s) {
    // Must be called while the snake is whole, as dissolving destroys the entities it looks up. It
    // goes one level down: children of children are not collected.
    std::vector<Entity> family;
    for (const Entity e : world.Group(SnakeGroupData{s.snakeId})) {
        family.push_back(e);
        if (const auto* children = world.TryGet<engine::Buffer<engine::Child>>(e)) {
            for (const engine::Child& c : *children) family.push_back(c.value);
        }
    }
    return family;
}

TEST_F(CollisionTest, ADeadSnakeDissolvesIntoOrbsWorthAThirdToAHalfOfItsPoints) {
    struct Case {
        int points;
        std::size_t orbs;  // pieces + 1
        int low, high;     // each orb's value
    };
    // The bounds are a third and a half of the points, each divided by the piece count in whole
    // numbers and capped at 20. With 100000 points and 1188 pieces they would be 28 and 42, so
    // both become 20.
    const Case cases[] = {
        {10, 1, 1, 1},          // no pieces: one orb of the least value
        {150, 8, 7, 10},        // 75 div 7 = 10, 50 div 7 = 7
        {650, 35, 6, 9},        // 325 div 34 = 9, 216 div 34 = 6
        {10000, 289, 11, 17},   // 5000 div 288 = 17, 3333 div 288 = 11
        {100000, 1189, 20, 20}, // both bounds above the cap
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        const float3 at{40, 0, -20};
        const auto snake = Snake(c.points, at);
        const std::vector<Entity> family = Family(world, *snake);
        std::vector<float3> body;
        // Keeps the positions of the head and pieces only; attached children carry no
        // SnakeGroupData and do not mark a place where an orb may lie.
        for (const Entity e : family)
            if (const auto* t = world.TryGet<engine::Translation>(e); t != nullptr && world.Has<SnakeGroupData>(e))
                body.push_back(t->value);
        spawner.DestroySnake(*snake);
        game.Frame();

        // The local shared_ptr keeps the record readable after its slot is emptied.
        EXPECT_FALSE(Occupied(*snake));
        for (const Entity e : family) EXPECT_FALSE(world.IsAlive(e));
        const std::vector<Orb> orbs = Orbs();
        ASSERT_EQ(orbs.size(), c.orbs);
        std::vector<bool> seen(21, false);
        for (const Orb& orb : orbs) {
            EXPECT_GE(orb.food.foodValue, c.low);
            EXPECT_LE(orb.food.foodValue, c.high);
            // The clamp keeps the index inside the 21 entries even when a value has just failed
            // the range checks, since EXPECT does not stop the test.
            seen[static_cast<std::size_t>(std::clamp(orb.food.foodValue, 0, 20))] = true;
            EXPECT_FLOAT_EQ(orb.scale, SnakePieceDestroySystem::DroppedOrbSize(orb.food.foodValue, 2, 6));
            EXPECT_FALSE(orb.food.isNewSpawn) << "dropped orbs are not replaced";
            EXPECT_EQ(orb.position.y, 0.0f);
            // Each orb lies where a piece (or the head) was.
            float nearest = 1e9f;
            for (const float3& p : body) nearest = std::min(nearest, std::hypot(orb.position.x - p.x, orb.position.z - p.z));
            EXPECT_LE(nearest, SnakePieceDestroySystem::kScatterRadius);
        }
        // Small bodies could miss a bound by chance. With 289 orbs spread over the 7 values from
        // 11 to 17, missing one is practically impossible.
        if (c.orbs > 100) {
            EXPECT_TRUE(seen[static_cast<std::size_t>(c.low)] && seen[static_cast<std::size_t>(c.high)])
                << "both bounds can be drawn";
        }
        // Left in place, these orbs would be counted in the next case.
        for (const Orb& orb : orbs) world.Destroy(orb.entity);
    }
}

TEST_F(CollisionTest, OneDeadSnakeDissolvesPerFrameInSlotOrder) {
    std::vector<std::shared_ptr<ECSSnake>> snakes;
    for (int i = 0; i < 3; ++i) snakes.push_back(Snake(150, {-100.0f + 50 * static_cast<float>(i), 0, 100}));
    ASSERT_EQ(snakes[0]->snakeId, 0);
    // Killed in the order 2, 0, 1, so dissolving in call order would fail the checks below.
    for (const int i : {2, 0, 1}) spawner.DestroySnake(*snakes[static_cast<std::size_t>(i)]);

    for (std::size_t frame = 0; frame < 3; ++frame) {
        game.Frame();
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_TRUE(snakes[i]->isDestroyed);
            // After the first frame slot 0 is free and slots 1 and 2 are still held, though all
            // three snakes already count as destroyed. The orbs add up to 8, 16 and 24.
            EXPECT_EQ(Occupied(*snakes[i]), i > frame) << "slot " << i << " after frame " << frame;
        }
        EXPECT_EQ(Orbs().size(), 8 * (frame + 1));
    }
}

TEST_F(CollisionTest, ClearingAllSnakesLeavesNoFood) {
    Player({10, 0, 10});
    for (int i = 0; i < 4; ++i) Snake(300, {-100.0f + 40 * static_cast<float>(i), 0, 80});
    spawner.DestroyAllSnakes();
    // Five snakes at one per frame need five frames, so six are enough.
    for (int i = 0; i < 6; ++i) game.Frame();
    EXPECT_TRUE(Orbs().empty());
    for (const auto& s : spawner.snakes) EXPECT_FALSE(s);
}

TEST_F(CollisionTest, OnlyBotsThatDieInPlayCountAsBotDeaths) {
    const int before = spawner.botDeaths;
    const auto player = Player({10, 0, 10});
    const auto baby = Baby({-100, 0, -100});
    const auto bot = Snake(300, {100, 0, 80});
    const auto other = Snake(300, {-100, 0, 80});
    // DestroySnake counts as a death in play even without a killer, unlike DestroyAllSnakes
    // further down.
    spawner.DestroySnake(*bot);
    spawner.DestroySnake(*baby);
    spawner.DestroySnake(*player);
    for (int i = 0; i < 4; ++i) game.Frame();
    EXPECT_EQ(spawner.botDeaths, before + 1) << "the bot, not the baby or the player";
    spawner.DestroyAllSnakes();
    for (int i = 0; i < 4; ++i) game.Frame();
    EXPECT_FALSE(Occupied(*other));
    EXPECT_EQ(spawner.botDeaths, before + 1) << "clearing the arena kills nobody in play";
}

TEST_F(CollisionTest, ABotsDeathStripsItsHeadAndMarksItDestroyed) {
    const auto first = Snake(150, {-60, 0, 60});
    const auto bot = Snake(150, {60, 0, 60});
    const auto frozen = Snake(150, {60, 0, -60});
    spawner.PauseSnake(*frozen);
    // Remembered now, because the component that names the sensor is removed from the head at
    // death.
    const Entity sensor = world.Get<SnakeHeadTargetData>(bot->snakeHead).ai;
    ASSERT_TRUE(world.IsAlive(sensor));

    // The lower slot dissolves first, so the bot's processed head can be looked at for a frame.
    spawner.DestroySnake(*first);
    spawner.DestroySnake(*bot);
    game.Frame();
    ASSERT_FALSE(Occupied(*first));
    ASSERT_TRUE(Occupied(*bot));
    EXPECT_TRUE(bot->isDestroyed);
    const Entity head = bot->snakeHead;
    EXPECT_TRUE(Head(*bot).isDead);
    // The request is cleared once the death has been processed, while isDead stays set.
    EXPECT_FALSE(Head(*bot).shouldDestroy);
    EXPECT_FALSE(world.IsAlive(sensor));
    EXPECT_FALSE(world.Has<SnakeHeadTargetData>(head));
    EXPECT_FALSE(world.Has<engine::CircleCollider>(head));
    EXPECT_FALSE(world.Has<engine::PhysicsVelocity>(head));
    EXPECT_FALSE(world.Has<engine::PhysicsMass>(head));

    // Without its body the dead head no longer eats.
    const Entity orb = world.Instantiate(FoodSpawner::Instance->foodEntity);
    // Placed exactly on the dead head, where a live head would eat it.
    SetUpOrb(world, orb, world.Get<engine::Translation>(head).value, 4, 20, false);
    const int points = world.Get<SnakePointsData>(head).points;
    spawner.PauseSnake(*frozen);  // keeps the frozen snake frozen past its immune period
    game.Frame();
    EXPECT_FALSE(Occupied(*bot));
    EXPECT_TRUE(world.IsAlive(orb));
    // The published points match those the head had before the orb was laid, so dissolving added
    // nothing.
    EXPECT_EQ(bot->points, points);

    // Only frozen, never dead: left alone.
    for (int i = 0; i < 3; ++i) game.Frame();
    EXPECT_FALSE(frozen->isDestroyed);
    EXPECT_TRUE(Occupied(*frozen));
    EXPECT_TRUE(world.Has<engine::CircleCollider>(frozen->snakeHead));
    EXPECT_TRUE(world.IsAlive(world.Get<SnakeHeadTargetData>(frozen->snakeHead).ai));
}

TEST_F(CollisionTest, ThePlayersDeathEndsTheMatchAtTheNextFixedStep) {
    const auto player = Player({10, 0, 10});
    const auto bot = Snake(150, {60, 0, 60});
    game.Frame();
    ASSERT_TRUE(spawner.isGameStarted);

    PutHead(*player, {60, 0, 60.5f});
    game.Frame();
    EXPECT_TRUE(player->isDestroyed);
    EXPECT_FALSE(world.IsAlive(player->snakeHead)) << "dissolved in the frame of its death";
    EXPECT_FALSE(player->isDuelModeDestroyed);
    EXPECT_FALSE(bot->isDestroyed);

    // The match reacts one frame after the death, so its result is checked here and not together
    // with the dissolving. lastPoints must survive the removal of the player's head.
    game.Frame();
    EXPECT_FALSE(spawner.isGameStarted);
    EXPECT_EQ(spawner.lastPoints, player->points);
    ASSERT_NE(GameManager::instance, nullptr);
    EXPECT_TRUE(GameManager::instance->screens.gameOverCanvas.active);
}

TEST_F(CollisionTest, ThePlayersFirstDeathInADuelIsALostLife) {
    ASSERT_NE(GameManager::instance, nullptr);
    GameManager::instance->gameMode = GameMode::DuelMode;
    const auto player = Player({10, 0, 10});
    const auto bot = Snake(150, {60, 0, 60});
    // Set so that the check below proves the lost life ends a sprint.
    player->sprinting = true;
    game.Frame();

    PutHead(*player, {60, 0, 60.5f});
    game.Frame();
    // The lost life is recorded in its own flag and isDestroyed stays false, which keeps the
    // player out of dissolving: slot, head and collider all remain. A bot's head loses its
    // collider at this stage.
    EXPECT_TRUE(player->isDuelModeDestroyed);
    EXPECT_FALSE(player->isDestroyed);
    EXPECT_FALSE(player->sprinting);
    EXPECT_TRUE(Occupied(*player));
    EXPECT_TRUE(Head(*player).isDead);
    EXPECT_FALSE(Head(*player).shouldDestroy);
    EXPECT_TRUE(world.Has<engine::CircleCollider>(player->snakeHead)) << "the head keeps its body";
    EXPECT_EQ(spawner.GetSnakesRealCount(), 2) << "the duel still counts the player";

    // The spawner's watch freezes everyone for the duel's result.
    game.Frame();
    EXPECT_TRUE(bot->isPaused);

    // A death after the lost life, before any continue, is the end.
    spawner.DestroySnake(*player);
    game.Frame();
    EXPECT_TRUE(player->isDestroyed);
    EXPECT_FALSE(Occupied(*player));
}

} // namespace
