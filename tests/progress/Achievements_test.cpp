// The achievements, the game service that keeps them and the two leaderboards, over a whole game
// on a data folder of its own: what a kill, a match's end, a sign-in and a share report, what a
// refusal leaves to try again, what a restart keeps, and what the local board ranks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "TempDir.h"
#include "bots/SnakeManager.h"
#include "controls/Controls.h"
#include "core/Assets.h"
#include "core/PrefKeys.h"
#include "core/Strings.h"
#include "game/Game.h"
#include "game/GameManager.h"
#include "progress/AchievementManager.h"
#include "progress/GPGSID.h"
#include "progress/LeaderBoard.h"
#include "progress/LocalGameService.h"
#include "snake/SnakeCollisionSystem.h"
#include "snake/SnakeSpawner.h"

namespace {

// Runs each test on a booted, signed-in game whose data folder outlives it. The game sits in an
// optional so that Boot can destroy it and start another on the same folder, which is how a
// restart is played.
struct AchievementsTest : testing::Test {
    // The work is in Boot because gtest's ASSERT macros need a function that returns void and
    // cannot be used in a constructor.
    AchievementsTest() { Boot(); }

    // Starts the game on the test's data folder (again, for a restart) and waits for the sign-in.
    void Boot() {
        // Ends the old game before anything of the next one is set up, so two games never share
        // the folder. References taken from the old game, such as those from Service() or
        // Achievements(), must not be used after this. On the first call the optional is empty and
        // nothing happens.
        game.reset();
        GameOptions options;
        options.dataDir = data.path;
        game.emplace(options);
        BuildControls(*game);
        ASSERT_TRUE(RunUntil([] { return SnakeManager::instance->isLoaded; }, 2));
        Frames(3);  // the answers to what the sign-in asked for
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) game->Frame();
    }
    // `done` is asked before each frame, so a condition that already holds costs no frame, and
    // once more at the end, so one met by the last frame still counts. It must therefore bear
    // being called repeatedly. At 30 frames a second, a limit of 2 s allows 60 frames.
    bool RunUntil(const std::function<bool()>& done, float seconds) {
        for (int i = 0, n = static_cast<int>(seconds * game->options.framesPerSecond); i < n && !done(); ++i)
            game->Frame();
        return done();
    }
    // Presses `control` as soon as it is on screen (within 5 s).
    bool PressWhenShown(std::string_view control) {
        // Returns at the first press that is accepted, so the control is pressed once. The press
        // is tried before the frame, so a control already on screen is pressed without time
        // passing.
        for (int i = 0; i < 5 * game->options.framesPerSecond; ++i) {
            if (game->screenStack.Press(control)) return true;
            game->Frame();
        }
        return false;
    }
    [[nodiscard]] std::string Current() const {
        const Screen* s = game->screenStack.Current();
        return s != nullptr ? s->Name() : "none";
    }
    LocalGameService& Service() { return *game->scene.Find<LocalGameService>(); }
    AchievementManager& Achievements() { return *AchievementManager::_instance; }
    engine::PlayerPrefs& Prefs() { return game->prefs; }
    // Asks whether the key exists, not what it holds: a refused or unreported achievement leaves
    // no key behind. Pro below compares the stored value with 1 instead.
    [[nodiscard]] bool Has(const IntPref& key) { return Prefs().HasKey(key.key); }
    [[nodiscard]] bool Pro(int i) { return Prefs().Get(FamilyPref(kProMasks, i)) == 1; }

    // A kill credited to the player, as the kill rule reports it, and the service's answers.
    void CreditKill() {
        // Calls the kill hook directly, so no snakes have to collide and a test can credit a
        // hundred kills quickly. The two frames afterwards let the service's answer arrive before
        // the keys are read.
        auto* kills = game->systems.Get<SnakeCollisionSystem>();
        ASSERT_TRUE(kills != nullptr && kills->onPlayerKill);
        kills->onPlayerKill(3);
        Frames(2);
    }
    // The done keys of the four kill achievements that are present.
    std::vector<bool> KillKeys() { return {Has(kFirstKill), Has(kFiveKill), Has(kTenKill), Has(kHundredKill)}; }

