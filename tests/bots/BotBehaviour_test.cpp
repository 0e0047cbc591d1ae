#include <gtest/gtest.h>

#include <cmath>

#include "BotsFixture.h"

using engine::float3;

namespace {

// The orders each piece contact gives, over a run of contacts, for the three kinds of sensor.
TEST(BotOrders, ThePieceContactCounterPacesFleeingAndChasing) {
    struct Kind {
        const char* name;
        bool baby, duel;
        // The orders contact number c (1..100) gives.
        bool (*flees)(int c);
        bool (*chases)(int c);
    };
    const Kind kinds[] = {
        {"ordinary bot", false, false, [](int c) { return c % 4 == 0; }, [](int c) { return c % 8 == 6; }},
        {"duel bot", false, true, [](int c) { return c % 2 == 0; }, [](int) { return false; }},
        {"baby", true, false, [](int) { return true; }, [](int) { return false; }},
        {"baby in a duel", true, true, [](int c) { return c % 2 == 0; }, [](int) { return false; }},
    };
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        AIData ai;
        ai.isBabySnake = kind.baby;
        ai.isDuelMode = kind.duel;
        for (int c = 1; c <= 102; ++c) {
            ai.isEscape = ai.isChase = false;
            SnakeAICollisionSystem::CountPieceContact(ai);
            // The 101st contact sets the counter back to 0, so the 102nd counts as the first again.
            const int counted = c <= 101 ? c : c - 101;
            EXPECT_EQ(ai.isEscape, kind.flees(counted)) << "contact " << c;
            EXPECT_EQ(ai.isChase, kind.chases(counted)) << "contact " << c;
            EXPECT_EQ(ai.counter, c <= 100 ? c : c - 101) << "contact " << c;
        }
    }
}

TEST(BotOrders, AContactThatGivesNoOrderKeepsTheWaitingOne) {
    AIData ai;
    ai.counter = 6;  // the next contact is the 7th: no order of its own
    ai.isChase = true;
    SnakeAICollisionSystem::CountPieceContact(ai);
    EXPECT_TRUE(ai.isChase);
    EXPECT_FALSE(ai.isEscape);
    EXPECT_EQ(ai.counter, 7);
}

class BotBehaviourTest : public BotsTest {};

// Three frozen bots side by side: `a` (5 pieces coiled under its head), `b` (one piece) 8 to the
// north and `c` (a bare head) 8 to the west. Each sensor reaches every body of the three.
TEST(BotBehaviour, ASensorCountsForeignPiecesOnlyAboutFiveTimesASecond) {
    for (const char* team : {"", "A"}) {
        SCOPED_TRACE(*team ? "teammates" : "no teams");
        BotArena fresh;
        auto a = fresh.StillBot(100, {100, 0, 100}, "a", team);
        auto b = fresh.StillBot(19, {100, 0, 108}, "b", team);
        auto c = fresh.StillBot(10, {92, 0, 100}, "c", team);
        ASSERT_EQ(fresh.world.Get<SnakeHeadPartsData>(a->snakeHead).snakeParts, 5);
        ASSERT_EQ(fresh.world.Get<SnakeHeadPartsData>(b->snakeHead).snakeParts, 1);
        ASSERT_EQ(fresh.world.Get<SnakeHeadPartsData>(c->snakeHead).snakeParts, 0);
        fresh.Seconds(2);
        // `a` senses b's one piece per pass (not its own five, not c's head or sensor). A pass
        // every 0.2 s of frame time is one every 6 or 7 frames at 30 a second.
        const int passes = fresh.AI(*a).counter;
        EXPECT_GE(passes, 8);
        EXPECT_LE(passes, 11);
        EXPECT_EQ(fresh.AI(*b).counter, 5 * passes);
        EXPECT_EQ(fresh.AI(*c).counter, 6 * passes);
    }
}

TEST(BotBehaviour, AFleeOrChaseOrderTurnsIntoADirectionFromOrToThePiece) {
    for (const bool chase : {false, true}) {
        SCOPED_TRACE(chase ? "chase" : "flee");
        BotArena fresh;
        auto bot = fresh.StillBot(100, {100, 0, 100});
        auto other = fresh.StillBot(19, {300, 0, -200});
        fresh.Frames(1);
        AIData& ai = fresh.AI(*bot);
        ai.isEscape = !chase;
        ai.isChase = chase;
        ai.enemyEntity = fresh.world.Get<SnakeLastPartData>(other->snakeHead).lastPiece;
        ai.entityToChase = fresh.Orb({110, 0, 90});
        SnakeHeadTargetData& target = fresh.Target(*bot);
        target.foodTarget = {50, 0, 60};
        target.isReachedPosition = true;
        fresh.Frames(1);
        const SnakeHeadTargetData& after = fresh.Target(*bot);
        const float3 expected = chase ? float3{200, 0, -300} : float3{-200, 0, 300};
        EXPECT_EQ(after.moveDirection, expected);
        EXPECT_TRUE(after.isAIMoveDirection);
        EXPECT_EQ(after.foodTarget, float3{});
        EXPECT_FALSE(after.isReachedPosition);
        const AIData& done = fresh.AI(*bot);
        EXPECT_FALSE(done.isEscape || done.isChase);
        EXPECT_TRUE(done.enemyEntity.IsNull());
        EXPECT_TRUE(done.entityToChase.IsNull());
    }
}

