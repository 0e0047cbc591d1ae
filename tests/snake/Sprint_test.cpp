/*
 * Checks the sprint routine one fixed step at a time, through the head's speed, the alpha of the
 * snake's glow and the points it costs. StartSprint doubles the speed and starts the routine, and
 * clearing the snake's sprinting flag asks it to end. Normal speed comes back only once the glow
 * has faded out, so release and slowdown are separate moments.
 */
#include <gtest/gtest.h>

#include "SnakeFixture.h"

using engine::float3;

namespace {

// Frames of exactly one fixed step each, so the sprint routine takes one step per frame.
class SprintTest : public SnakeTest {
protected:
    void SetUp() override {
        StartWithoutFood();
        player = Player(2000, {0, 0, -200});
        for (int i = 0; i < 150; ++i) Step();  // past the immune glow of creation
        // The immune period lights the same glow, so it has to be dark before a test can read the
        // sprint from it.
        ASSERT_EQ(player->sprintMat->color.a, 0.0f);
    }
    void Step() { game.Frame(engine::Time::kFixedDeltaTime); }
    // Measuring runs a step itself, so each call also moves the sprint on.
    [[nodiscard]] float StepDistance() {
        const float3 before = Position(player->snakeHead);
        Step();
        return engine::Distance(Position(player->snakeHead), before);
    }

    std::shared_ptr<ECSSnake> player;
};

} // namespace

TEST_F(SprintTest, ASprintReleasedWithinOneFixedStepStillBoostsUntilTheGlowFades) {
    spawner.StartSprint(*player);
    EXPECT_EQ(Head(*player).speedMultiplier, 2);
    EXPECT_FLOAT_EQ(Head(*player).headDiff, 0.45f);
    player->sprinting = false;
    EXPECT_NEAR(StepDistance(), 2.0f, 1e-3f);
    EXPECT_EQ(player->sprintMat->color.a, 0.0f);  // faded out already
    EXPECT_NEAR(StepDistance(), 1.0f, 1e-3f);
    EXPECT_EQ(Head(*player).speedMultiplier, 1);
    EXPECT_FLOAT_EQ(Head(*player).headDiff, 0.35f);
    EXPECT_EQ(game.scene.routines.Count(&spawner), 0u);
}

TEST_F(SprintTest, TheGlowFadesInOverHalfASecondAndOutOverAFifth) {
    spawner.StartSprint(*player);
    // Starting again while sprinting changes nothing.
    spawner.StartSprint(*player);
    EXPECT_EQ(game.scene.routines.Count(&spawner), 1u);
    float last = 0;
    for (int i = 0; i < 23; ++i) {
        Step();
        EXPECT_GT(player->sprintMat->color.a, last);
        last = player->sprintMat->color.a;
    }
    EXPECT_LT(last, 1.0f);
    // 28 steps in all. The fade-in of half a second ends somewhere between the 23rd and the 28th.
    for (int i = 0; i < 5; ++i) Step();
    EXPECT_EQ(player->sprintMat->color.a, 1.0f);
    EXPECT_EQ(Head(*player).speedMultiplier, 2);

    player->sprinting = false;
    int fadeSteps = 0;
    while (Head(*player).speedMultiplier == 2 && fadeSteps < 50) {
        const float d = StepDistance();
        // Asked again after the step: the one that restores normal speed isn't measured.
        if (Head(*player).speedMultiplier == 2) {
            EXPECT_NEAR(d, 2.0f, 1e-3f) << "the speed stays doubled while the glow fades";
        }
        ++fadeSteps;
    }
    EXPECT_EQ(player->sprintMat->color.a, 0.0f);
    EXPECT_GE(fadeSteps, 10);
    EXPECT_LE(fadeSteps, 12);
}

TEST_F(SprintTest, ASprintStartedDuringTheFadeOutTakesOver) {
    spawner.StartSprint(*player);
    for (int i = 0; i < 40; ++i) Step();
    player->sprinting = false;
    // Three steps are well inside a fade of 10 to 12, so the old routine is still running when the
    // new sprint starts.
    for (int i = 0; i < 3; ++i) Step();
    spawner.StartSprint(*player);
    for (int i = 0; i < 20; ++i) {
        Step();
        EXPECT_EQ(Head(*player).speedMultiplier, 2) << "the old routine must not restore normal speed";
    }
    EXPECT_EQ(game.scene.routines.Count(&spawner), 1u);
}

TEST_F(SprintTest, ALongSprintWearsThePlayerDownToTwoHundredPoints) {
    // Both records start at 230, or 12 pieces, so the later gap between 200 and 208 comes from the
    // sprint alone.
    Points(*player) = 230;
    player->points = 230;
    spawner.StartSprint(*player);
    for (int i = 0; i < 60; ++i) Step();
    EXPECT_EQ(Points(*player), 200);
    EXPECT_EQ(Parts(*player), 10);
    // Published only when the piece count changes: 209 -> 208 went from 11 to 10 pieces.
    EXPECT_EQ(player->points, 208);
}