    // A classic match that ends with the player's snake at `points`.
    void ClassicMatchEndingWith(int points) {
        ASSERT_TRUE(PressWhenShown("home.classic")) << Current();
        if (Current() == "freeskin") { ASSERT_TRUE(PressWhenShown("freeskin.close")); }  // every fourth press
        ASSERT_TRUE(RunUntil([] { return SnakeSpawner::Instance->playerSnake != nullptr; }, 3));
        SnakeSpawner& spawner = *SnakeSpawner::Instance;
        // The points have to be set before the snake is destroyed, since its end is what records
        // them; the check of lastPoints below confirms that the value got through.
        spawner.playerSnake->points = points;
        spawner.DestroySnake(*spawner.playerSnake);
        ASSERT_TRUE(RunUntil([this] { return game->screens.gameOverCanvas.active; }, 2));
        ASSERT_EQ(spawner.lastPoints, points);
        Frames(3);
    }

    // Declared before the game so that it is destroyed after it: the game still has its folder
    // while it shuts down.
    TempDir data;
    std::optional<Game> game;
};

TEST_F(AchievementsTest, TheSignInCountsThePlayAndReportsPlayingAgainOnce) {
    // The fixture has already booted once, so the first sign-in is counted before the test body
    // starts; the Boot below makes it 2.
    EXPECT_EQ(Prefs().Get(kSecondPlay), 1);
    EXPECT_TRUE(Has(kPlaySecondTime));
    EXPECT_TRUE(Pro(8)) << "the play-again achievement unlocks the last pro mask";
    EXPECT_TRUE(Service().IsCompleted(GPGSID::achievement_play_second_time));
    Boot();
    EXPECT_EQ(Prefs().Get(kSecondPlay), 2) << "every successful sign-in counts";
}

// Kill 1 is asked for and refused, kills 2 to 4 ask for nothing, and kill 5 then reports both the
// first-kill and the five-kill achievement. From there 10 and 100 add one each.
TEST_F(AchievementsTest, KillMilestonesReportOnlyAt1_5_10And100AndARefusalWaitsForTheNextMilestone) {
    // The first kill is turned down: nothing is stored, and the kills up to 4 do not ask again.
    Service().refuseReports = true;
    CreditKill();
    Service().refuseReports = false;
    // 101 entries let the kill number serve as the index; entry 0 stays unused.
    std::vector<std::vector<bool>> keysAfter(101);
    keysAfter[1] = KillKeys();
    EXPECT_FALSE(Pro(0));
    for (int counter = 2; counter <= 100; ++counter) {
        CreditKill();
        keysAfter[static_cast<std::size_t>(counter)] = KillKeys();
    }
    const std::vector<bool> none{false, false, false, false}, five{true, true, false, false},
        ten{true, true, true, false}, all{true, true, true, true};
    // Samples the kills just before, at and after the milestones, so a report that comes one kill
    // early or late shows up.
    const std::pair<int, std::vector<bool>> expected[] = {
        {1, none}, {2, none}, {4, none}, {5, five}, {6, five}, {9, five},
        {10, ten}, {11, ten}, {50, ten}, {99, ten}, {100, all},
    };
    for (const auto& [counter, keys] : expected)
        EXPECT_EQ(keysAfter[static_cast<std::size_t>(counter)], keys) << "kill " << counter;
    // The refused kill is counted too: 1 before the loop and 99 in it make 100.
    EXPECT_EQ(Prefs().Get(kKillCounter), 100);
    for (int i = 0; i < 4; ++i) EXPECT_TRUE(Pro(i)) << "pro" << i;
}

TEST_F(AchievementsTest, TenKillsWithNoneReportedYetReportTheFirstThreeAtOnce) {
    Service().refuseReports = true;
    // Kills 1 and 5 fall in this loop and are both refused, so at kill 10 three achievements are
    // still open and are reported together. The hundred-kill one is not yet due.
    for (int i = 0; i < 9; ++i) CreditKill();
    EXPECT_EQ(KillKeys(), (std::vector<bool>{false, false, false, false}));
    Service().refuseReports = false;
    CreditKill();
    EXPECT_EQ(KillKeys(), (std::vector<bool>{true, true, true, false}));
    EXPECT_TRUE(Pro(0) && Pro(1) && Pro(2));
    EXPECT_FALSE(Pro(3));
}

