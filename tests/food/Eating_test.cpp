/*
 * Checks, by running whole game frames over hand-placed entities, how food orbs are caught, pulled
 * in, eaten and replaced. EmptyField supplies a world with no field and no bots, plus bare heads,
 * detectors and orbs; the tests then step the game and read component data back. A detector's
 * catch stores a target point in the orb's FoodData, the orb travels there over several frames,
 * and a head that touches it gains its value. The last test repeats this path with a real spawned
 * snake.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "bots/Population.h"
#include "engine/Components.h"
#include "engine/Physics.h"
#include "food/DestroyFoodSystem.h"
#include "food/FoodSpawner.h"
#include "game/Game.h"
#include "snake/Components.h"
#include "snake/SnakeSpawner.h"

namespace {

using engine::Entity;
using engine::float3;
using engine::World;

// A game whose food field is empty, so each test sees only the orbs it lays.
struct EmptyField {
    Game game{GameOptions{}};
    // Bound to a member of game, so game has to be declared, and therefore constructed, first.
    World& world = game.world;

    EmptyField() {
        // Both settings must be in place before the first frame below, because that frame's fixed
        // step lays the field.
        FoodSpawner::Instance->foodQuantity = 0;
        // No bots either: one that dies drops orbs of its own.
        Population::instance->MaxPopulation = 0;
        game.Frame();
    }

    Entity Head(float3 at, int points) {
        // A head without a snake: a collider of the configured head size plus a score is enough
        // for eating.
        const Entity head = Body(at, game.config.colliders.head);
        world.Add(head, SnakePointsData{points});
        return head;
    }
    // A food detector travelling with `head`.
    Entity Detector(Entity head) {
        // Starts where the head stands, so the head must already have a Translation.
        const Entity detector = Body(world.Get<engine::Translation>(head).value, game.config.colliders.foodDetector);
        world.Add(detector, FoodDetectData{head, {}});
        return detector;
    }
    Entity Orb(float3 at, int value, bool isNewSpawn = true) {
        const Entity orb = world.Instantiate(FoodSpawner::Instance->foodEntity);
        // The scale is fixed at 4 whatever the value, so tests can pick scores freely. isNewSpawn
        // marks a field orb, which is replaced when eaten.
        SetUpOrb(world, orb, at, 4, value, isNewSpawn);
        return orb;
    }
    // Returns a snapshot, so callers can destroy orbs while looping over the result.
    std::vector<Entity> Orbs() {
        std::vector<Entity> orbs;
        world.View<const FoodData>().Each([&](Entity e, const FoodData&) { orbs.push_back(e); });
        return orbs;
    }
    void MoveTo(Entity e, float3 at) { world.Get<engine::Translation>(e).value = at; }
    float3 At(Entity e) { return world.Get<engine::Translation>(e).value; }

private:
    Entity Body(float3 at, float radius) {
        const Entity e = world.Create();
        world.Add(e, engine::Translation{at});
        world.Add(e, engine::Rotation{});
        world.Add(e, engine::CircleCollider{.radius = radius});
        world.Add(e, engine::PhysicsVelocity{});
        world.Add(e, engine::PhysicsMass{});
        return e;
    }
};

TEST(Eating, AHeadEatsAnOrbAndAFieldOrbIsReplacedWhereTheMatchIsPlayed) {
    struct Case {
        const char* name;
        bool isNewSpawn;
        bool duel;
    };
    for (const Case c : {Case{"classic field orb", true, false}, Case{"dropped orb", false, false},
                         Case{"duel field orb", true, true}}) {
        SCOPED_TRACE(c.name);
        EmptyField f;
        // Replaces the system's match check, so the duel case needs no real duel.
        f.game.systems.Get<DestroyFoodSystem>()->isDuelMatch = [duel = c.duel] { return duel; };
        const Entity head = f.Head({10, 0, 10}, 200);
        const Entity orb = f.Orb({10.5f, 0, 10}, 17, c.isNewSpawn);

        f.game.Frame();
        EXPECT_EQ(f.world.Get<SnakePointsData>(head).points, 217);
        EXPECT_FALSE(f.world.IsAlive(orb));
        const std::vector<Entity> orbs = f.Orbs();
        // The replacement appears in the same frame the field orb is eaten; a dropped orb leaves
        // nothing behind.
        ASSERT_EQ(orbs.size(), c.isNewSpawn ? 1u : 0u);
        if (orbs.empty()) continue;

        const FoodData& fresh = f.world.Get<FoodData>(orbs[0]);
        EXPECT_GE(fresh.foodValue, DestroyFoodSystem::kMinReplacementValue);
        EXPECT_LE(fresh.foodValue, DestroyFoodSystem::kMaxReplacementValue);
        EXPECT_TRUE(fresh.isNewSpawn);
        EXPECT_FALSE(fresh.shouldDestroy || fresh.absorbed || fresh.isAbsorbing);
        // A replacement is as large as its value, unlike a laid field orb, whose value is five
        // times its scale.
        EXPECT_FLOAT_EQ(f.world.Get<engine::NonUniformScale>(orbs[0]).value.x, static_cast<float>(fresh.foodValue));
        const float3 p = f.At(orbs[0]);
        EXPECT_EQ(p.y, 0.0f);
        if (c.duel) {
            const float3 e = FoodSpawner::Instance->duelModeSpawnSize;
            EXPECT_LE(std::abs(p.x), e.x);
            // The z extent is stored as a negative number, hence the abs on both sides.
            EXPECT_LE(std::abs(p.z), std::abs(e.z));
        } else {
            EXPECT_LE(std::hypot(p.x, p.z), FoodSpawner::kArenaRadius + 1e-3f);
        }
    }
}

TEST(Eating, ReplacementValuesCoverTwoToFive) {
    EmptyField f;
    const Entity head = f.Head({0, 0, 0}, 200);
    // Slots 0 to 5; at() below throws if a replacement's value falls outside them.
    std::vector<int> seen(6, 0);
    for (int i = 0; i < 200; ++i) {
        // Removes the last round's replacement, which could otherwise be eaten too and spoil both
        // the score and the tally.
        for (const Entity orb : f.Orbs()) f.world.Destroy(orb);
        f.Orb({0, 0, 0}, 1);
        f.game.Frame();
        for (const Entity orb : f.Orbs()) ++seen.at(static_cast<std::size_t>(f.world.Get<FoodData>(orb).foodValue));
    }
    // 200 rounds of one point each on top of the starting 200.
    EXPECT_EQ(f.world.Get<SnakePointsData>(head).points, 400);
    EXPECT_EQ(seen[0] + seen[1], 0);
    for (int v = 2; v <= 5; ++v) EXPECT_GT(seen[static_cast<std::size_t>(v)], 0) << v;
}

TEST(Eating, TwoHeadsOnOneOrbCreditOnlyOne) {
    EmptyField f;
    const Entity a = f.Head({0, 0, 0}, 200);
    const Entity b = f.Head({1, 0, 0}, 300);
    f.Orb({0.5f, 0, 0}, 25, false);
    f.game.Frame();
    // Either head may win the orb, so only the sum of the gains is checked: a double credit would
    // give 50.
    const int gained = f.world.Get<SnakePointsData>(a).points - 200 + f.world.Get<SnakePointsData>(b).points - 300;
    EXPECT_EQ(gained, 25);
    EXPECT_TRUE(f.Orbs().empty());
}

TEST(Eating, ACaughtOrbTravelsToWhereTheHeadWasAndIsCaughtAgainFromThere) {
    EmptyField f;
    // A head that does not eat, so the orb's whole journey can be watched.
    const Entity head = f.world.Create();
    f.world.Add(head, engine::Translation{{0, 0, 0}});
    f.world.Add(head, engine::Rotation{});
    f.Detector(head);
    const Entity orb = f.Orb({4, 0, 0}, 10);

    f.game.Frame();
    EXPECT_TRUE(f.world.Get<FoodData>(orb).absorbed);
    EXPECT_EQ(f.world.Get<FoodData>(orb).positionToMove, (float3{0, 0, 0}));

    // The head moves on at once; the orb keeps going to the point of the catch.
    f.MoveTo(head, {0, 0, 4.5f});
    float lastDistance = engine::Distance(f.At(orb), {0, 0, 0});
    int frames = 0;
    // The cap turns an orb that never arrives into a failure instead of an endless loop.
    while (f.world.Get<FoodData>(orb).absorbed && frames < 100) {
        f.game.Frame();
        ++frames;
        const float distance = engine::Distance(f.At(orb), {0, 0, 0});
        EXPECT_LE(distance, lastDistance);
        lastDistance = distance;
        if (f.world.Get<FoodData>(orb).absorbed) {
            EXPECT_EQ(f.world.Get<FoodData>(orb).positionToMove, (float3{0, 0, 0}));
        }
    }
    ASSERT_LT(frames, 100);
    EXPECT_GT(frames, 5);  // a hop, not a jump
    EXPECT_LE(lastDistance, 0.5f);
    EXPECT_FALSE(f.world.Get<FoodData>(orb).isAbsorbing);
    EXPECT_FALSE(f.world.Get<FoodAbsorbData>(orb).isAbsorbing);

    // Still within the detector's reach: the next catch takes the head's new place.
    f.game.Frame();
    EXPECT_TRUE(f.world.Get<FoodData>(orb).absorbed);
    EXPECT_EQ(f.world.Get<FoodData>(orb).positionToMove, (float3{0, 0, 4.5f}));
}

TEST(Eating, AnOrbInReachOfTwoDetectorsGoesToTheFirstThatCaughtIt) {
    EmptyField f;
    const Entity left = f.Head({-4, 0, 0}, 200);
    const Entity right = f.Head({4, 0, 0}, 200);
    f.Detector(left);
    f.Detector(right);
    // Equally far from both heads, so the test accepts either as the winner and works out which
    // from the stored target.
    const Entity orb = f.Orb({0, 0, 0}, 10);

    f.game.Frame();
    const float3 target = f.world.Get<FoodData>(orb).positionToMove;
    ASSERT_TRUE(target == f.At(left) || target == f.At(right));
    // Stops at the frame the orb is eaten, before its replacement could add points. The second
    // check inside is needed because the orb may die during that frame.
    for (int i = 0; i < 60 && f.world.IsAlive(orb); ++i) {
        f.game.Frame();
        if (f.world.IsAlive(orb)) {
            EXPECT_EQ(f.world.Get<FoodData>(orb).positionToMove, target);
        }
    }
    EXPECT_FALSE(f.world.IsAlive(orb));
    const Entity eater = target == f.At(left) ? left : right;
    const Entity other = eater == left ? right : left;
    EXPECT_EQ(f.world.Get<SnakePointsData>(eater).points, 210);
    EXPECT_EQ(f.world.Get<SnakePointsData>(other).points, 200);
}

TEST(Eating, ALongFrameOvershootsThePull) {
    EmptyField f;
    const Entity head = f.world.Create();
    f.world.Add(head, engine::Translation{{0, 0, 0}});
    f.world.Add(head, engine::Rotation{});
    f.Detector(head);
    const Entity orb = f.Orb({4, 0, 0}, 10);
    f.game.Frame();  // caught
    f.game.Frame();  // the pull starts
    const float before = f.At(orb).x;
    // The orb must still be well short of the target, or there would be no pull left to overshoot.
    ASSERT_GT(before, 0.5f);
    // The pull covers 5 times the frame time of the remaining way: 0.3 * 5 = 1.5, so an orb at x =
    // 3 would land at -1.5, past the target.
    f.game.Frame(0.3f);  // 1.5 times the remaining way
    EXPECT_NEAR(f.At(orb).x, before - 1.5f * before, 1e-3);
}

TEST(Eating, ASnakesDetectorPullsAnOrbInAndItsHeadEatsIt) {
    EmptyField f;
    SnakeSpawner& spawner = *SnakeSpawner::Instance;
    const auto bot = spawner.CreateNewSnake(150, "bot", {50, 0, 50}, spawner.stockColorTemplates[0], std::nullopt,
                                            false, "", false);
    ASSERT_TRUE(bot);
    // A standing head keeps the orb, 4 units away, within the detector's reach.
    f.world.Get<SnakeHeadData>(bot->snakeHead).speed = 0;
    const Entity orb = f.Orb({54, 0, 50}, 12);
    for (int i = 0; i < 90 && f.world.IsAlive(orb); ++i) {
        f.game.Frame();
        // The catch has to happen in the very first frame; the rest of the loop is the journey.
        if (i == 0) {
            EXPECT_TRUE(f.world.Get<FoodData>(orb).absorbed);
        }
    }
    EXPECT_FALSE(f.world.IsAlive(orb));
    // The starting 150 plus the orb's 12.
    EXPECT_EQ(f.world.Get<SnakePointsData>(bot->snakeHead).points, 162);
}

} // namespace
