/*
 * Checks the helpers reached through KavenTool:: against a live Game: the auto timer, the stored
 * high score, mask ids and random picks, first-time flags, counters and launch values. That state
 * belongs to no object, so the fixture builds a new Game for each test, and the last test pins
 * that a new Game puts the launch values back. Stored values are read through the same game's
 * prefs, which shows that a helper wrote them and did not just remember them.
 */
#include "progress/KavenTool.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "core/EventManager.h"
#include "game/Game.h"
#include "core/PrefKeys.h"

namespace {

struct KavenToolTest : testing::Test {
    Game game{GameOptions{}};
};

struct Counter : IClientEventListener {
    void OnClientEventHandler(ClientEventType, const ClientEventParam&) override { ++calls; }
    int calls = 0;
};

// The field is checked after the getter has run, so what is pinned is the value left behind by a
// read: 4000 goes in, and both the getter and the field then give 3600. A value under the cap,
// 120, comes back unchanged.
TEST_F(KavenToolTest, TheAutoTimerIsCappedAtAnHourWhenRead) {
    KavenTool::AUTOTIMER(4000);
    EXPECT_EQ(KavenTool::AUTOTIMER(), 3600);
    EXPECT_EQ(KavenTool::AutoTimer, 3600);
    KavenTool::AUTOTIMER(120);
    EXPECT_EQ(KavenTool::AUTOTIMER(), 120);
}

// Two calls leave 1200, so each adds 600 seconds to a timer that starts at zero, and each raises
// its own event. The counter lives on the stack and is registered by address, so it must be
// unregistered before the test ends.
TEST_F(KavenToolTest, SetAutoTimerAddsTenMinutesAndAnnouncesTheAutoAttack) {
    Counter counter;
    GlobalObject<EventManager>::Instance().RegisterClientEventListener(ClientEventType::StartAutoAttack, &counter);
    KavenTool::SetAutoTimer();
    KavenTool::SetAutoTimer();
    GlobalObject<EventManager>::Instance().UnRegisterClientEventListener(ClientEventType::StartAutoAttack, &counter);
    EXPECT_EQ(KavenTool::AutoTimer, 1200);
    EXPECT_EQ(counter.calls, 2);
}

// A lower score (120 after 150), an equal one and a zero all leave the stored value alone; only
// 300 raises it.
TEST_F(KavenToolTest, TheHighScoreNeverDecreases) {
    const int scores[] = {150, 120, 150, 300, 0};
    const int kept[] = {150, 150, 150, 300, 300};
    for (int i = 0; i < 5; ++i) {
        KavenTool::SetHighScore(scores[i]);
        EXPECT_EQ(game.prefs.Get(kPlayerScore), kept[i]) << "after " << scores[i];
    }
}

TEST(KavenToolStoreTest, ARisenHighScoreIsOnDiskAtOnce) {
    std::string pattern = (std::filesystem::temp_directory_path() / "quillorn-kaven-XXXXXX").string();
    // mkdtemp writes the directory's real name over the trailing X's, so it needs a mutable
    // string, and the path is taken from it only afterwards.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::filesystem::path dir = pattern;
    GameOptions options;
    options.dataDir = dir;
    {
        Game game{options};
        KavenTool::SetHighScore(420);
        // Checked before any frame has run: the setter itself must ask for the save.
        EXPECT_TRUE(game.prefs.SaveAsked());
        game.Frame();  // the frame's end hands the save to the writer
        EXPECT_TRUE(game.prefs.WaitForWriter());
        game.prefs.DropPending();  // killed right after: only what was written counts
    }
    {
        // The first Game is gone by now and its pending writes were dropped, so 420 can only come
        // from the directory both share.
        Game game{options};
        EXPECT_EQ(game.prefs.Get(kPlayerScore), 420);
    }
    std::filesystem::remove_all(dir);
}

// Zero is the answer for table 4 and also for the indices 7 and -1, so it cannot tell a table
// without masks from a wrong index.
TEST_F(KavenToolTest, TheLastIdOfEachMaskTable) {
    const int expected[] = {27, 19, 11, 23, 0, 9};
    for (int table = 0; table < 6; ++table) EXPECT_EQ(KavenTool::GetLastId(table), expected[table]) << table;
    EXPECT_EQ(KavenTool::GetLastId(7), 0);
    EXPECT_EQ(KavenTool::GetLastId(-1), 0);
}

// On fresh prefs the candidate list stays empty and the pick falls back to the table's last id.
// Table 4 must never come up; 200 draws make it very unlikely that one of the other five is
// missed.
TEST_F(KavenToolTest, TheRandomFreeSkinPickIsTheLastIdOfATableWithMasks) {
    std::set<int> tables;
    for (int i = 0; i < 200; ++i) {
        KavenTool::GetRandowData();
        tables.insert(KavenTool::TableIndex);
        EXPECT_TRUE(KavenTool::CurrentListId.empty());
        EXPECT_EQ(KavenTool::CurrentId, KavenTool::GetLastId(KavenTool::TableIndex));
    }
    EXPECT_EQ(tables, (std::set<int>{0, 1, 2, 3, 5}));
}

// Table 2 ends at id 11, so its list holds twelve ids, both ends included. Asking for table 4 next
// also shows that the earlier list is cleared.
TEST_F(KavenToolTest, WithTheBarePrefixStoredEveryIdOfTheTableIsACandidate) {
    game.prefs.Set(kAnimals, 1);
    KavenTool::GetRandomId(2);
    EXPECT_EQ(KavenTool::CurrentListId, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    KavenTool::GetRandomId(4);
    EXPECT_TRUE(KavenTool::CurrentListId.empty());
    for (int i = 0; i < 50; ++i) {
        KavenTool::GetRandowData();
        EXPECT_GE(KavenTool::CurrentId, 0);
        EXPECT_LE(KavenTool::CurrentId, KavenTool::GetLastId(KavenTool::TableIndex));
    }
}

// Asking is what moves these flags on: the skin one answers false three times and the sign one
// once, then both stay true. An extra call anywhere uses up one of the false answers.
TEST_F(KavenToolTest, FirstTimeFlagsAnswerFalseUntilTheyHaveBeenSeen) {
    const bool skin[] = {false, false, false, true, true};
    for (bool expected : skin) EXPECT_EQ(KavenTool::CanShowToggle_Skin(), expected);
    const bool sign[] = {false, true, true};
    for (bool expected : sign) EXPECT_EQ(KavenTool::CanShowToggle_Sign(), expected);
}

TEST_F(KavenToolTest, PacingCountersCountUpFromZero) {
    EXPECT_EQ(KavenTool::GetGameOverCount(), 0);
    EXPECT_EQ(KavenTool::GetSkinPanelCount(), 0);
    for (int i = 0; i < 3; ++i) KavenTool::SetGameOverCount();
    KavenTool::SetSkinPanelCount();
    EXPECT_EQ(KavenTool::GetGameOverCount(), 3);
    EXPECT_EQ(KavenTool::GetSkinPanelCount(), 1);
    EXPECT_EQ(game.prefs.Get(kGameOverCount), 3);
}

// SetMask takes the id first and the table second, while the callback gets them the other way
// round.
TEST_F(KavenToolTest, SetMaskStoresTheChoiceAndShowsThePickedMask) {
    int shownTable = -1, shownId = -1;
    KavenTool::showMaskOnDisplaySnake = [&](int table, int id) {
        shownTable = table;
        shownId = id;
    };
    KavenTool::TableIndex = 3;
    KavenTool::CurrentId = 23;
    KavenTool::SetMask(23, 3);
    EXPECT_EQ(game.prefs.Get(kPlayerMask), 23);
    EXPECT_EQ(game.prefs.Get(kTabIndex), 3);
    EXPECT_EQ(shownTable, 3);
    EXPECT_EQ(shownId, 23);
}

// The first Game exists only to leave changed values behind; the second must start without them.
TEST(KavenToolLaunchTest, EveryGameStartsFromTheLaunchValues) {
    {
        Game game{GameOptions{}};
        KavenTool::IsStartTimer = true;
        KavenTool::GameMode = 3;
        KavenTool::ADTime = 30;
        KavenTool::CurrentListId = {1, 2};
        KavenTool::showMaskOnDisplaySnake = [](int, int) {};
    }
    Game game{GameOptions{}};
    EXPECT_FALSE(KavenTool::IsStartTimer);
    EXPECT_EQ(KavenTool::GameMode, 1);
    EXPECT_EQ(KavenTool::ADTime, 0);
    EXPECT_EQ(KavenTool::GameTime, 3600);
    EXPECT_EQ(KavenTool::CurrentLevel, 1);
    EXPECT_TRUE(KavenTool::CurrentListId.empty());
    EXPECT_FALSE(KavenTool::showMaskOnDisplaySnake);
}

} // namespace