TEST_F(AchievementsTest, AMatchsFinalPointsReportItsAchievementAndTheClassicBoard) {
    struct Case {
        int points;
        bool twoHundred;
        bool oneLakh;
    };
    // The values sit on both sides of each limit: 200 is the first score to earn the lower
    // achievement and 99999 the last. 100000 earns the higher one alone, not both.
    const Case cases[] = {{199, false, false}, {200, true, false}, {99999, true, false}, {100000, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.points);
        // Without this, the key stored by the 200 case would still be there at 100000, where it is
        // expected to be absent.
        Prefs().DeleteKey(kTwoHundredPoints);
        Prefs().DeleteKey(kOneLakhPoints);
        ClassicMatchEndingWith(c.points);
        EXPECT_EQ(Has(kTwoHundredPoints), c.twoHundred);
        EXPECT_EQ(Has(kOneLakhPoints), c.oneLakh);
        const std::vector<long long> board = Service().Scores(GPGSID::leaderboard_high_score);
        EXPECT_NE(std::find(board.begin(), board.end(), c.points), board.end()) << "the classic board has the score";
        GameManager::instance->OnGameOverPlayButton_2();
        // The offer page can be up at this point. The test then hides it and sends the go-home
        // event itself, so that the wait below can reach the home screen.
        if (game->screens.BundleOfferPage.active) {
            game->screens.BundleOfferPage.Hide();
            GlobalObject<EventManager>::Instance().DispatchClientEvent(ClientEventType::OnGameoverGoToHome);
        }
        ASSERT_TRUE(RunUntil([this] { return Current() == "home"; }, 6));
    }
    // The scores went in from lowest to highest and come back highest first, with all four kept.
    EXPECT_EQ(Service().Scores(GPGSID::leaderboard_high_score), (std::vector<long long>{100000, 99999, 200, 199}));
    EXPECT_TRUE(Service().Scores(GPGSID::leaderboard_duel_mode_leaderboard).empty());
}

TEST_F(AchievementsTest, WithReportingSwitchedOffNothingIsReportedButTheCountersStillCount) {
    Prefs().DeleteKey(kPlaySecondTime);
    Achievements().ifAchievementReportingEnabled = false;
    Boot();
    EXPECT_TRUE(Achievements().ifAchievementReportingEnabled) << "the scene switches it on";
    // Boot built a new manager with reporting on, so the switch has to be turned off again before
    // the calls under test.
    Achievements().ifAchievementReportingEnabled = false;
    CreditKill();
    Achievements().PlaySessionCount();
    Achievements().CheckPointsAchievements(500);
    Achievements().SocialMediaShare();
    Frames(3);
    EXPECT_EQ(Prefs().Get(kKillCounter), 1);
    // One from the fixture's boot, one from the boot above and one from PlaySessionCount: the
    // count goes up even with reporting off.
    EXPECT_EQ(Prefs().Get(kSecondPlay), 3);
    for (const IntPref& key : {kFirstKill, kTwoHundredPoints, kSocialMedia}) EXPECT_FALSE(Has(key)) << key.key;
}

TEST_F(AchievementsTest, EachAchievementIsReportedOnceAndARefusedOneIsTriedAgain) {
    Service().refuseReports = true;
    Achievements().SocialMediaShare();
    Frames(2);
    EXPECT_FALSE(Has(kSocialMedia));
    EXPECT_FALSE(Service().IsCompleted(GPGSID::achievement_social_media_share));
    Service().refuseReports = false;
    Achievements().SocialMediaShare();
    Achievements().SocialMediaShare();  // while the first is on its way: not asked twice
    Frames(2);
    EXPECT_TRUE(Has(kSocialMedia) && Pro(5));
    EXPECT_TRUE(Service().IsCompleted(GPGSID::achievement_social_media_share));

    // Done is done: the service forgetting it does not bring a report back.
    Prefs().DeleteKey(std::string(LocalGameService::kAchievementKeyPrefix) +
                      std::string(GPGSID::achievement_social_media_share));
    // The service would accept a report now, so its record staying absent shows that the stored
    // kSocialMedia key stopped the call before it got there.
    Achievements().SocialMediaShare();
    Frames(2);
    EXPECT_FALSE(Service().IsCompleted(GPGSID::achievement_social_media_share));
}

