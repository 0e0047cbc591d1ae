/*
 * Checks how player, bot and baby heads turn and advance. A test sets the heading, input or
 * target, runs one steering system directly, and compares the head's rotation and position
 * afterwards. Without the rest of the frame, no collision, feeding or bot decision can disturb the
 * result. The systems also touch state outside the head: the player's step updates the tracker and
 * spends sprint points, and the baby's step hands points to the player and follows it into death.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "SnakeFixture.h"
#include "snake/SnakeHeadMoveSystems.h"

using engine::float3;
using engine::quaternion;

namespace {

// Each steering system on its own, so a test sees exactly one frame's step of it.
class SteeringTest : public SnakeTest {
protected:
    // The scene time is not advanced between the calls, so each of the n steps is a frame of the
    // same length.
    void PlayerStep(int n = 1) {
        for (int i = 0; i < n; ++i) player_.OnUpdate(world, game.scene.time);
    }
    void BotStep(int n = 1) {
        for (int i = 0; i < n; ++i) bot_.OnUpdate(world, game.scene.time);
    }
    void BabyStep(int n = 1) {
        for (int i = 0; i < n; ++i) baby_.OnUpdate(world, game.scene.time);
    }
    [[nodiscard]] float3 Forward(const ECSSnake& s) { return Rotation(s.snakeHead).Forward(); }
    // Sets the heading at once, bypassing the gradual turn of the steering systems.
    void Face(const ECSSnake& s, float3 d) { Rotation(s.snakeHead) = quaternion::LookRotation(d); }

    PlayerSnakeHeadMoveSystem player_{spawner};
    SnakeHeadMoveSystem bot_{spawner};
    SnakeBabyHeadMoveSystem baby_{spawner};
};

void ExpectNear(float3 a, float3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

} // namespace

TEST_F(SteeringTest, WithTheStickAtRestThePlayerRunsStraightOneUnitAFrame) {
    const auto p = Player(200, {1, 0, 0});
    Face(*p, {1, 0, 0});
    const quaternion heading = Rotation(p->snakeHead);
    PlayerStep(10);
    // Compared exactly: with no input the rotation must stay untouched, not merely close.
    EXPECT_EQ(Rotation(p->snakeHead), heading);
    ExpectNear(Position(p->snakeHead), {11, 0, 0});
    // The first trail entry has to move along with the head.
    EXPECT_EQ(Trail(*p)[0].savedPosition, Position(p->snakeHead));
    EXPECT_EQ(spawner.playerTracker.position, Position(p->snakeHead));
}

TEST_F(SteeringTest, PushingTheStickUpTurnsThePlayerTowardsPlusZ) {
    const auto p = Player(200, {0, 0, 1});
    Face(*p, {1, 0, 0});
    spawner.playerInput = {0, 1};
    float lastZ = Forward(*p).z;
    // Each step leaves 0.68 of the angle, so the 90 degrees shrink to about 61, then 42, and after
    // 20 steps to about 0.04, within the tolerance below.
    for (int i = 0; i < 20; ++i) {
        const quaternion before = Rotation(p->snakeHead);
        PlayerStep();
        // Each frame closes 0.32 of the way to the wanted heading.
        const quaternion expected = engine::Slerp(before, quaternion::LookRotation({0, 0, 1}), 0.32f);
        EXPECT_NEAR(engine::Angle(Rotation(p->snakeHead), expected), 0.0f, 0.01f);
        EXPECT_GE(Forward(*p).z, lastZ);
        lastZ = Forward(*p).z;
    }
    ExpectNear(Forward(*p), {0, 0, 1}, 1e-3f);
}

TEST_F(SteeringTest, BeyondTheArenaEdgeThePlayerTurnsBackWhateverTheStickSays) {
    struct Case {
        const char* name;
        bool duel;
        float3 at;
        bool turnsBack;
    };
    // One corner describes the whole field, centred on the origin: here x runs from -50 to 50 and
    // z from -30 to 30.
    spawner.duelCorner = {50, 0, -30};
    for (const Case c : {Case{"classic, outside", false, {351, 0, 0}, true},
                         Case{"classic, inside", false, {349, 0, 0}, false},
                         Case{"duel, right of the field", true, {51, 0, 0}, true},
                         Case{"duel, on the border", true, {50, 0, 30}, false},
                         Case{"duel, below the field", true, {0, 0, -31}, true}}) {
        SCOPED_TRACE(c.name);
        // Removes the previous case's player; the frame is needed because dissolving happens
        // there.
        spawner.DestroyAllSnakes();
        game.Frame();
        const auto p = Player(200, c.at);
        Head(*p).isDuelMode = c.duel;
        const float3 outwards = engine::Normalize(c.at);
        Face(*p, outwards);
        // The stick pushes outwards, along the current heading. Inside the arena this changes
        // nothing, so a turn can come only from the edge rule.
        spawner.playerInput = {outwards.x, outwards.z};
        const quaternion before = Rotation(p->snakeHead);
        PlayerStep();
        const quaternion expected =
            c.turnsBack ? engine::Slerp(before, quaternion::LookRotation(-c.at), 0.32f) : before;
        EXPECT_NEAR(engine::Angle(Rotation(p->snakeHead), expected), 0.0f, 0.01f);
    }
}

TEST_F(SteeringTest, SprintingCostsAPointAFrameDownToTwoHundred) {
    const auto p = Player(203, {0, 0, 1});
    Head(*p).speedMultiplier = 2;
    const float3 start = Position(p->snakeHead);
    PlayerStep();
    EXPECT_NEAR(engine::Distance(Position(p->snakeHead), start), 2.0f, 1e-4f) << "a sprint doubles the pace";
    // Six steps in all, but only the first three cost a point: 203 goes to 202, 201 and 200, then
    // stays.
    PlayerStep(5);
    EXPECT_EQ(Points(*p), 200);
    Head(*p).speedMultiplier = 1;
    // Well above 200, so the unchanged points come from the normal speed and not from the lower
    // limit.
    Points(*p) = 250;
    PlayerStep();
    EXPECT_EQ(Points(*p), 250) << "no cost at normal speed";
}

TEST_F(SteeringTest, TheTrackerGoesToTheCentreWhileTheDeadHeadStandsAndStaysThereAfter) {
    const auto p = Player(200, {20, 0, 20});
    PlayerStep();
    EXPECT_NE(spawner.playerTracker.position, float3{});
    Head(*p).isDead = true;
    const float3 deadAt = Position(p->snakeHead);
    PlayerStep();
    EXPECT_EQ(spawner.playerTracker.position, float3{});
    EXPECT_EQ(Position(p->snakeHead), deadAt) << "a dead head does not move";
    // A value the step would not write by itself, so any write to the tracker would show.
    spawner.playerTracker.position = {5, 0, 5};
    world.Destroy(p->snakeHead);
    PlayerStep();
    EXPECT_EQ(spawner.playerTracker.position, (float3{5, 0, 5})) << "with no player head the step does nothing";
}

TEST_F(SteeringTest, ABotTurnsTowardsItsTargetAndRunsStraightOnceItIsReached) {
    const auto b = Bot(150, {0, 0, 1});
    Target(*b).foodTarget = {100, 0, 0};
    const float3 start = Position(b->snakeHead);
    BotStep();
    EXPECT_NEAR(engine::Distance(Position(b->snakeHead), start), 0.95f, 1e-4f);
    EXPECT_GT(Forward(*b).x, 0.0f);
    // 200 steps of 0.95 cover 190 units, enough for the turn and the 100 units to the target.
    BotStep(200);
    EXPECT_TRUE(Target(*b).isReachedPosition);
    // Reached: the heading no longer changes, even when the target moves.
    Target(*b).foodTarget = Position(b->snakeHead) + float3{0, 0, 50};
    const quaternion heading = Rotation(b->snakeHead);
    BotStep(10);
    EXPECT_EQ(Rotation(b->snakeHead), heading);
}

TEST_F(SteeringTest, ABotBeyondTheEdgeHeadsBackToTheCentre) {
    const auto b = Bot(150, {341, 0, 0});
    // Both flags would keep the bot from steering to its target, so the edge rule has to clear
    // them as well as replace the target. Bots turn back earlier than the player, who still counts
    // as inside at 349.
    Target(*b) = {Target(*b).ai, {1, 0, 0}, {400, 0, 0}, true, true};
    BotStep();
    EXPECT_FALSE(Target(*b).isReachedPosition);
    EXPECT_FALSE(Target(*b).isAIMoveDirection);
    EXPECT_EQ(Target(*b).foodTarget, float3{});
}

TEST_F(SteeringTest, AHeldDirectionSteersWithoutAReachedTestAndANonNumberKeepsTheHeading) {
    const auto b = Bot(150, {0, 0, 1});
    Target(*b).isAIMoveDirection = true;
    Target(*b).moveDirection = {-1, 0, 0};
    Target(*b).foodTarget = {0, 0, 1};  // within 3, but a held direction is not a target
    BotStep(40);
    EXPECT_LT(Forward(*b).x, -0.99f);
    EXPECT_FALSE(Target(*b).isReachedPosition);

    // Normalising an infinite vector divides infinity by infinity and gives NaN. Written into the
    // rotation, it would spread to the position with the next move.
    Target(*b).moveDirection = {INFINITY, 0, 0};
    const quaternion heading = Rotation(b->snakeHead);
    const float3 at = Position(b->snakeHead);
    BotStep();
    EXPECT_EQ(Rotation(b->snakeHead), heading);
    EXPECT_NEAR(engine::Distance(Position(b->snakeHead), at), 0.95f, 1e-4f) << "it still advances";
}

TEST_F(SteeringTest, TheBotSystemLeavesBabiesAndTheDeadAlone) {
    spawner.SpawnPlayer();
    spawner.SpawnBabySnake();
    const auto dead = Bot(150, {100, 0, 0});
    Head(*dead).isDead = true;
    std::shared_ptr<ECSSnake> baby;
    // The baby is found by its head flag among the occupied slots; empty slots hold null and must
    // be skipped.
    for (const auto& s : spawner.snakes)
        if (s && Head(*s).isBabySnake) baby = s;
    ASSERT_TRUE(baby);
    const float3 babyAt = Position(baby->snakeHead), deadAt = Position(dead->snakeHead);
    BotStep(5);
    EXPECT_EQ(Position(baby->snakeHead), babyAt);
    EXPECT_EQ(Position(dead->snakeHead), deadAt);
}

TEST_F(SteeringTest, TheBabyFollowsItsPlayerAndHandsOverPointsAbove150) {
    spawner.SpawnPlayer();
    spawner.SpawnBabySnake();
    const auto player = spawner.playerSnake;
    std::shared_ptr<ECSSnake> baby;
    for (const auto& s : spawner.snakes)
        if (s && Head(*s).isBabySnake) baby = s;
    ASSERT_TRUE(baby);

    // Moves the player out of the 50 unit range, which replaces the baby's target with the
    // player's position.
    Position(player->snakeHead) = {200, 0, 0};
    BabyStep();
    EXPECT_EQ(Target(*baby).foodTarget, (float3{200, 0, 0})) << "farther than 50: the player is the target";
    // An arbitrary target, so that a step which overwrites it within range is noticed.
    Target(*baby).foodTarget = {7, 0, 7};
    Position(player->snakeHead) = Position(baby->snakeHead) + float3{0, 0, 30};
    BabyStep();
    EXPECT_EQ(Target(*baby).foodTarget, (float3{7, 0, 7})) << "within 50 it keeps its target";

    const int playerPoints = Points(*player);
    // The 40 points above 150 move to the player in one step, so the sum of both stays the same.
    Points(*baby) = 190;
    BabyStep();
    EXPECT_EQ(Points(*baby), 150);
    EXPECT_EQ(Points(*player), playerPoints + 40);
}

TEST_F(SteeringTest, TheBabyDiesWithItsPlayer) {
    spawner.SpawnPlayer();
    spawner.SpawnBabySnake();
    std::shared_ptr<ECSSnake> baby;
    for (const auto& s : spawner.snakes)
        if (s && Head(*s).isBabySnake) baby = s;
    ASSERT_TRUE(baby);
    BabyStep();
    EXPECT_FALSE(Head(*baby).isDead);
    // The flag alone is enough for the baby's step. It marks the baby dead and asks for its
    // removal through shouldDestroy, and leaves the dissolving to others.
    spawner.playerSnake->isDestroyed = true;
    BabyStep();
    EXPECT_TRUE(Head(*baby).isDead);
    EXPECT_TRUE(Head(*baby).shouldDestroy);
}

TEST(DuelField, TheBorderCountsAsInside) {
    const float3 corner{40, 0, -20};
    struct Case {
        float3 p;
        bool outside;
    };
    // Points exactly on the border are inside, 0.01 beyond is outside. Both signs are tried on
    // each axis because the corner gives one x and one z, and the opposite sides are their mirror
    // images.
    for (const Case c : {Case{{40, 0, 20}, false}, Case{{-40, 0, -20}, false}, Case{{40.01f, 0, 0}, true},
                         Case{{-40.01f, 0, 0}, true}, Case{{0, 0, 20.01f}, true}, Case{{0, 0, -20.01f}, true}}) {
        EXPECT_EQ(steering::OutsideDuelField(c.p, corner), c.outside) << c.p.x << ", " << c.p.z;
    }
}
