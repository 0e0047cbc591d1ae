/*
 * Plays matches into PlayerStatsManager through its save calls and checks what ends up in the
 * prefs, in the load calls and on the stats panel. Each save sets the last value and raises the
 * best one only when it is beaten. Times travel as 64-bit tick counts and become text only on the
 * panel, through FormatStatsTime.
 */
#include "progress/PlayerStatsManager.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "game/Game.h"
#include "core/PrefKeys.h"
#include "progress/PlayerStatsPanel.h"

namespace {

// One tick is 100 nanoseconds, so 95 seconds are 950,000,000 ticks.
constexpr std::int64_t kSecond = 10'000'000;

struct StatsTest : testing::Test {
    // The game must stay the first member: the two references below are looked up in its scene.
    Game game{GameOptions{}};
    PlayerStatsManager& stats = *game.scene.Find<PlayerStatsManager>();
    PlayerStatsPanel& panel = *game.scene.Find<PlayerStatsPanel>();

    void Match(int score, int kills, std::int64_t survival, std::int64_t top) {
        stats.SaveScore(score);
        stats.SaveKills(kills);
        stats.SaveSurvivalTime(survival);
        stats.SaveTopOneTime(top);
    }
};

TEST_F(StatsTest, AFreshStoreReadsZeroEverywhere) {
    EXPECT_EQ(stats.LoadBestScore(), 0);
    EXPECT_EQ(stats.LoadBestKills(), 0);
    EXPECT_EQ(stats.LoadBestSurvivalTime(), 0);
    EXPECT_EQ(stats.LoadBestTopOneTime(), 0);
    EXPECT_EQ(stats.LoadLastScore(), 0);
    EXPECT_EQ(stats.LoadLastKills(), 0);
    EXPECT_EQ(stats.LoadLastSurvivalTime(), 0);
    EXPECT_EQ(stats.LoadLastTopOneTime(), 0);
}

TEST_F(StatsTest, TheFirstMatchBecomesBothLastAndBestAndThePanelShowsIt) {
    Match(120, 2, 95 * kSecond, 7 * kSecond);

    EXPECT_EQ(game.prefs.Get(kLastScore), 120);
    EXPECT_EQ(game.prefs.Get(kBestScore), 120);
    EXPECT_EQ(game.prefs.GetInt("KEY_BEST_KILS"), 2);  // spelled with one L on the player's disk
    // Times are stored as the decimal text of their ticks; a signed 32-bit number would overflow
    // after 214 seconds.
    EXPECT_EQ(game.prefs.Get(kLastSurvivalTime), "950000000");
    EXPECT_EQ(game.prefs.Get(kBestSurvivalTime), "950000000");
    EXPECT_EQ(game.prefs.Get(kLastTop), "70000000");
    EXPECT_EQ(game.prefs.Get(kBestTop), "70000000");

    panel.SetActive(true);
    EXPECT_EQ(panel._bestScore.text, "120");
    EXPECT_EQ(panel._lastKills.text, "2");
    EXPECT_EQ(panel._bestTime.text, "00:01:35");
    EXPECT_EQ(panel._lastTime.text, "00:01:35");
    EXPECT_EQ(panel._bestTopOne.text, "00:00:07");
}

// The weaker match replaces every last value, even with a top time of zero. The third match beats
// each best by the smallest step used here, one point, one kill or one second.
TEST_F(StatsTest, AWeakerMatchChangesOnlyTheLastValues) {
    Match(300, 5, 200 * kSecond, 60 * kSecond);
    Match(120, 1, 30 * kSecond, 0);

    EXPECT_EQ(stats.LoadLastScore(), 120);
    EXPECT_EQ(stats.LoadLastKills(), 1);
    EXPECT_EQ(stats.LoadLastSurvivalTime(), 30 * kSecond);
    EXPECT_EQ(stats.LoadLastTopOneTime(), 0);
    EXPECT_EQ(stats.LoadBestScore(), 300);
    EXPECT_EQ(stats.LoadBestKills(), 5);
    EXPECT_EQ(stats.LoadBestSurvivalTime(), 200 * kSecond);
    EXPECT_EQ(stats.LoadBestTopOneTime(), 60 * kSecond);

    Match(301, 6, 201 * kSecond, 61 * kSecond);
    EXPECT_EQ(stats.LoadBestScore(), 301);
    EXPECT_EQ(stats.LoadBestKills(), 6);
    EXPECT_EQ(stats.LoadBestSurvivalTime(), 201 * kSecond);
    EXPECT_EQ(stats.LoadBestTopOneTime(), 61 * kSecond);
}

// The texts are filled in when the panel is activated, so it is hidden and shown again to pick up
// the new match.
TEST_F(StatsTest, ThePanelRefillsEachTimeItIsShown) {
    panel.SetActive(true);
    EXPECT_EQ(panel._lastScore.text, "0");
    EXPECT_EQ(panel._lastTime.text, "00:00:00");
    panel.SetActive(false);
    Match(512, 0, 61 * kSecond, 0);
    panel.SetActive(true);
    EXPECT_EQ(panel._lastScore.text, "512");
    EXPECT_EQ(panel._lastTime.text, "00:01:01");
}

// Parts of a second are cut off, not rounded, and whole days are dropped: 25 hours and 61 seconds
// is 25:01:01, shown as 01:01:01.
TEST(StatsTimeTest, TimesShowHoursMinutesAndSecondsWithTheHoursWrappingAtADay) {
    struct Case {
        std::int64_t ticks;
        const char* text;
    };
    const Case cases[] = {
        {0, "00:00:00"},
        {kSecond - 1, "00:00:00"},
        {95 * kSecond, "00:01:35"},
        {(3600 * 23 + 59 * 60 + 59) * kSecond, "23:59:59"},
        {(3600 * 25 + 61) * kSecond, "01:01:01"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatStatsTime(c.ticks), c.text) << c.ticks;
}

} // namespace