TEST_F(AchievementsTest, TheSnakeEditCheckNeedsAMaskAndRunsASecondAfterTheMenuComesUp) {
    GameManager& gm = *GameManager::instance;
    gm.playerMaskNo = -1;
    Achievements().CheckIfColorAndMaskChanged();
    Frames(2);
    EXPECT_FALSE(Has(kEditSnake));
    // With a mask on, the menu coming up checks a second later.
    gm.playerMaskNo = 4;
    // Hidden first so that Show is a real opening, which is what starts the delayed check.
    game->screens.mainMenuCanvas.Hide();
    game->screens.mainMenuCanvas.Show();
    // At 30 frames a second, 25 frames are about 0.83 s and the 10 after them bring it to about
    // 1.17 s, so the two checks lie on either side of the one second.
    Frames(25);
    EXPECT_FALSE(Has(kEditSnake)) << "not before the second is up";
    Frames(10);
    EXPECT_TRUE(Has(kEditSnake) && Pro(4));
}

TEST_F(AchievementsTest, ProMasksFollowTheServicesListByPlace) {
    // A service that lists three achievements, the second of them completed.
    Prefs().DeleteKey(FamilyPref(kProMasks, 8).key);
    LocalGameService& service = Service();
    // The names are made up because place is what counts: "b" is at index 1, so completing it must
    // open pro mask 1.
    service.catalogue = {"a", "b", "c"};
    service.ReportProgress("b", 100.0, {});
    Frames(2);
    Achievements().UnlockAllProMasks();
    Frames(2);
    for (int i = 0; i < 9; ++i) EXPECT_EQ(Pro(i), i == 1) << "pro" << i;

    // Signed out, the service lists nothing and nothing changes.
    service.signInSucceeds = false;
    // A failed sign-in leaves the service signed out. Unlocking after that must neither open
    // further masks nor take back the one already open.
    service.Authenticate({});
    Frames(2);
    Achievements().UnlockAllProMasks();
    Frames(2);
    EXPECT_TRUE(Pro(1));
    EXPECT_FALSE(Pro(0));
}

TEST_F(AchievementsTest, WhatTheServiceWasToldSurvivesARestart) {
    Achievements().SocialMediaShare();
    ClassicMatchEndingWith(4321);
    // The new game has nothing but the data folder to go by, so whatever the checks below find
    // must have been stored there.
    Boot();
    EXPECT_TRUE(Service().IsCompleted(GPGSID::achievement_social_media_share));
    EXPECT_TRUE(Service().IsCompleted(GPGSID::achievement_play_second_time));
    EXPECT_EQ(Service().Scores(GPGSID::leaderboard_high_score), (std::vector<long long>{4321}));
    EXPECT_TRUE(Has(kSocialMedia) && Pro(5));
}

TEST_F(AchievementsTest, AKillShowsTheKillTextAboutOneTimeInThreeWhileThePlayerPlays) {
    const TextEffect& effect = Achievements().textEffect;
    // If the one-in-three chance applied here, 60 misses in a row would have a probability of
    // (2/3)^60, far below one in a billion, so this loop shows that the text is really held back.
    for (int i = 0; i < 60; ++i) {
        CreditKill();  // no snake of the player's in the arena: never
        EXPECT_EQ(effect.Shown(), -1);
    }
    ASSERT_TRUE(PressWhenShown("home.classic"));
    ASSERT_TRUE(RunUntil([] { return SnakeSpawner::Instance->playerSnake != nullptr; }, 3));
    int shown = 0;
    for (int i = 0; i < 90; ++i) {
        CreditKill();
        if (effect.Shown() < 0) continue;
        ++shown;
        EXPECT_GT(std::abs(effect.Rotation(0.1)), 0.0f) << "it shakes";
        EXPECT_EQ(effect.Rotation(TextEffect::kShakeSeconds), 0.0f) << "and comes to rest";
        // Waits until the text is gone, with two frames to spare. Text still showing at the next
        // kill would be counted a second time.
        Frames(static_cast<int>(TextEffect::kHideAfter * 30) + 2);
        EXPECT_EQ(effect.Shown(), -1) << "hidden again after 3 s";
    }
    // 90 kills at one in three give 30 on average, with a standard deviation of about 4.5. The
    // limits lie 15 away on either side, more than three deviations, so chance rarely breaks them.
    EXPECT_GT(shown, 15);
    EXPECT_LT(shown, 45);
}