TEST_F(BotBehaviourTest, AChaseAfterAVanishedPieceDropsTheOrderAndTheBotHeadsForTheCentre) {
    auto bot = Bot(100, {200, 0, 0});
    auto other = StillBot(19, {-300, 0, 0});
    Frames(1);
    const engine::Entity piece = world.Get<SnakeLastPartData>(other->snakeHead).lastPiece;
    Target(*bot).moveDirection = {0, 0, 1};
    Target(*bot).isAIMoveDirection = true;
    AI(*bot).isChase = true;
    AI(*bot).enemyEntity = piece;
    world.Destroy(piece);
    Frames(1);
    EXPECT_FALSE(Target(*bot).isAIMoveDirection);
    EXPECT_EQ(Target(*bot).moveDirection, (float3{0, 0, 1}));
    EXPECT_EQ(Target(*bot).foodTarget, float3{});
    EXPECT_FALSE(AI(*bot).isChase);

    const float before = engine::Length(Position(bot->snakeHead));
    Seconds(2);
    EXPECT_LT(engine::Length(Position(bot->snakeHead)), before - 20) << "the bot should run for the centre";
}

TEST_F(BotBehaviourTest, AReadyBotTakesTheFirstOrbItSensesAsItsTarget) {
    auto bot = StillBot(100, {100, 0, 100});
    // Beyond the food detector's reach, so nobody pulls it in.
    const engine::Entity orb = Orb({110, 0, 100});
    ASSERT_TRUE(AI(*bot).isReachedFood);
    Seconds(0.5);
    EXPECT_EQ(Target(*bot).foodTarget, (float3{110, 0, 100}));
    EXPECT_FALSE(Target(*bot).isReachedPosition);
    EXPECT_FALSE(Target(*bot).isAIMoveDirection);
    EXPECT_FALSE(AI(*bot).isReachedFood);
    EXPECT_TRUE(AI(*bot).entityToChase.IsNull());
    EXPECT_TRUE(world.IsAlive(orb));
}

TEST_F(BotBehaviourTest, AnOrbEatenBeforeTheDecisionLeavesTheBotReadyOnItsOldHeading) {
    auto bot = StillBot(100, {100, 0, 100});
    Frames(1);
    const engine::Entity orb = Orb({-200, 0, -200});
    SnakeHeadTargetData& target = Target(*bot);
    target.moveDirection = {1, 0, 0};
    target.isAIMoveDirection = true;
    target.foodTarget = {};
    AI(*bot).entityToChase = orb;
    AI(*bot).isReachedFood = false;
    world.Destroy(orb);
    Frames(1);
    EXPECT_TRUE(AI(*bot).isReachedFood);
    EXPECT_EQ(Target(*bot).moveDirection, (float3{1, 0, 0}));
    EXPECT_TRUE(Target(*bot).isAIMoveDirection);
}

TEST(BotBehaviour, ATargetOnAnAxisLineCountsAsNoTarget) {
    struct Case {
        float3 target;
        bool ready;
    };
    for (const Case c : {Case{{0, 0, 50}, true}, Case{{-30, 0, 0}, true}, Case{{-30, 0, 50}, false}}) {
        SCOPED_TRACE(testing::Message() << c.target.x << ", " << c.target.z);
        BotArena fresh;
        auto bot = fresh.StillBot(100, {100, 0, 100});
        fresh.Frames(1);
        fresh.Target(*bot).foodTarget = c.target;
        fresh.AI(*bot).isReachedFood = false;
        fresh.Frames(1);
        EXPECT_EQ(fresh.AI(*bot).isReachedFood, c.ready);
        // A ready bot takes the next orb it senses; a busy one keeps its point.
        fresh.Orb({110, 0, 100});
        fresh.Seconds(0.5);
        EXPECT_EQ(fresh.Target(*bot).foodTarget, (c.ready ? float3{110, 0, 100} : c.target));
    }
}

TEST_F(BotBehaviourTest, ABotBeyondTheArenaEdgeTurnsBackToTheCentre) {
    auto bot = Bot(100, {335, 0, 0});
    Frames(1);
    // Steering for a point outside the arena.
    Target(*bot).foodTarget = {600, 0, 10};
    double farthest = 0;
    for (int i = 0; i < 120; ++i) {
        Frames(1);
        farthest = std::max(farthest, static_cast<double>(engine::Length(Position(bot->snakeHead))));
    }
    EXPECT_LT(farthest, 380);
    EXPECT_LT(engine::Length(Position(bot->snakeHead)), 340);
}

} // namespace
