#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "BotsFixture.h"
#include "bots/AIDetectSystem.h"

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

// Three frozen bots side by side: `a` (5 pieces laid out behind its head, to the south), `b` (one
// piece) beside a's body and `c` (a bare head) to the west of it. Each sensor reaches every body of
// the three; a teammate's body, like a bot's own, is not counted.
TEST(BotBehaviour, ASensorCountsOtherSidesPiecesOnlyAboutFiveTimesASecond) {
    struct Case {
        const char* name;
        const char* teams[3];  // of a, b, c
        int a, b, c;           // pieces each sensor counts per pass
    };
    const Case cases[] = {
        {"no teams", {"", "", ""}, 1, 5, 6},
        {"all teammates", {"A", "A", "A"}, 0, 0, 0},
        {"c on the other side", {"A", "A", "B"}, 0, 0, 6},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        BotArena fresh;
        auto a = fresh.StillBot(100, {100, 0, 100}, "a", k.teams[0]);
        auto b = fresh.StillBot(19, {100, 0, 92}, "b", k.teams[1]);
        auto c = fresh.StillBot(10, {92, 0, 94}, "c", k.teams[2]);
        ASSERT_EQ(fresh.world.Get<SnakeHeadPartsData>(a->snakeHead).snakeParts, 5);
        ASSERT_EQ(fresh.world.Get<SnakeHeadPartsData>(b->snakeHead).snakeParts, 1);
        ASSERT_EQ(fresh.world.Get<SnakeHeadPartsData>(c->snakeHead).snakeParts, 0);
        const std::shared_ptr<ECSSnake> bots[] = {a, b, c};
        for (const auto& bot : bots) {
            fresh.Target(*bot).foodTarget = {30, 0, 40};
        }
        fresh.Seconds(2);
        // A pass every 0.2 s of frame time is one every 6 or 7 frames at 30 a second: 8 to 11
        // passes in 2 s for each sensor, whatever frame of the period it senses on.
        const int perPass[] = {k.a, k.b, k.c};
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(bots[i]->snakeName);
            const AIData& ai = fresh.AI(*bots[i]);
            if (perPass[i] == 0) {
                // Nothing sensed: no count, no order, the target as it was.
                EXPECT_EQ(ai.counter, 0);
                EXPECT_FALSE(ai.isEscape || ai.isChase);
                EXPECT_TRUE(ai.enemyEntity.IsNull());
                EXPECT_FALSE(fresh.Target(*bots[i]).isAIMoveDirection);
                EXPECT_EQ(fresh.Target(*bots[i]).foodTarget, (float3{30, 0, 40}));
                continue;
            }
            EXPECT_EQ(ai.counter % perPass[i], 0);
            EXPECT_GE(ai.counter / perPass[i], 8);
            EXPECT_LE(ai.counter / perPass[i], 11);
        }
    }
}

TEST(BotBehaviour, AFleeOrderTurnsIntoADirectionAwayFromThePiece) {
    BotArena fresh;
    auto bot = fresh.StillBot(100, {100, 0, 100});
    auto other = fresh.StillBot(19, {300, 0, -200});
    fresh.Frames(1);
    AIData& ai = fresh.AI(*bot);
    ai.isEscape = true;
    ai.enemyEntity = fresh.world.Get<SnakeLastPartData>(other->snakeHead).lastPiece;
    ai.entityToChase = fresh.Orb({110, 0, 90});
    SnakeHeadTargetData& target = fresh.Target(*bot);
    target.foodTarget = {50, 0, 60};
    target.isReachedPosition = true;
    fresh.Frames(1);
    const SnakeHeadTargetData& after = fresh.Target(*bot);
    // Away from the piece, which lies where the other's body was laid out behind its head.
    const float3 piece = fresh.Position(fresh.world.Get<SnakeLastPartData>(other->snakeHead).lastPiece);
    EXPECT_EQ(after.moveDirection, (float3{100, 0, 100} - piece));
    EXPECT_TRUE(after.isAIMoveDirection);
    EXPECT_EQ(after.foodTarget, float3{});
    EXPECT_FALSE(after.isReachedPosition);
    const AIData& done = fresh.AI(*bot);
    EXPECT_FALSE(done.isEscape || done.isChase);
    EXPECT_TRUE(done.enemyEntity.IsNull());
    EXPECT_TRUE(done.entityToChase.IsNull());
}