TEST_F(AchievementsTest, ALockedProMaskNamesItsAchievement) {
    EXPECT_EQ(AchievementManager::LockedProMaskText(game->strings, 0), "Locked!\nFirst kill\nachievement");
    // The masks run from 0 to 8, so 9 is the first index past the end and gives an empty text
    // rather than an error.
    EXPECT_EQ(AchievementManager::LockedProMaskText(game->strings, 9), "");
    std::string error;
    const std::optional<Strings> zh = Strings::Load(AssetsDir() / "strings", "zh-CN", error);
    ASSERT_TRUE(zh.has_value()) << error;
    EXPECT_EQ(AchievementManager::LockedProMaskText(*zh, 0), "未解锁!\n首次击杀\n成就");
    EXPECT_EQ(zh->Get("leaderboard.player"), "玩家");
}

TEST_F(AchievementsTest, TheEndOfADuelPutsItsFinalPointsOnTheDuelBoard) {
    ASSERT_TRUE(PressWhenShown("home.duel"));
    ASSERT_TRUE(RunUntil([this] { return Current() == "duelresult"; }, 90)) << Current();
    Frames(3);
    const std::vector<long long> duel = Service().Scores(GPGSID::leaderboard_duel_mode_leaderboard);
    ASSERT_EQ(duel.size(), 1u);
    EXPECT_GT(duel[0], 0);
    // The player's snake may be gone or destroyed by the time the result shows; then there are no
    // points to compare and the checks above have to do.
    if (const auto& player = SnakeSpawner::Instance->playerSnake; player && !player->isDestroyed) {
        EXPECT_EQ(duel[0], player->points) << "the points the frozen player ended with";
    }
    EXPECT_TRUE(Service().Scores(GPGSID::leaderboard_high_score).empty()) << "a duel never reaches the classic board";
}

// ---- The local leaderboard ----

TEST_F(AchievementsTest, TheLocalBoardRanksTenRivalsAndThePlayersBest) {
    LeaderBoard& board = *LeaderBoard::_instance;
    // Rivals score from 40000 to 79999, so 90000 beats all ten and takes place 1, while 0 falls
    // behind them all to place 11.
    const std::pair<int, int> cases[] = {{90000, 1}, {0, 11}};  // best score, the player's place
    for (const auto& [best, place] : cases) {
        SCOPED_TRACE(best);
        Prefs().Set(kPlayerScore, best);
        board.GetCharacters();
        ASSERT_EQ(board.Characters.size(), 11u);
        std::set<int> ids;
        for (std::size_t i = 0; i < board.Characters.size(); ++i) {
            const Character& ch = board.Characters[i];
            ids.insert(ch.Id);
            if (i > 0) {
                EXPECT_GE(board.Characters[i - 1].Score, ch.Score) << "best first";
            }
            if (ch.Id == LeaderBoard::kPlayerId) {
                EXPECT_EQ(static_cast<int>(i) + 1, place);
                EXPECT_EQ(ch.Score, best);
                EXPECT_EQ(ch.Name, "玩家");
                continue;
            }
            EXPECT_GE(ch.Score, 40000);
            EXPECT_LE(ch.Score, 79999);
            EXPECT_GE(ch.Name.size(), 3u);
            EXPECT_LE(ch.Name.size(), 8u);
            for (char letter : ch.Name)
                EXPECT_NE(std::find(LeaderBoard::strs.begin(), LeaderBoard::strs.end(), std::string(1, letter)),
                          LeaderBoard::strs.end());
        }
        // Eleven rows and eleven different ids together show that no character is listed twice.
        // The ids skip 10.
        EXPECT_EQ(ids, (std::set<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 11}));
    }
}

