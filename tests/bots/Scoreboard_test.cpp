#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BotsFixture.h"
#include "customisation/SkinManager.h"
#include "core/PrefKeys.h"
#include "progress/PlayerStatsManager.h"

using engine::float3;

namespace {

// "b3" and the like. (Built by appending: GCC 12 warns falsely about a literal plus a short string.)
std::string Named(char prefix, int i) {
    std::string name(1, prefix);
    name += std::to_string(i);
    return name;
}

class ScoreboardTest : public BotsTest {
protected:
    // A frozen bot somewhere along a row, so bots never touch.
    std::shared_ptr<ECSSnake> Ranked(int points, std::string name, std::string team = "") {
        const float x = -300 + 40 * static_cast<float>(placed_++);
        return StillBot(points, {x, 0, 200}, std::move(name), std::move(team));
    }
    [[nodiscard]] std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const ui::Text& t : population.nameText) names.push_back(t.text);
        return names;
    }
    [[nodiscard]] bool WearsCrown(const ECSSnake& s) {
        const auto& link = world.Get<SnakeCrownData>(s.snakeHead);
        return world.Get<RenderMaterial>(link.crownEntity).material == spawner.crown->id;
    }
    // Long enough for a board refresh (every 10 fixed steps).
    void Refresh() { Seconds(0.25); }

    int placed_ = 0;
};

TEST_F(ScoreboardTest, TheBoardRanksByPointsAndHoldsWithFiveSnakesOrFewer) {
    std::vector<std::shared_ptr<ECSSnake>> bots;
    for (int i = 0; i < 5; ++i) bots.push_back(Ranked(200 + 100 * i, Named('b', i)));
    Refresh();
    EXPECT_EQ(Names()[0], "-") << "five snakes: the board waits";
    EXPECT_EQ(population.lastTopperName, "none");

    bots.push_back(Ranked(150, "b5"));
    Refresh();
    const std::vector<std::string> expected = {"b4", "b3", "b2", "b1", "b0", "b5", "-", "-", "-", "-"};
    EXPECT_EQ(Names(), expected);
    EXPECT_EQ(population.scoreText[0].text, "600");
    EXPECT_EQ(population.scoreText[6].text, "-");
    EXPECT_EQ(population.lastTopperName, "b4");
    EXPECT_TRUE(WearsCrown(*bots[4]));

    // Back to five: the leader dies, but the board and the crown stay as they were.
    spawner.DestroySnake(*bots[4]);
    bots[3]->points = 5000;
    Seconds(1);
    EXPECT_EQ(Names(), expected);
    EXPECT_EQ(population.lastTopperName, "b4");
    EXPECT_FALSE(WearsCrown(*bots[3]));

    // A sixth snake lives: the board moves on and the crown with it.
    Ranked(100, "b6");
    Refresh();
    EXPECT_EQ(Names()[0], "b3");
    EXPECT_EQ(population.lastTopperName, "b3");
    EXPECT_TRUE(WearsCrown(*bots[3]));
}

TEST_F(ScoreboardTest, TwoSnakesOfOneNameRankOnceByTheFirstWhichAloneWearsTheCrown) {
    auto first = Ranked(900, "twin");
    auto second = Ranked(100, "twin");
    std::vector<std::shared_ptr<ECSSnake>> others;
    for (int i = 0; i < 4; ++i) others.push_back(Ranked(300 + i, Named('o', i)));
    Refresh();
    ASSERT_EQ(population.Ranking().size(), 5u);
    EXPECT_EQ(population.Ranking()[0], (ScoreEntry{"twin", 900, false}));
    EXPECT_TRUE(WearsCrown(*first));
    EXPECT_FALSE(WearsCrown(*second)) << "the crown is the leader's, not its name's";

    // The first in table order counts, even when a later namesake is longer.
    first->points = 50;
    second->points = 5000;
    Refresh();
    EXPECT_EQ(population.Ranking().back(), (ScoreEntry{"twin", 50, false}));
    EXPECT_EQ(population.lastTopperName, "o3");
    EXPECT_FALSE(WearsCrown(*first));
    EXPECT_FALSE(WearsCrown(*second));
}

TEST_F(ScoreboardTest, TheCrownPassesToANewLeaderThatBearsTheLastWearersName) {
    auto wearer = Ranked(5000, "viper");
    std::vector<std::shared_ptr<ECSSnake>> others;
    for (int i = 0; i < 6; ++i) others.push_back(Ranked(300 + i, Named('o', i)));
    Refresh();
    ASSERT_TRUE(WearsCrown(*wearer));

    // The wearer dies; in the same refresh a newcomer of its name leads.
    spawner.DestroySnake(*wearer);
    auto namesake = Ranked(6000, "viper");
    Refresh();
    EXPECT_EQ(population.lastTopperName, "viper");
    EXPECT_TRUE(WearsCrown(*namesake));

    // And it leaves with the lead, to a snake of another name or back to one of the same.
    namesake->points = 100;
    others[2]->points = 7000;
    Refresh();
    EXPECT_FALSE(WearsCrown(*namesake));
    EXPECT_TRUE(WearsCrown(*others[2]));
    namesake->points = 8000;
    Refresh();
    EXPECT_TRUE(WearsCrown(*namesake));
    EXPECT_FALSE(WearsCrown(*others[2]));
}

