/*
 * Checks which contacts kill: the tests place motionless snakes apart, run a frame, move a head
 * onto a body with PutHead and run another frame to let the contact count. PutHead leaves the body
 * behind, so a moved head touches the other snake while its own pieces stay out of reach. Results
 * are read from isDestroyed on the snake record, which outlives the head entity.
 */
#include <gtest/gtest.h>

#include <vector>

#include "CollisionFixture.h"
#include "snake/SnakeCollisionSystem.h"

namespace {

using engine::float3;

// Snakes are put off the origin: a snake asked for at (0, 0, 0) is placed by the spawner.

TEST_F(CollisionTest, AHeadDiesOnlyOnTheBodyOfAnotherSide) {
    struct Case {
        const char* name;
        const char* victimTeam;
        const char* ownerTeam;
        bool victimImmune;
        bool dies;
    };
    const Case cases[] = {
        {"a stranger's body", "", "", false, true},
        {"another team's body", "A", "B", false, true},
        {"a teammate's body", "A", "A", false, false},
        {"immune", "", "", true, false},
    };
    // The snakes of earlier cases stay in the world, so each case gets its own lane: x is -140,
    // -80, -20 and 40.
    float x = -200;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        x += 60;
        const auto owner = Snake(150, {x, 0, 0}, c.ownerTeam);
        const auto victim = Snake(150, {x, 0, 30}, c.victimTeam, c.victimImmune);
        game.Frame();
        ASSERT_FALSE(Head(*victim).isDead) << "standing on its own body kills nobody";

        // This also brings the two heads within 0.5 of each other. Heads do not kill, so a death
        // here comes from the owner's pieces, and the owner survives because the victim's pieces
        // are still at z 30.
        PutHead(*victim, {x, 0, 0.5f});
        game.Frame();
        EXPECT_EQ(victim->isDestroyed, c.dies);
        EXPECT_FALSE(owner->isDestroyed);
        EXPECT_FALSE(Head(*owner).isDead);
        // The head is read only for survivors: a snake that died is dissolved in the same frame,
        // and its head entity goes with it.
        if (!c.dies) {
            EXPECT_FALSE(Head(*victim).isDead);
        }
    }
}

TEST_F(CollisionTest, AnImmuneHeadSurvivesButItsBodyStillKills) {
    const auto immune = Snake(150, {10, 0, 0}, "", true);
    const auto other = Snake(150, {10, 0, 40});
    game.Frame();
    PutHead(*immune, {10, 0, 40.5f});  // on the other's body
    PutHead(*other, {10, 0, 0.5f});    // on the immune one's body
    game.Frame();
    EXPECT_FALSE(immune->isDestroyed);
    EXPECT_TRUE(other->isDestroyed);
}

TEST_F(CollisionTest, TheImmunityOfANewSnakeEndsAfterTwoSeconds) {
    const auto owner = Snake(150, {10, 0, 0});
    spawner.PauseSnake(*owner);  // frozen: it cannot die on the newcomer's body, but its own still kills
    // Created through the spawner directly, because the Snake helper would overwrite the immunity
    // a new snake starts with.
    auto fresh = spawner.CreateNewSnake(150, "fresh", {10, 0, 0.5f}, spawner.stockColorTemplates[0], std::nullopt,
                                        false, "", false);
    Head(*fresh).speed = 0;
    for (int i = 0; i < 30; ++i) game.Frame();
    EXPECT_FALSE(fresh->isDestroyed) << "immune for its first 2 seconds";
    // Together with the 30 frames above this allows 90, which must outlast the 2 seconds; the loop
    // stops at the death.
    for (int i = 0; i < 60 && !fresh->isDestroyed; ++i) game.Frame();
    EXPECT_TRUE(fresh->isDestroyed);
    EXPECT_FALSE(owner->isDestroyed);
}

TEST_F(CollisionTest, HeadsTouchingEachOtherKillNobody) {
    const auto a = Snake(10, {10, 0, 0});  // no pieces: only heads can touch
    const auto b = Snake(10, {10.5f, 0, 0});
    for (int i = 0; i < 5; ++i) game.Frame();
    EXPECT_FALSE(a->isDestroyed || b->isDestroyed);
}

TEST_F(CollisionTest, ThePlayerAndItsBabyNeverKillEachOther) {
    const auto player = Player({10, 0, 0});
    const auto baby = Baby({10, 0, 40});
    Head(*baby).speed = 0;
    ASSERT_EQ(Head(*baby).teamId, Head(*player).teamId);
    game.Frame();
    PutHead(*player, {10, 0, 40.5f});
    game.Frame();
    PutHead(*baby, {10, 0, 0.5f});
    PutHead(*player, {10, 0, 40.5f});
    game.Frame();
    EXPECT_FALSE(player->isDestroyed || baby->isDestroyed);
    EXPECT_FALSE(Head(*player).isDead || Head(*baby).isDead);
}

TEST_F(CollisionTest, AKillOnThePlayersBodyIsCreditedOnce) {
    std::vector<int> kills;
    // Replaces the system's kill handler, so this test sees the victim ids themselves. The list is
    // captured by reference and must outlive the last frame.
    game.systems.Get<SnakeCollisionSystem>()->onPlayerKill = [&kills](int victim) { kills.push_back(victim); };
    const auto player = Player({10, 0, 0});
    const auto bot = Snake(150, {70, 0, 0});
    const auto other = Snake(150, {10, 0, 60});
    game.Frame();

    // A bot on another bot's body: no credit.
    PutHead(*other, {70, 0, 0.5f});
    game.Frame();
    ASSERT_TRUE(other->isDestroyed);
    EXPECT_TRUE(kills.empty());

    // Several contacts with the player's body in one step: one death, one kill.
    PutHead(*bot, {10, 0, 0.2f});
    game.Frame();
    ASSERT_TRUE(bot->isDestroyed);
    EXPECT_EQ(kills, std::vector<int>{bot->snakeId});
    EXPECT_FALSE(player->isDestroyed);
}

TEST_F(CollisionTest, TheMatchControllerCountsThePlayersKills) {
    ASSERT_NE(GameManager::instance, nullptr);
    // Compared as a difference, so the counter's starting value does not matter.
    const int before = GameManager::instance->PlayerKills;
    Player({10, 0, 0});
    const auto bot = Snake(150, {70, 0, 0});
    game.Frame();
    PutHead(*bot, {10, 0, 0.5f});
    game.Frame();
    EXPECT_EQ(GameManager::instance->PlayerKills, before + 1);
}

} // namespace
