/*
 * Checks how a snake's body trails its head: the gaps it settles into, how a new body is laid out,
 * and the pulse that runs along it. The tests move a head by hand, copy its place into trail point
 * 0 and step the follow system, which moves the later points and puts the body pieces on them.
 * Layout is tested both through spawned snakes and by calling LayOutTrail alone, and must give the
 * same gaps that following settles into.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "SnakeFixture.h"
#include "snake/SnakeHeadMoveSystems.h"
#include "snake/SnakePartMoveSystem.h"
#include "snake/SnakeSinSystem.h"

using engine::float3;

namespace {

class BodyTest : public SnakeTest {
protected:
    // Steps the follow system for the whole world, not for one snake, and leaves the heads where
    // they are.
    void Follow(int n = 1) {
        for (int i = 0; i < n; ++i) follow_.OnUpdate(world, game.scene.time);
    }
    // Moves the head as steering would: along +z by `v`, then the body follows.
    void RunStraight(const ECSSnake& s, float v, int frames) {
        for (int i = 0; i < frames; ++i) {
            Position(s.snakeHead).z += v;
            // The body follows trail point 0, not the head entity, so both have to move before
            // Follow runs.
            Trail(s)[0].savedPosition = Position(s.snakeHead);
            Follow();
        }
    }
    // Distance from point i to the one ahead of it. i must be at least 1, since 0 would wrap round
    // to a huge index.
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
    // The gaps fit a point that covers a fraction t of the way to the already moved point ahead
    // each frame: g = (g + v)(1 - t), so g = v(1 - t)/t. For v 1 and t 0.35 that is 0.65/0.35 =
    // 1.8571. The first point behind the head fits twice the fraction: 0.3/0.7 = 0.4286.
    for (const Case c : {Case{"player, normal", 1.0f, 0.35f, 0.4286f, 1.8571f},
                         Case{"player, sprint", 2.0f, 0.45f, 0.2222f, 2.4444f},
                         Case{"bot, normal", 0.95f, 0.25f, 0.95f, 2.85f}}) {
        SCOPED_TRACE(c.name);
        // The player rows run on a bot as well: only the speed and headDiff make the case.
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

TEST_F(BodyTest, AFrozenHeadKeepsItsBodyAsItLies) {
    const auto s = Bot(200, {0, 0, -300});
    Head(*s).headDiff = 0.25f;
    RunStraight(*s, 0.95f, 200);
    spawner.PauseSnake(*s);
    std::vector<float3> before;
    for (const auto& point : Trail(*s)) before.push_back(point.savedPosition);
    // The head stands still here, so ordinary following would draw the points up to it within
    // these 200 frames. A paused snake must skip that.
    Follow(200);
    for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(Trail(*s)[i].savedPosition, before[i]) << "point " << i;

    // Unfrozen, it follows its head again.
    spawner.UnPauseSnake(*s, 1);
    RunStraight(*s, 0.95f, 1);
    EXPECT_NE(Trail(*s)[1].savedPosition, before[1]);
}

namespace {

// How many points of `trail` lie within `radius` of `p`.
std::size_t PointsNear(const SnakeTrail& trail, float3 p, float radius) {
    // Height is ignored, and a point of the trail counts itself when p is its own position.
    return static_cast<std::size_t>(std::count_if(trail.begin(), trail.end(), [&](const SnakePartBuffer& b) {
        return engine::Distance(engine::XZ(b.savedPosition), engine::XZ(p)) <= radius;
    }));
}

std::size_t Densest(const SnakeTrail& trail) {
    std::size_t densest = 0;
    for (const auto& point : trail) densest = std::max(densest, PointsNear(trail, point.savedPosition, 3));
    return densest;
}

} // namespace

TEST_F(BodyTest, ANewBodyLiesAlongItsTrailBehindTheHeadSpacedAsItWillMove) {
    struct Case {
        const char* name;
        bool player;
        int points;
        float3 at;
        float first, others;  // the gaps of a straight run at normal speed
    };
    // The gaps are those of the straight-run test for t 0.25 at speed 0.95 and t 0.35 at speed 1,
    // so a new body neither stretches nor bunches up when it starts to move.
    for (const Case c : {Case{"bot in the middle", false, 600, {0, 0, 10}, 0.95f, 2.85f},
                         Case{"player", true, 200, {0, 0, -60}, 0.4286f, 1.8571f},
                         Case{"giant by the edge", false, 30000, {0, 0, -300}, 0.95f, 2.85f},
                         Case{"bot outside the edge", false, 1500, {0, 0, -348}, 0.95f, 2.85f}}) {
        SCOPED_TRACE(c.name);
        const auto s = c.player ? Player(c.points, c.at) : Bot(c.points, c.at);
        ASSERT_TRUE(s);
        const SnakeTrail& trail = Trail(*s);
        ASSERT_GT(trail.size(), 10u);
        EXPECT_EQ(trail[0].savedPosition, c.at);
        EXPECT_NEAR(Gap(*s, 1), c.first, 1e-3f);
        for (std::size_t i = 2; i < trail.size(); ++i) EXPECT_NEAR(Gap(*s, i), c.others, 1e-3f) << "gap " << i;
        // It starts straight behind a head in the field, and never lies further out than the edge
        // or its head.
        const float edge = std::max(steering::kBotArenaRadius, engine::Length(engine::XZ(c.at)));
        // Only a head inside the field gets the straight start. For the bot at z -348, straight
        // back would lead further out than its head, which the next check forbids.
        if (edge == steering::kBotArenaRadius) {
            EXPECT_LT(trail[2].savedPosition.z, trail[1].savedPosition.z);
        }
        for (const auto& point : trail) EXPECT_LE(engine::Length(engine::XZ(point.savedPosition)), edge + 1e-3f);
        // Nothing heaped: a few points near the spawn point, or anywhere else.
        EXPECT_LE(PointsNear(trail, c.at, 3), 3u);
        // A straight stretch with gaps of 2.85 already gives 3, a point and its neighbour on
        // either side. The rest of the 8 is room for curls lying side by side.
        EXPECT_LE(Densest(trail), 8u);
        // The pieces start on their points.
        const auto body = Body(*s);
        for (std::size_t i = 1; i < body.size(); ++i) EXPECT_EQ(Position(body[i]), trail[i].savedPosition);
        Dissolve(s);
    }
}

TEST(BodyLayout, LongBodiesCurlInsideTheArenaOrTheDuelField) {
    struct Case {
        const char* name;
        TrailField field;
        float3 head;
        std::size_t points;
        float bodyWidth;
    };
    const TrailField disc{false, 340, {}};
    const TrailField duel{true, 340, {88.9f, 0, -50}};
    // Stretched out, 1189 points at 2.85 would reach about 3,380 units, ten times the radius of
    // 340, so this body fits only if it curls.
    for (const Case c : {Case{"the largest snake in the arena", disc, {0, 0, 0}, 1189, 21.6f},
                         Case{"a long body from near the edge", disc, {200, 0, -250}, 600, 8},
                         Case{"a duel snake in a corner", duel, {80, 0, -45}, 40, 2.5f}}) {
        SCOPED_TRACE(c.name);
        SnakeTrail trail(c.points);
        LayOutTrail(trail, c.field, c.head, 1, 2.85f, c.bodyWidth);
        // Starts at 2 because the first gap is a separate argument, 1 here instead of 2.85.
        for (std::size_t i = 2; i < trail.size(); ++i)
            EXPECT_NEAR(engine::Distance(trail[i].savedPosition, trail[i - 1].savedPosition), 2.85f, 1e-3f) << i;
        for (const auto& point : trail) {
            const float3 p = point.savedPosition;
            EXPECT_EQ(p.y, 0.0f);
            if (c.field.duel) {
                EXPECT_FALSE(steering::OutsideDuelField(p, c.field.corner)) << p.x << ", " << p.z;
            } else {
                EXPECT_LE(engine::Length(engine::XZ(p)), c.field.radius);
            }
        }
        EXPECT_LE(Densest(trail), 8u) << "curled, not heaped";
    }
}

TEST_F(BodyTest, EachSnakeFollowsOnlyItsOwnTrailAndADestroyedBodyStandsStill) {
    const auto a = Bot(200, {-100, 0, 0});
    const auto b = Bot(200, {100, 0, 0});
    const auto tiny = Bot(10, {0, 0, 100});
    RunStraight(*a, 1.0f, 30);
    // The follow system has stepped this snake 30 times too. Had it taken a's trail, its pieces
    // would have been drawn from x 100 towards -100.
    for (const engine::Entity e : Body(*b)) EXPECT_EQ(Position(e).x, 100.0f);
    // Ten points give a trail of the head alone, which the follow system must pass over without
    // looking for a piece behind it.
    EXPECT_EQ(Trail(*tiny).size(), 1u);
    EXPECT_EQ(Trail(*tiny)[0].savedPosition, (float3{0, 0, 100}));

    a->isDestroyed = true;
    const auto body = Body(*a);
    std::vector<float3> before;
    for (const engine::Entity e : body) before.push_back(Position(e));
    RunStraight(*a, 1.0f, 10);
    // The head is left out because RunStraight moves it by hand even when the snake is destroyed.
    for (std::size_t i = 1; i < body.size(); ++i) EXPECT_EQ(Position(body[i]), before[i]) << "piece " << i;
}

TEST_F(BodyTest, TheBallsPulseInAWaveFromHeadToTail) {
    const auto s = Bot(200, {0, 0, 0});
    for (const engine::Entity e : Body(*s)) world.Get<PieceScaleData>(e).scaleData = 1.5f;
    SnakeSinSystem pulse;
    // Each time is set outright, so the pulse has to come from the clock alone and not from what
    // earlier updates added up.
    for (const double t : {0.0, 0.37, 2.5}) {
        engine::Time time;
        time.time = t;
        pulse.OnUpdate(world, time);
        const auto body = Body(*s);
        for (std::size_t i = 0; i < body.size(); ++i) {
            const float3 scale = world.Get<engine::NonUniformScale>(body[i]).value;
            // The wave moves 16 pieces a second towards the tail and swings 0.06 either side of
            // the piece's own scale. At t 0 the head is at 1.5 and piece 1 at 1.5 + 0.06 sin 0.6,
            // about 1.534.
            const float expected = 1.5f + 0.06f * static_cast<float>(std::sin(0.6 * (static_cast<double>(i) - 16 * t)));
            EXPECT_NEAR(scale.x, expected, 1e-5f) << "t " << t << " piece " << i;
            EXPECT_EQ(scale.x, scale.z);
            EXPECT_EQ(scale.y, 1.0f);
        }
    }
}
