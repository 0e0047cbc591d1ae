#include <gtest/gtest.h>

#include <cmath>

#include "SnakeFixture.h"
#include "snake/SnakePartMoveSystem.h"
#include "snake/SnakeSinSystem.h"

using engine::float3;

namespace {

class BodyTest : public SnakeTest {
protected:
    void Follow(int n = 1) {
        for (int i = 0; i < n; ++i) follow_.OnUpdate(world, game.scene.time);
    }
    // Moves the head as steering would: along +z by `v`, then the body follows.
    void RunStraight(const ECSSnake& s, float v, int frames) {
        for (int i = 0; i < frames; ++i) {
            Position(s.snakeHead).z += v;
            Trail(s)[0].savedPosition = Position(s.snakeHead);
            Follow();
        }
    }
    [[nodiscard]] float Gap(const ECSSnake& s, std::size_t i) {
        return engine::Distance(Trail(s)[i].savedPosition, Trail(s)[i - 1].savedPosition);
    }

    SnakePartMoveSystem follow_{spawner};
};

} // namespace

TEST_F(BodyTest, AStraightRunSettlesIntoTheGapsOfItsSpeedAndFraction) {
    struct Case {
        const char* name;
        float v, t, first, others;
    };
    for (const Case c : {Case{"player, normal", 1.0f, 0.35f, 0.4286f, 1.8571f},
                         Case{"player, sprint", 2.0f, 0.45f, 0.2222f, 2.4444f},
                         Case{"bot, normal", 0.95f, 0.25f, 0.95f, 2.85f}}) {
        SCOPED_TRACE(c.name);
        const auto s = Bot(200, {0, 0, -300});
        ASSERT_TRUE(s);
        Head(*s).headDiff = c.t;
        RunStraight(*s, c.v, 400);
        EXPECT_NEAR(Gap(*s, 1), c.first, 1e-3f);
        for (std::size_t i = 2; i < Trail(*s).size(); ++i) EXPECT_NEAR(Gap(*s, i), c.others, 1e-3f) << "gap " << i;
        // Every piece sits exactly on its trail point.
        const auto body = Body(*s);
        for (std::size_t i = 1; i < body.size(); ++i) EXPECT_EQ(Position(body[i]), Trail(*s)[i].savedPosition);
        Dissolve(s);
    }
}

TEST_F(BodyTest, AFrozenHeadDrawsItsBodyOntoItself) {
    const auto s = Bot(200, {0, 0, -300});
    const float t = 0.25f;
    Head(*s).headDiff = t;
    RunStraight(*s, 0.95f, 200);
    const float firstGap = Gap(*s, 1);
    Follow();
    EXPECT_NEAR(Gap(*s, 1), firstGap * (1 - 2 * t), 1e-4f);
    Follow(200);
    const float3 head = Position(s->snakeHead);
    for (const auto& point : Trail(*s)) EXPECT_NEAR(engine::Distance(point.savedPosition, head), 0.0f, 1e-3f);
}

TEST_F(BodyTest, TheBodyUnrollsFromTheSpawnPoint) {
    const auto s = Bot(200, {0, 0, -300});
    for (const auto& point : Trail(*s)) EXPECT_EQ(point.savedPosition, (float3{0, 0, -300}));
    RunStraight(*s, 1.0f, 3);
    for (std::size_t i = 1; i < Trail(*s).size(); ++i)
        EXPECT_LT(Trail(*s)[i].savedPosition.z, Trail(*s)[i - 1].savedPosition.z) << "each point behind the one ahead";
}

TEST_F(BodyTest, EachSnakeFollowsOnlyItsOwnTrailAndADestroyedBodyStandsStill) {
    const auto a = Bot(200, {-100, 0, 0});
    const auto b = Bot(200, {100, 0, 0});
    const auto tiny = Bot(10, {0, 0, 100});
    RunStraight(*a, 1.0f, 30);
    for (const engine::Entity e : Body(*b)) EXPECT_EQ(Position(e).x, 100.0f);
    EXPECT_EQ(Trail(*tiny).size(), 1u);
    EXPECT_EQ(Trail(*tiny)[0].savedPosition, (float3{0, 0, 100}));

    a->isDestroyed = true;
    const auto body = Body(*a);
    std::vector<float3> before;
    for (const engine::Entity e : body) before.push_back(Position(e));
    RunStraight(*a, 1.0f, 10);
    for (std::size_t i = 1; i < body.size(); ++i) EXPECT_EQ(Position(body[i]), before[i]) << "piece " << i;
}

TEST_F(BodyTest, TheBallsPulseInAWaveFromHeadToTail) {
    const auto s = Bot(200, {0, 0, 0});
    for (const engine::Entity e : Body(*s)) world.Get<PieceScaleData>(e).scaleData = 1.5f;
    SnakeSinSystem pulse;
    for (const double t : {0.0, 0.37, 2.5}) {
        engine::Time time;
        time.time = t;
        pulse.OnUpdate(world, time);
        const auto body = Body(*s);
        for (std::size_t i = 0; i < body.size(); ++i) {
            const float3 scale = world.Get<engine::NonUniformScale>(body[i]).value;
            const float expected = 1.5f + 0.06f * static_cast<float>(std::sin(0.6 * (static_cast<double>(i) - 16 * t)));
            EXPECT_NEAR(scale.x, expected, 1e-5f) << "t " << t << " piece " << i;
            EXPECT_EQ(scale.x, scale.z);
            EXPECT_EQ(scale.y, 1.0f);
        }
    }
}