TEST_F(ScoreboardTest, ThePlayerIsRankedLikeAnyBotUnderTheNameOfItsSetting) {
    game.prefs.Set(kPlayerName, "Quill");
    for (int i = 0; i < 6; ++i) Ranked(150 + 100 * i, Named('b', i));  // 150 ... 650
    gm.AddPlayer();  // 200 points
    Refresh();
    const int rank = population.PlayerRank();
    ASSERT_GT(rank, 0);
    const ScoreEntry& entry = population.Ranking()[static_cast<std::size_t>(rank - 1)];
    EXPECT_EQ(entry.name, "Quill");
    EXPECT_TRUE(entry.isPlayer);
    EXPECT_EQ(rank, 6) << "after the bots of 650 down to 250";
    EXPECT_EQ(population.LastPlayerRank(), rank);

    // Once the player is gone the board drops it, but the last place it held is remembered.
    spawner.DestroySnake(*spawner.playerSnake);
    Seconds(1);
    EXPECT_EQ(population.PlayerRank(), 0);
    EXPECT_EQ(population.LastPlayerRank(), rank);
}

TEST_F(ScoreboardTest, TheDuelBoardShowsDashesInItsSpareRowsAndNeverHolds) {
    gm.gameMode = GameMode::DuelMode;
    Ranked(300, "left");
    Ranked(500, "right");
    Refresh();
    EXPECT_EQ(population.nameTextDuel[0].text, "right");
    EXPECT_EQ(population.scoreTextDuel[0].text, "500");
    EXPECT_EQ(population.nameTextDuel[1].text, "left");
    for (std::size_t j = 2; j < population.nameTextDuel.size(); ++j) {
        EXPECT_EQ(population.nameTextDuel[j].text, "-");
        EXPECT_EQ(population.scoreTextDuel[j].text, "-");
    }
    EXPECT_EQ(Names()[0], "-") << "the classic board is left alone";
    EXPECT_EQ(population.lastTopperName, "right");
}

TEST(Scoreboard, TeamTotalsCountADeadMemberUntilItHasDissolved) {
    for (const TeamMode mode : {TeamMode::_2x2, TeamMode::_3x3}) {
        SCOPED_TRACE(mode == TeamMode::_2x2 ? "2x2" : "3x3");
        BotArena arena;
        arena.gm.gameMode = GameMode::TeamMode;
        arena.gm.teamMode = mode;
        std::vector<std::shared_ptr<ECSSnake>> a;
        for (int i = 0; i < 4; ++i) a.push_back(arena.StillBot(1000 + i, {-300 + 40.0f * i, 0, 0}, "a", "A"));
        for (int i = 0; i < 3; ++i) arena.StillBot(500, {-300 + 40.0f * i, 0, 100}, "b", "B");
        arena.StillBot(700, {-300, 0, -100}, "c", "C");
        arena.Seconds(0.25);
        Population& p = arena.population;
        EXPECT_EQ(p.teamsScore[0].text, "4006");
        EXPECT_EQ(p.teamsScore[1].text, "1500");
        EXPECT_EQ(p.teamsScore[2].text, mode == TeamMode::_3x3 ? "700" : "");
        EXPECT_EQ(p.teamsScoreObj[2].active, mode == TeamMode::_3x3);
        const auto& teams = SkinManager::_instance->teamBasedColorTemplate;
        EXPECT_EQ(p.teamsScore[1].color, teams[1]->colors[0]);
        EXPECT_EQ(p.teamsLabels[0].color, teams[0]->colors[0]);
        EXPECT_EQ(p.lastTopperName, "none") << "no crown in a team match";

        // Killed: still counted until it has dissolved, which takes the next frame.
        arena.spawner.DestroySnake(*a[3]);
        EXPECT_EQ(p.GetTotalTeamScore("A"), 4006);
        arena.Frames(1);
        ASSERT_FALSE(arena.spawner.snakes[static_cast<std::size_t>(a[3]->snakeId)]);
        EXPECT_EQ(p.GetTotalTeamScore("A"), 3003);
    }
}

TEST_F(ScoreboardTest, TimeWearingTheCrownIsThePlayersTopTime) {
    for (int i = 0; i < 5; ++i) Ranked(150 + i, Named('b', i));
    gm.AddPlayer();
    spawner.PauseSnake(*spawner.playerSnake);
    Refresh();
    ASSERT_EQ(population.lastTopperName, "You");
    ASSERT_TRUE(WearsCrown(*spawner.playerSnake));
    EXPECT_TRUE(gm._isTopOneTrackingEnabled);
    Seconds(2);

    // Overtaken: the crown goes and the timing stops.
    spawner.snakes[0]->points = 9000;
    Refresh();
    EXPECT_FALSE(WearsCrown(*spawner.playerSnake));
    EXPECT_FALSE(gm._isTopOneTrackingEnabled);
    const double seconds = static_cast<double>(gm.TopOneTimeTicks) / kTicksPerSecond;
    EXPECT_NEAR(seconds, 2.25, 0.2);

    // The records take it when the match's statistics are written.
    gm.HandleStats();
    PlayerStatsManager stats(game.prefs);
    EXPECT_NEAR(static_cast<double>(stats.LoadLastTopOneTime()) / kTicksPerSecond, seconds, 1e-6);
    EXPECT_NEAR(static_cast<double>(stats.LoadBestTopOneTime()) / kTicksPerSecond, seconds, 1e-6);
}

TEST_F(ScoreboardTest, ACrownWornInADuelIsNotTimedForTheRecords) {
    gm.gameMode = GameMode::DuelMode;
    Ranked(150, "rival");
    const auto player = Player(5000, {0, 0, -20});
    spawner.PauseSnake(*player);
    gm.isPlayerActive = true;
    Refresh();
    EXPECT_TRUE(WearsCrown(*player));
    EXPECT_FALSE(gm._isTopOneTrackingEnabled);
}

} // namespace