TEST_F(AchievementsTest, ARivalLevelWithThePlayerStaysAhead) {
    LeaderBoard& board = *LeaderBoard::_instance;
    board.GetCharacters();
    // Both values are copied because opening the board ranks the characters again and may move or
    // replace the entries.
    const int level = board.Characters[4].Score;
    const int rivalId = board.Characters[4].Id;
    Prefs().Set(kPlayerScore, level);
    // The player now ties with the fifth row. The rival keeps index 4 and the player comes in
    // right behind at index 5, so a tie does not overtake.
    board.panel.Show();  // the best is ranked afresh as the board opens
    ASSERT_EQ(board.Characters.size(), 11u);
    EXPECT_EQ(board.Characters[4].Id, rivalId);
    EXPECT_EQ(board.Characters[5].Id, LeaderBoard::kPlayerId);
}

TEST_F(AchievementsTest, TheLocalBoardRevealsARowEveryTenthOfASecondAndClosesOnce) {
    ASSERT_TRUE(PressWhenShown("home.achievements"));
    LeaderBoard& board = *LeaderBoard::_instance;
    ASSERT_TRUE(board.panel.active);
    EXPECT_EQ(Current(), "leaderboard");
    const auto shownRows = [&] {
        return static_cast<int>(
            std::count_if(board.items.begin(), board.items.end(), [](const LeaderboardItem& r) { return r.active; }));
    };
    EXPECT_EQ(shownRows(), 0);
    std::vector<int> rowsAt;  // rows shown 0.1 s, 0.2 s, … after opening
    for (int tenth = 1; tenth <= 14; ++tenth) {
        // Three frames are a tenth of a second at 30 frames a second.
        Frames(3);
        rowsAt.push_back(shownRows());
    }
    // The first row shows at 0.2 s and the eleventh at 1.2 s; the two samples after that confirm
    // that the count stops at 11.
    EXPECT_EQ(rowsAt, (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 11, 11}));
    EXPECT_EQ(board.items[0].m_txtName.text, board.Characters[0].Name);
    EXPECT_EQ(board.items[0].m_txtScore.text, std::to_string(board.Characters[0].Score));

    ASSERT_TRUE(game->screenStack.Press("leaderboard.close"));
    EXPECT_FALSE(board.panel.active);
    EXPECT_EQ(Current(), "home");
}

// ---- The service's leaderboards ----

TEST_F(AchievementsTest, TheLeaderboardButtonSignsInFirstWhenNeededAndShowsBothBoards) {
    LocalGameService& service = Service();
    // The fixture has already signed in, so a failed attempt is needed first to get a signed-out
    // service for the button to deal with.
    service.signInSucceeds = false;
    service.Authenticate({});
    Frames(2);
    ASSERT_FALSE(service.IsSignedIn());
    ASSERT_TRUE(PressWhenShown("home.leaderboard"));
    Frames(2);
    EXPECT_FALSE(service.leaderboardsPanel.active) << "a failed sign-in shows nothing";

    service.signInSucceeds = true;
    // The same button again: it signs in and, within the two frames, opens the panel without a
    // second press.
    ASSERT_TRUE(game->screenStack.Press("home.leaderboard"));
    Frames(2);
    ASSERT_TRUE(service.leaderboardsPanel.active);
    EXPECT_TRUE(game->services.gameService.isSignedIn);
    EXPECT_EQ(Current(), "boards");
    EXPECT_EQ(service.shownBoard, 0);
    ASSERT_TRUE(game->screenStack.Press("boards.duel"));
    // Looks the id up through `boards`, so the check holds wherever the duel board stands in that
    // list.
    EXPECT_EQ(service.boards[static_cast<std::size_t>(service.shownBoard)], GPGSID::leaderboard_duel_mode_leaderboard);
    ASSERT_TRUE(game->screenStack.Press("boards.close"));
    EXPECT_FALSE(service.leaderboardsPanel.active);
}

} // namespace
