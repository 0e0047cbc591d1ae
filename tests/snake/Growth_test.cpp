/*
 * Checks how a change of points becomes a longer or shorter body and then a larger one. Points
 * change on the head first; the resize system compares them with the piece count, adds or removes
 * pieces, publishes the points to the snake record and raises scaleChanged. The scale system then
 * works from the published points and clears the flag. Most tests call these two systems directly,
 * which isolates them from movement and eating.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "SnakeFixture.h"
#include "engine/Physics.h"
#include "snake/SnakeResizeSystem.h"
#include "snake/SnakeScaleSystem.h"

using engine::float3;

namespace {

class GrowthTest : public SnakeTest {
protected:
    // Resize has to go first: it publishes the points and raises the flag that the scale step
    // consumes.
    void Resize() {
        resize_.OnUpdate(world, game.scene.time);
        scale_.OnUpdate(world, game.scene.time);
    }
    // Three different colours in a row make a piece coloured for the wrong place stand out, which
    // one colour would hide.
    std::shared_ptr<ECSSnake> ThreeColours(int points) {
        const auto colours = std::make_shared<ColorTemplate>(
            ColorTemplate{"rgb", {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}}});
        return spawner.CreateNewSnake(points, "bot", {50, 0, 50}, colours, std::nullopt, false, "", false);
    }

    SnakeResizeSystem resize_{spawner};
    SnakeScaleSystem scale_{spawner};
};

} // namespace

TEST(PieceCurve, PointsBuyEverFewerPieces) {
    struct Case {
        int points, pieces;
    };
    // The pairs sit close to the steps, such as 18 and 19 or 10099 and 10100. From 1500 to 5000
    // points a piece costs about 30 (3500 for 116 pieces), from 5000 to 10000 it costs 50 (5000
    // for 100 pieces).
    for (const Case c : {Case{0, 0}, Case{18, 0}, Case{19, 1}, Case{150, 7}, Case{160, 8}, Case{200, 10},
                         Case{645, 33}, Case{650, 34}, Case{651, 34}, Case{672, 35}, Case{675, 35}, Case{1500, 72},
                         Case{1530, 73}, Case{5000, 188}, Case{5050, 189}, Case{10000, 288}, Case{10099, 288},
                         Case{10100, 289}}) {
        EXPECT_EQ(PiecesForPoints(c.points), c.pieces) << c.points;
    }
}

TEST_F(GrowthTest, PointsWithinOnePieceChangeNothing) {
    const auto s = Bot(160);
    // 165 points still buy the 8 pieces that 160 did.
    Points(*s) = 165;
    Resize();
    EXPECT_EQ(Parts(*s), 8);
    EXPECT_EQ(s->points, 160) << "published points wait for the next change of piece count";
}

TEST_F(GrowthTest, OneBigOrbAddsSeveralPiecesAtTheOldTail) {
    const auto s = Bot(645);
    ASSERT_EQ(Parts(*s), 33);
    const engine::Entity oldTail = world.Get<SnakeLastPartData>(s->snakeHead).lastPiece;
    // A place no other piece holds, so the new pieces can be recognised by where they appear.
    Position(oldTail) = {7, 0, 9};
    // Cleared first, so that finding it set afterwards proves the resize raised it.
    s->scaleChanged = false;
    Points(*s) = 675;
    // The resize runs alone here, since the scale step would clear the flag again.
    resize_.OnUpdate(world, game.scene.time);
    EXPECT_EQ(Parts(*s), 35);
    EXPECT_EQ(world.Get<SnakeHeadPartsData>(s->snakeHead).snakeNewParts, 35);
    EXPECT_EQ(Trail(*s).size(), 36u);
    EXPECT_EQ(s->points, 675);
    EXPECT_TRUE(s->scaleChanged);
    const auto body = Body(*s);
    // Index 0 is the head, so the old tail is piece 33 and the two new ones follow at 34 and 35.
    EXPECT_EQ(body[33], oldTail);
    for (const std::size_t i : {34u, 35u}) {
        EXPECT_EQ(Position(body[i]), (float3{7, 0, 9}));
        EXPECT_EQ(world.Get<PieceData>(body[i]).teamId, Head(*s).teamId);
        const engine::Entity ball = world.Get<SnakeBallColorData>(body[i]).snakeBallEntity;
        // Each ball lies 0.001 lower than the one before: -0.035 for piece 34 and -0.036 for piece
        // 35.
        EXPECT_FLOAT_EQ(Position(ball).y, -0.001f * static_cast<float>(i + 1));
        EXPECT_EQ(world.Get<engine::Parent>(ball).value, body[i]) << "the copy's ball belongs to the copy";
    }
    EXPECT_TRUE(CheckSnakeInvariants(world, *s).empty()) << CheckSnakeInvariants(world, *s);
}

TEST_F(GrowthTest, ShrinkingAndRegrowingKeepsEachPlaceItsColour) {
    const auto s = ThreeColours(650);
    std::vector<MaterialId> before;
    for (const engine::Entity e : Body(*s)) before.push_back(BallMaterial(e));
    // Drops the body from 34 pieces to 15. The regrown pieces must take their colour from their
    // place, as copying the tail's colour would repeat it down the body.
    Points(*s) = 300;
    Resize();
    EXPECT_EQ(Parts(*s), 15);
    EXPECT_TRUE(CheckSnakeInvariants(world, *s).empty()) << CheckSnakeInvariants(world, *s);
    Points(*s) = 650;
    Resize();
    const auto body = Body(*s);
    ASSERT_EQ(body.size(), before.size());
    for (std::size_t i = 0; i < body.size(); ++i) EXPECT_EQ(BallMaterial(body[i]), before[i]) << "piece " << i;
}

TEST_F(GrowthTest, ADeadSnakeKeepsItsBody) {
    const auto s = Bot(200);
    Head(*s).isDead = true;
    Points(*s) = 2000;
    Resize();
    EXPECT_EQ(Parts(*s), 10);
    EXPECT_EQ(s->points, 200);
}

TEST_F(GrowthTest, TheScaleGrowsWithThePublishedPointsUpToTheCap) {
    struct Case {
        int points;
        float scale;
    };
    // The scale is 1 + points / 12500, capped at 10: 200 points give 1.016 and 112500 give exactly
    // 10, while 500000 would give 41.
    for (const Case c : {Case{0, 1}, Case{200, 1.016f}, Case{12500, 2}, Case{112500, 10}, Case{500000, 10}}) {
        SCOPED_TRACE(c.points);
        const auto s = Bot(200);
        ASSERT_TRUE(s);
        s->points = c.points;
        EXPECT_FLOAT_EQ(s->GetSnakeScale(), c.scale);
        // Raised by hand because no resize runs here; the published points were written directly.
        s->scaleChanged = true;
        scale_.OnUpdate(world, game.scene.time);
        EXPECT_FALSE(s->scaleChanged);
        for (const engine::Entity e : Body(*s)) {
            EXPECT_FLOAT_EQ(world.Get<PieceScaleData>(e).scaleData, c.scale);
            EXPECT_FLOAT_EQ(world.Get<engine::CircleCollider>(e).scale, c.scale) << "trigger radii grow with the body";
        }
        // The sight grows as the authored power of the scale (the square root as shipped).
        const engine::Entity sensor = Target(*s).ai;
        EXPECT_FLOAT_EQ(world.Get<engine::CircleCollider>(sensor).scale,
                        std::pow(c.scale, game.config.colliders.botSensorGrowth));
        EXPECT_LE(world.Get<engine::CircleCollider>(sensor).scale, c.scale);
        Dissolve(s);
    }
}

TEST_F(GrowthTest, ADestroyedSnakeIsNotRescaled) {
    const auto s = Bot(200);
    s->isDestroyed = true;
    s->points = 12500;
    s->scaleChanged = true;
    scale_.OnUpdate(world, game.scene.time);
    // 12500 points would give a scale of 2, so 1 shows that the step skipped this snake.
    EXPECT_FLOAT_EQ(world.Get<PieceScaleData>(s->snakeHead).scaleData, 1.0f);
}

TEST_F(GrowthTest, BodiesStaySoundWhilePointsRiseAndFallEveryFrame) {
    StartWithoutFood();
    // Placed so that no head lies on another snake's body when the first immune period ends.
    std::vector<std::shared_ptr<ECSSnake>> snakes{Player(200, {80, 0, -100}), Bot(150, {200, 0, 0}),
                                                  Bot(3000, {-200, 0, 0}), Bot(11000, {0, 0, 200})};
    // A fixed seed repeats the same rises and falls in each run.
    engine::Random random(7);
    for (int frame = 0; frame < 300; ++frame) {
        for (const auto& s : snakes) {
            Head(*s).isImmune = true;  // this test is about bodies, not kills
            int& p = Points(*s);
            p = std::clamp(p + random.Range(-60, 80), 100, 12000);
        }
        game.Frame();
        // Stops at the first broken frame, as later ones would only repeat the failure.
        if (!CheckAll("frame " + std::to_string(frame))) return;
        for (const auto& s : snakes) {
            EXPECT_EQ(Parts(*s), PiecesForPoints(Points(*s)));
            EXPECT_FLOAT_EQ(world.Get<PieceScaleData>(s->snakeHead).scaleData, s->GetSnakeScale());
        }
    }
}

TEST_F(GrowthTest, ABodyWithoutPiecesGrowsFromThePieceTemplate) {
    const auto s = Bot(10);
    ASSERT_EQ(Parts(*s), 0);
    // There is no tail to copy, so both pieces come from the template and must receive this
    // snake's own materials and lose the Prefab mark.
    Points(*s) = 40;
    Resize();
    EXPECT_EQ(Parts(*s), 2);
    EXPECT_TRUE(CheckSnakeInvariants(world, *s).empty()) << CheckSnakeInvariants(world, *s);
    for (const engine::Entity e : Body(*s)) {
        EXPECT_EQ(world.Get<RenderMaterial>(world.Get<SnakeGlowData>(e).glowEntity).material, s->sprintMat->id);
        EXPECT_FALSE(world.Has<engine::Prefab>(e));
    }
    EXPECT_EQ(BallMaterial(Body(*s)[1]), s->colorTempMats[1 % s->colorTempMats.size()]->id);
}