// The distance from `p` to the segment from `a` to `b`, on the x-z plane.
float DistanceToSegment(float3 p, float3 a, float3 b) {
    const float3 ab{b.x - a.x, 0, b.z - a.z}, ap{p.x - a.x, 0, p.z - a.z};
    const float t = std::clamp(engine::Dot(ap, ab) / engine::LengthSq(ab), 0.0f, 1.0f);
    return engine::Length(ap - ab * t);
}

// The prey is the player, running straight north (+z) with its body unrolled behind it; the
// chaser is a frozen bot that has just been ordered to chase it over its tail piece.
TEST(BotBehaviour, AChaseAimsAheadOfThePreysHeadAndNeverAtItsBody) {
    struct Case {
        const char* name;
        float3 chaser;    // from the prey's head
        bool cutsOff;     // else the chaser turns away from the piece
    };
    const Case cases[] = {
        {"ahead to the east", {25, 0, 30}, true},
        {"ahead to the west", {-20, 0, 15}, true},
        {"level with the head", {15, 0, 0}, false},
        {"beside the body", {8, 0, -30}, false},
        {"just behind the body's end", {0, 0, -120}, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        BotArena fresh;
        auto prey = fresh.Player(2000, {0, 0, -150});
        fresh.Seconds(3);
        const engine::Entity preyHead = prey->snakeHead;
        const float3 h0 = fresh.Position(preyHead);
        auto chaser = fresh.StillBot(10, h0 + k.chaser);
        fresh.Frames(1);

        const engine::Entity piece = fresh.world.Get<SnakeLastPartData>(preyHead).lastPiece;
        ASSERT_TRUE(fresh.world.Has<PieceData>(piece));
        AIData& ai = fresh.AI(*chaser);
        ai.isChase = true;
        ai.enemyEntity = piece;
        // Not the chaser's frame to perceive, so the order stands as given.
        auto& perception = *fresh.game.systems.Get<SnakeAICollisionSystem>();
        perception.periodTime = std::fmod(SnakeAICollisionSystem::Phase(ai.snakeId) + 0.1f, SnakeAICollisionSystem::kInterval);
        fresh.Frames(1);

        // The places the decision read: the chaser is frozen, the prey had moved before it.
        const float3 c = fresh.Position(chaser->snakeHead);
        const float3 h = fresh.Position(preyHead);
        const float3 e = fresh.Position(piece);
        const SnakeHeadTargetData& target = fresh.Target(*chaser);
        ASSERT_TRUE(target.isAIMoveDirection);
        EXPECT_FALSE(fresh.AI(*chaser).isChase);
        const float3 d = target.moveDirection;
        if (!k.cutsOff) {
            EXPECT_EQ(d, (float3{c.x - e.x, 0, c.z - e.z}));
            continue;
        }
        // The point aimed at, c + d, is on the prey's way ahead of its head, and the chaser gets
        // there sooner than the prey.
        const float3 aim = c + d;
        EXPECT_NEAR(aim.x, h.x, 0.5f);
        EXPECT_GT(aim.z, h.z + 1);
        EXPECT_LE(engine::Length(d), (aim.z - h.z) - AIDetectSystem::kChaseLead + 0.5f);
        // Its way there keeps clear of every piece of the prey.
        const SnakeTrail& body = fresh.world.GetBuffer<SnakePartBuffer>(preyHead);
        ASSERT_GT(body.size(), 10u);
        for (std::size_t i = 1; i < body.size(); ++i)
            EXPECT_GT(DistanceToSegment(body[i].savedPosition, c, aim), AIDetectSystem::kChaseClearance) << "piece " << i;
    }
}

// The chase point alone, for a prey heading along +z from the origin.
TEST(BotOrders, TheChasePointIsOnThePreysWayWhereTheChaserGetsFirst) {
    struct Case {
        const char* name;
        float3 chaser;
        std::vector<float3> body;
        bool found;
    };
    const Case cases[] = {
        {"straight ahead", {0, 0, 20}, {}, true},
        {"ahead to one side", {30, 0, 10}, {}, true},
        {"not far enough ahead", {30, 0, 5}, {}, false},
        {"behind", {10, 0, -10}, {}, false},
        // The way from (30, 10) runs to (0, 120.5).
        {"the body across the way", {30, 0, 10}, {{20, 0, 50}, {15, 0, 65}, {10, 0, 80}}, false},
        {"the body beside the way", {30, 0, 10}, {{24, 0, 50}, {21, 0, 65}, {16, 0, 80}}, true},
        {"the body behind the head", {30, 0, 10}, {{0, 0, -2}, {0, 0, -4}, {2, 0, -6}}, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        std::vector<SnakePartBuffer> body;
        for (const float3 p : k.body) body.push_back({p});
        const auto point = AIDetectSystem::ChasePoint(k.chaser, {}, {0, 0, 1}, body, 3);
        ASSERT_EQ(point.has_value(), k.found);
        if (!point) continue;
        EXPECT_FLOAT_EQ(point->x, 0);
        EXPECT_GT(point->z, 0);
        EXPECT_NEAR(engine::Distance(*point, k.chaser), point->z - AIDetectSystem::kChaseLead, 1e-3f);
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

namespace {

// Over one period of six frames at 30 a second, every slot perceives exactly once, and the bots
// of the first slots (those an arena fills first) are shared out among the frames.
TEST(BotOrders, EveryBotPerceivesOnceAPeriodOnItsOwnFrame) {
    const float frame = 1.0f / 30;
    for (const int used : {6, 12, 30, 40}) {
        SCOPED_TRACE(testing::Message() << used << " slots in use");
        std::vector<int> times(SnakeAICollisionSystem::kSlots, 0);
        float at = 0;
        for (int f = 0; f < 6; ++f) {
            const std::uint64_t due = SnakeAICollisionSystem::SlotsDue(at, frame);
            int inFrame = 0;
            for (int slot = 0; slot < SnakeAICollisionSystem::kSlots; ++slot) {
                if (((due >> slot) & 1) == 0) continue;
                ++times[static_cast<std::size_t>(slot)];
                if (slot < used) ++inFrame;
            }
            // A sixth of them each frame, give or take one or two.
            EXPECT_GE(inFrame, used / 6 - 1) << "frame " << f;
            EXPECT_LE(inFrame, (used + 5) / 6 + 2) << "frame " << f;
            at = std::fmod(at + frame, SnakeAICollisionSystem::kInterval);
        }
        for (int slot = 0; slot < SnakeAICollisionSystem::kSlots; ++slot) EXPECT_EQ(times[static_cast<std::size_t>(slot)], 1) << "slot " << slot;
    }
    // A stall longer than the period lets everyone perceive once.
    EXPECT_EQ(SnakeAICollisionSystem::SlotsDue(0.05f, 0.3f), (std::uint64_t{1} << SnakeAICollisionSystem::kSlots) - 1);
}

// Two sensors that sense the same pieces count them on different frames of the period.
TEST(BotBehaviour, BotsInDifferentSlotsPerceiveOnDifferentFrames) {
    BotArena fresh;
    auto a = fresh.StillBot(10, {100, 0, 100}, "a");
    auto b = fresh.StillBot(10, {100, 0, 102}, "b");
    auto prey = fresh.StillBot(19, {100, 0, 95}, "prey");
    ASSERT_NE(SnakeAICollisionSystem::Phase(a->snakeId), SnakeAICollisionSystem::Phase(b->snakeId));
    fresh.Frames(7);  // one period and a frame: the counts of a first pass
    bool apart = false;
    for (int f = 0; f < 12; ++f) {
        const int ca = fresh.AI(*a).counter, cb = fresh.AI(*b).counter;
        fresh.Frames(1);
        const bool aCounted = fresh.AI(*a).counter != ca, bCounted = fresh.AI(*b).counter != cb;
        if (aCounted != bCounted) apart = true;
        EXPECT_FALSE(aCounted && bCounted) << "frame " << f;
    }
    EXPECT_TRUE(apart);
    EXPECT_GE(fresh.AI(*a).counter, 2);
    EXPECT_GE(fresh.AI(*b).counter, 2);
}

} // namespace
