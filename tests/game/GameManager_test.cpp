/*
 * Plays whole matches on a real Game by calling the match controller's button handlers and running
 * frames by hand, then checks panels, bus events, preferences and stored records. Match does the
 * pressing: it starts a match, kills the player's snake, runs on to the game over and goes home
 * again. Time passes through calls to Frame, so a wait here is a number of frames and not real
 * time. The fixture tests share one Game per test, while the records tests build a Game on a
 * temporary folder, destroy it and build another there to read back what was written.
 */
#include "game/GameManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "TempDir.h"
#include "food/FoodSpawner.h"
#include "core/EventManager.h"
#include "game/Game.h"
#include "core/GameClock.h"
#include "core/PrefKeys.h"
#include "progress/KavenTool.h"
#include "progress/PlayerStatsManager.h"
#include "snake/Components.h"
#include "snake/SnakeCollisionSystem.h"
#include "snake/SnakeSpawner.h"

namespace {

// A card of the game that shows on a panel of the match controller (the free-skin card, the bundle
// offer), registered so that the controller's every-fourth-time rules run as they do once the card
// is built; it shows while its panel is up.
class PanelCard final : public Screen {
public:
    PanelCard(ScreenStack& stack, std::string name, const ui::Panel* panel)
        : Screen(std::move(name), 60, true), stack_(stack), panel_(panel) {
        stack_.Register(*this);
    }
    ~PanelCard() override { stack_.Unregister(*this); }
    [[nodiscard]] bool IsUp() const override { return panel_ != nullptr && panel_->active; }
    void Controls(std::vector<ScreenControl>&) override {}
    BackResult Back() override { return BackResult::None; }

private:
    ScreenStack& stack_;
    const ui::Panel* panel_;
};

// Counts the bus events of the types it listens to.
struct EventLog : IClientEventListener {
    // Registers on the bus of the Game that is current now, so a log must be built after its Game
    // and die before it. The destructor looks the bus up again and would miss this listener if
    // another Game had become current.
    explicit EventLog(std::vector<ClientEventType> types_) : types(std::move(types_)) {
        // Reads the member types, as the parameter types_ has already been moved from.
        for (ClientEventType t : types) GlobalObject<EventManager>::Instance().RegisterClientEventListener(t, this);
    }
    ~EventLog() override {
        for (ClientEventType t : types) GlobalObject<EventManager>::Instance().UnRegisterClientEventListener(t, this);
    }
    void OnClientEventHandler(ClientEventType type, const ClientEventParam&) override { seen.push_back(type); }
    [[nodiscard]] int Count(ClientEventType type) const {
        return static_cast<int>(std::count(seen.begin(), seen.end(), type));
    }

    std::vector<ClientEventType> types;
    std::vector<ClientEventType> seen;
};

// Two Games built one after the other on the same folder share their stored data, which is how the
// records tests imitate a restart.
GameOptions InDir(const std::filesystem::path& dir) {
    GameOptions o;
    o.dataDir = dir;
    return o;
}

// A player's hands on a fresh game: the menu's buttons and the clock.
class Match {
public:
    // Takes the controller and the spawner from the static instances, so g must be the current
    // Game. The one frame run here gets the boot work of the first frame over with, such as
    // dropping the loading overlay, before a test presses a button.
    explicit Match(Game& g) : game(g), gm(*GameManager::instance), spawner(*SnakeSpawner::Instance) { game.Frame(); }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) game.Frame();
    }
    // Rounds to the nearest frame, so that a float product just under a whole number does not lose
    // one. At 30 frames per second 0.9 s gives 27 frames and 0.2 s gives 6.
    void Seconds(float s) { Frames(static_cast<int>(s * game.options.framesPerSecond + 0.5f)); }

    // Presses the classic button; true when a match started rather than the free-skin panel.
    bool PressClassic() {
        // Holding the old snake by shared_ptr keeps it alive, so a new snake cannot reuse its
        // address and pass for the same one in the comparison below.
        const std::shared_ptr<ECSSnake> before = spawner.playerSnake;
        // The classic button's handler either starts the match or opens the free-skin panel, and 1
        // is the value KavenTool::GameMode has once the match starts.
        gm.ShowFreeSkinPanel(1);
        return gm.isPlayerActive && spawner.playerSnake && spawner.playerSnake != before;
    }

    // Kills the player's snake as a body collision would and runs the frames until the game over.
    void KillPlayer() {
        // A fatal assertion leaves this helper but not the test that called it, so the caller runs
        // on after a failure here.
        ASSERT_TRUE(spawner.playerSnake);
        spawner.DestroySnake(*spawner.playerSnake);
        // Stops after 30 frames, so a game over that fails to come ends in a failed assertion
        // instead of an endless loop.
        for (int i = 0; i < 30 && gm.isPlayerActive; ++i) game.Frame();
        ASSERT_FALSE(gm.isPlayerActive) << "the game over never came";
        ASSERT_TRUE(gm.screens.gameOverCanvas.active);
    }

    // Home from the game-over panel, through the bundle offer when it is due, until the menu is back.
    void GoHome() {
        // This call either raises the home event itself or puts the bundle offer up and holds the
        // event back until the offer is closed.
        gm.OnGameOverPlayButton_2();
        if (gm.screens.BundleOfferPage.active) CloseBundleOffer();
        // The loading screen is still up 2.4 s after the button and gone by 2.6 s, so three
        // seconds reach the menu with some room.
        Seconds(3);
    }

    void CloseBundleOffer() {
        // Hiding the panel alone would leave the player on the game-over card, because the way
        // home starts with the event dispatched next.
        gm.screens.BundleOfferPage.Hide();
        GlobalObject<EventManager>::Instance().DispatchClientEvent(ClientEventType::OnGameoverGoToHome);
    }

    [[nodiscard]] const ECSSnake* Baby() const {
        // Slots of the list can be null, and a dead snake may still sit in one, so both are passed
        // over. The pointer returned is not owned and is null when no living baby is found.
        for (const auto& s : spawner.snakes)
            if (s && !s->isDestroyed && s->snakeName == "BabySnake") return s.get();
        return nullptr;
    }

    // The references own nothing, so a Match must not outlive the Game it was built on.
    Game& game;
    GameManager& gm;
    SnakeSpawner& spawner;
};

struct GameManagerTest : testing::Test {
    // GoogleTest builds a new fixture for each test, so counters and preferences do not carry over
    // from one test to the next. The Game is destroyed after the test's local variables, which
    // lets an EventLog unregister in time.
    Game game{GameOptions{}};
};

TEST(GameManagerBootTest, LoggingStaysOnOnlyWhenAskedFor) {
    for (const bool verbose : {false, true}) {
        GameOptions options;
        options.verbose = verbose;
        Game game(options);
        // Checked straight after construction with no frame run, so the option has to take effect
        // while the Game is being built.
        EXPECT_EQ(game.logger.enabled, verbose);
    }
}

TEST(GameManagerBootTest, TheFirstFrameDropsTheOverlayAndSchedulesAWeekOfReminders) {
    Game game{GameOptions{}};
    GameManager& gm = *GameManager::instance;
    // Set before the first frame, so that the reminders and the TimeNow reading below count from
    // the same start date.
    GameClock::instance->startDate = DateTime(std::chrono::hours(24 * 365 * 50));
    std::vector<DateTime> reminders;
    int cancelled = 0;
    std::string channel;
    // The hooks have to be in place before the first Frame call, because that is when the
    // reminders are cancelled and scheduled again.
    gm.services.notifications.CancelAll = [&] { ++cancelled; };
    gm.services.notifications.RegisterChannel = [&](std::string_view id, std::string_view, std::string_view, int) {
        channel = id;
    };
    gm.services.notifications.Schedule = [&](std::string_view ch, std::string_view, std::string_view, DateTime when) {
        EXPECT_EQ(ch, "channel_id");
        reminders.push_back(when);
    };
    EXPECT_TRUE(gm.screens.loadingOverlay.active);
    game.Frame();
    EXPECT_FALSE(gm.screens.loadingOverlay.active);
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(channel, "channel_id");
    // Fatal on purpose, since the loop below indexes seven entries.
    ASSERT_EQ(reminders.size(), 7u);
    const DateTime now = GameClock::TimeNow();
    for (int i = 0; i < 7; ++i) {
        // Reminder i lies i + 1 days ahead: 1440 minutes for the first and 10080 for the seventh.
        // The tolerance of one minute absorbs the cut to whole minutes.
        const auto ahead = std::chrono::duration_cast<std::chrono::minutes>(reminders[static_cast<std::size_t>(i)] - now);
        EXPECT_NEAR(ahead.count(), 24 * 60 * (i + 1), 1) << i;
    }
    EXPECT_FALSE(gm.leaderboard.empty());
}

TEST_F(GameManagerTest, FourClassicPressesFromAFreshInstallStartThreeMatchesThenOpenTheFreeSkinPanel) {
    Match m(game);
    // Built after the Match and before the first press, so that the start of the first match is
    // counted too.
    EventLog log({ClientEventType::OpenFreeSkinPanel, ClientEventType::GameStart});
    for (int press = 1; press <= 3; ++press) {
        SCOPED_TRACE(press);
        ASSERT_TRUE(m.PressClassic());
        EXPECT_EQ(KavenTool::GameMode, 1);
        EXPECT_TRUE(KavenTool::IsStartTimer);
        EXPECT_FALSE(m.gm.screens.mainMenuCanvas.active);
        EXPECT_TRUE(m.gm.screens.InGameCanvas.active);
        EXPECT_TRUE(m.gm.screens.InGameJoystickCanvas.active);
        EXPECT_TRUE(m.gm.screens.scoreboardCanvas.active);
        EXPECT_FALSE(m.gm.screens.scoreboardCanvas_Team.active);
        // The match is played out and left before the next press, so that each press comes from
        // the main menu as a player's would.
        m.KillPlayer();
        m.GoHome();
        ASSERT_TRUE(m.gm.screens.mainMenuCanvas.active);
    }
    EXPECT_EQ(log.Count(ClientEventType::GameStart), 3);
    EXPECT_EQ(log.Count(ClientEventType::OpenFreeSkinPanel), 0);

    // The fourth press opens the panel in place of a match, and the press counter reads 0 again,
    // which begins a new round of four.
    EXPECT_FALSE(m.PressClassic());
    EXPECT_EQ(log.Count(ClientEventType::OpenFreeSkinPanel), 1);
    EXPECT_EQ(game.prefs.Get(kSkinPanelCount), 0);
    EXPECT_TRUE(m.gm.screens.mainMenuCanvas.active);

    // The panel raises the mode's event when it closes; the next press goes straight in again.
    EXPECT_EQ(game.screenStack.Current()->Name(), "freeskin");
    // Closing the panel starts the match that the fourth press held back, so GameStart goes from 3
    // to 4 without another press of the classic button.
    ASSERT_TRUE(game.screenStack.Press("freeskin.close"));
    EXPECT_EQ(log.Count(ClientEventType::GameStart), 4);
    EXPECT_TRUE(m.gm.isPlayerActive);
    m.KillPlayer();
    m.GoHome();
    EXPECT_TRUE(m.PressClassic());
}

TEST_F(GameManagerTest, EveryFourthGameOverShowsTheBundleOfferOnTheWayHome) {
    Match m(game);
    EventLog log({ClientEventType::OnGameoverGoToHome});
    std::vector<int> offers;
    for (int match = 1; match <= 8; ++match) {
        SCOPED_TRACE(match);
        // Every fourth press opens the free-skin panel; closing it starts the match.
        if (!m.PressClassic()) { ASSERT_TRUE(game.screenStack.Press("freeskin.close")); }
        ASSERT_TRUE(m.gm.isPlayerActive);
        m.KillPlayer();
        EXPECT_EQ(KavenTool::GetGameOverCount(), match);
        EXPECT_FALSE(KavenTool::IsStartTimer);
        // Read before the button is pressed, so the checks below see just the home events of this
        // round.
        const int homeCalls = log.Count(ClientEventType::OnGameoverGoToHome);
        m.gm.OnGameOverPlayButton_2();
        if (m.gm.screens.BundleOfferPage.active) {
            offers.push_back(match);
            // While the offer is up the home event has not been raised and the game-over card
            // stays open behind it.
            EXPECT_EQ(log.Count(ClientEventType::OnGameoverGoToHome), homeCalls);
            EXPECT_TRUE(m.gm.screens.gameOverCanvas.active);
            m.CloseBundleOffer();
        }
        // One home event per match on both paths, whether the button raised it or the closing of
        // the offer did.
        EXPECT_EQ(log.Count(ClientEventType::OnGameoverGoToHome), homeCalls + 1);
        m.Seconds(3);
        ASSERT_TRUE(m.gm.screens.mainMenuCanvas.active);
    }
    EXPECT_EQ(offers, (std::vector<int>{4, 8}));
}

TEST_F(GameManagerTest, TheBabyJoinsOneSecondAfterTheStart) {
    Match m(game);
    ASSERT_TRUE(m.PressClassic());
    EXPECT_EQ(m.Baby(), nullptr);
    // 27 frames, just short of the one-second mark. The 6 frames of the next wait bring the total
    // to 33 and carry the match past it.
    m.Seconds(0.9f);
    EXPECT_EQ(m.Baby(), nullptr);
    EXPECT_FALSE(m.gm.screens.babyBox.active);
    m.Seconds(0.2f);
    ASSERT_NE(m.Baby(), nullptr);
    EXPECT_TRUE(m.gm.screens.babyBox.active);
    EXPECT_TRUE(game.world.Get<SnakeHeadData>(m.Baby()->snakeHead).isBabySnake);

    // And again in the next match, played again from the game-over panel.
    m.KillPlayer();
    m.gm.OnReplayButtonPressed();
    // Waits at most 90 frames, three seconds, for the new match to begin. The baby's second counts
    // from that start and not from the press of the button.
    for (int i = 0; i < 90 && !m.gm.isPlayerActive; ++i) game.Frame();
    ASSERT_TRUE(m.gm.isPlayerActive);
    m.Seconds(1.1f);
    EXPECT_NE(m.Baby(), nullptr);
}

TEST_F(GameManagerTest, LabelsKeepTheLastPointsAfterTheGameOverAndTheHighScoreNeverFalls) {
    Match m(game);
    ASSERT_TRUE(m.PressClassic());
    // The labels are refreshed by the frame, so one has to run after the points change before the
    // text is compared.
    m.Frames(1);
    EXPECT_EQ(m.gm.screens.InGameLenghtText.text, std::to_string(m.spawner.playerSnake->points));
    m.spawner.playerSnake->IncreasePoints(300);
    m.Frames(1);
    const int grown = m.spawner.playerSnake->points;
    // The snake starts with 200 points, so 300 more give at least 500. An orb eaten on the way can
    // add to that, hence no exact number.
    EXPECT_GE(grown, 500);
    EXPECT_EQ(m.gm.screens.InGameLenghtText.text, std::to_string(grown));
    EXPECT_EQ(game.prefs.Get(kPlayerScore), grown);

    m.KillPlayer();
    // The spawner keeps the final points once the snake is dead, and the labels go on showing
    // them. They can exceed the earlier reading, because frames run between the two.
    const int last = m.spawner.lastPoints;
    EXPECT_GE(last, grown);
    m.Seconds(1);
    EXPECT_EQ(m.gm.screens.InGameLenghtText.text, std::to_string(last));
    EXPECT_EQ(m.gm.screens.GameOverLenghtText.text, std::to_string(last));

    m.gm.OnReplayButtonPressed();
    for (int i = 0; i < 90 && !m.gm.isPlayerActive; ++i) game.Frame();
    ASSERT_TRUE(m.gm.isPlayerActive);
    m.Frames(1);
    const int fresh = m.spawner.playerSnake->points;
    EXPECT_LT(fresh, last);
    EXPECT_EQ(m.gm.screens.InGameLenghtText.text, std::to_string(fresh));
    // The new match starts below the old score, and the stored high score must not follow it down.
    EXPECT_EQ(game.prefs.Get(kPlayerScore), last);
}

TEST_F(GameManagerTest, GoingHomeKeepsTheLoadingScreenUpThenShowsTheMenuOnAFreshArena) {
    Match m(game);
    int populations = 0;
    // Counts the calls that fill the arena, to show that it is filled once and not before the menu
    // is back.
    m.gm.services.population.Initialize = [&] { ++populations; };
    ASSERT_TRUE(m.PressClassic());
    m.Seconds(1.5f);  // the baby is in
    m.KillPlayer();
    // Keeps the dead snake alive after the spawner has let it go, so that its isDestroyed flag can
    // still be read at the end.
    const std::shared_ptr<ECSSnake> oldPlayer = m.spawner.playerSnake;

    m.gm.OnGameOverPlayButton_2();
    EXPECT_TRUE(m.gm.screens.loadingGUI.active);
    EXPECT_FALSE(m.gm.screens.gameOverCanvas.active);
    EXPECT_FALSE(m.gm.screens.InGameJoystickCanvas.active);
    // 72 frames after the button the loading screen must still be up. The 6 frames of the next
    // wait make 78, and the menu must have come in between.
    m.Seconds(2.4f);
    EXPECT_TRUE(m.gm.screens.loadingGUI.active);
    EXPECT_FALSE(m.gm.screens.mainMenuCanvas.active);
    EXPECT_EQ(populations, 0);

    m.Seconds(0.2f);
    EXPECT_FALSE(m.gm.screens.loadingGUI.active);
    EXPECT_TRUE(m.gm.screens.mainMenuCanvas.active);
    EXPECT_TRUE(m.gm.screens.snakeLooknFellBoard.active);
    EXPECT_FALSE(m.gm.screens.InGameCanvas.active);
    EXPECT_FALSE(m.gm.screens.scoreboardCanvas.active);
    EXPECT_EQ(populations, 1);
    EXPECT_EQ(m.gm.gameMode, GameMode::Normal);

    // The old snakes dissolve without food and the field is laid afresh.
    m.Seconds(1);
    EXPECT_EQ(m.spawner.GetSnakesRealCount(), 0);
    // Cleared slots may stay in the list as null, so the test looks for null entries and does not
    // ask for an empty list.
    for (const auto& s : m.spawner.snakes) EXPECT_EQ(s, nullptr);
    EXPECT_TRUE(oldPlayer->isDestroyed);
    EXPECT_EQ(FoodSpawner::Instance->foodSpawnType, FoodSpawnType::Normal);
}

TEST_F(GameManagerTest, PlayingAgainStartsANewMatchAfterAFrameAndASecond) {
    Match m(game);
    ASSERT_TRUE(m.PressClassic());
    m.KillPlayer();
    const std::shared_ptr<ECSSnake> first = m.spawner.playerSnake;
    m.gm.OnReplayButtonPressed();
    EXPECT_FALSE(m.gm.screens.gameOverCanvas.active);
    EXPECT_TRUE(m.gm.screens.loadingGUI.active);
    // 27 frames are too few for the restart. The 9 frames that follow make 36, past the 31 that
    // one frame and one second take.
    m.Seconds(0.9f);
    EXPECT_FALSE(m.gm.isPlayerActive);
    m.Seconds(0.3f);
    EXPECT_TRUE(m.gm.isPlayerActive);
    EXPECT_NE(m.spawner.playerSnake, first);
    EXPECT_TRUE(m.spawner.isGameStarted);
    EXPECT_FALSE(m.gm.screens.loadingGUI.active);
    EXPECT_FALSE(m.gm.screens.mainMenuCanvas.active);
    EXPECT_TRUE(m.gm.screens.InGameJoystickCanvas.active);
    EXPECT_TRUE(m.gm.screens.InGameCanvas.active);
}

TEST_F(GameManagerTest, TheSprintControlStartsAndStopsThePlayersSprint) {
    Match m(game);
    ASSERT_TRUE(m.PressClassic());
    m.gm.SnakeSpeedManager(true);
    // The snake's flag changes within the call, while the Speed panel follows on the next frame,
    // which is why a frame runs before each panel check.
    EXPECT_TRUE(m.spawner.playerSnake->sprinting);
    m.Frames(1);
    EXPECT_TRUE(m.gm.screens.Speed.active);
    m.gm.SnakeSpeedManager(false);
    EXPECT_FALSE(m.spawner.playerSnake->sprinting);
    m.Frames(1);
    EXPECT_FALSE(m.gm.screens.Speed.active);
}

TEST_F(GameManagerTest, AGameOverIsReportedWhenSignedInAndOnlyThen) {
    Match m(game);
    std::vector<long long> reported;
    std::vector<int> checked;
    m.gm.services.gameService.ReportScore = [&](std::string_view board, long long score, std::function<void(bool)> done) {
        EXPECT_EQ(board, m.gm.leaderboard);
        reported.push_back(score);
        // Answers the report at once as a success, standing in for the reply of a real service.
        done(true);
    };
    m.gm.services.gameService.CheckPointsAchievements = [&](int points) { checked.push_back(points); };
    int signedInPoints = 0;
    // The signed-in match goes first, so a report wrongly made while signed out would show up as a
    // second entry in the lists.
    for (const bool signedIn : {true, false}) {
        m.gm.services.gameService.isSignedIn = signedIn;
        if (!m.PressClassic()) { ASSERT_TRUE(game.screenStack.Press("freeskin.close")); }
        m.spawner.playerSnake->IncreasePoints(100);
        m.Frames(1);
        m.KillPlayer();
        if (signedIn) signedInPoints = m.spawner.lastPoints;
        m.GoHome();
    }
    // 200 points at the start and 100 added, plus whatever was eaten on the way.
    EXPECT_GE(signedInPoints, 300);
    EXPECT_EQ(reported, (std::vector<long long>{signedInPoints}));
    EXPECT_EQ(checked, (std::vector<int>{signedInPoints}));
}

TEST_F(GameManagerTest, KillsCreditedToThePlayerFeedTheMatchAndTheDeviceCounter) {
    Match m(game);
    auto* kills = game.systems.Get<SnakeCollisionSystem>();
    ASSERT_NE(kills, nullptr);
    // The controller must have hooked itself to the collision system while the Game was built,
    // since the test raises kills through this callback.
    ASSERT_TRUE(kills->onPlayerKill);
    std::vector<int> counted;
    m.gm.services.gameService.KillCounted = [&](int counter) { counted.push_back(counter); };
    ASSERT_TRUE(m.PressClassic());
    // HasKey tells a counter that was not yet written from one stored as zero.
    EXPECT_FALSE(game.prefs.HasKey(kKillCounter));
    kills->onPlayerKill(5);
    kills->onPlayerKill(6);
    EXPECT_EQ(m.gm.PlayerKills, 2);
    EXPECT_EQ(game.prefs.Get(kKillCounter), 2);
    // The hook receives the running device counter, 1 and then 2, and not the 5 and 6 passed to
    // onPlayerKill.
    EXPECT_EQ(counted, (std::vector<int>{1, 2}));

    m.KillPlayer();
    m.gm.OnReplayButtonPressed();
    // The replay clears the count of the match at once, before the new match starts, while the
    // stored stats keep the 2 kills.
    EXPECT_EQ(m.gm.PlayerKills, 0);
    EXPECT_EQ(m.game.scene.Find<PlayerStatsManager>()->LoadLastKills(), 2);
}

TEST(GameManagerRecordsTest, RecordsWrittenAtTheEndOfAMatchSurviveARestart) {
    TempDir dir;
    ASSERT_FALSE(dir.path.empty());
    std::int64_t survival = 0;
    int points = 0;
    {
        Game game(InDir(dir.path));
        Match m(game);
        ASSERT_TRUE(m.PressClassic());
        m.Seconds(5);
        m.spawner.playerSnake->IncreasePoints(120);
        m.Frames(1);
        m.KillPlayer();
        // Read before the replay button is pressed, because that sets the ticks back to zero.
        survival = m.gm.SurvivalTimeTicks;
        points = m.spawner.lastPoints;
        m.gm.OnReplayButtonPressed();
        EXPECT_EQ(m.gm.SurvivalTimeTicks, 0);
    }
    // Five seconds of play and the frames of the game over, on the virtual clock.
    EXPECT_GT(survival, 5 * kTicksPerSecond);
    // KillPlayer runs at most 30 frames, so less than a second comes on top of the five played.
    EXPECT_LT(survival, 6 * kTicksPerSecond);

    Game game(InDir(dir.path));
    const PlayerStatsManager& stats = *game.scene.Find<PlayerStatsManager>();
    EXPECT_GE(points, 320);  // the orbs it ran through on the way count too
    EXPECT_EQ(stats.LoadLastScore(), points);
    // One match has been recorded in this folder, so the last and the best values are the same.
    EXPECT_EQ(stats.LoadBestScore(), points);
    EXPECT_EQ(stats.LoadLastSurvivalTime(), survival);
    EXPECT_EQ(stats.LoadBestSurvivalTime(), survival);
    EXPECT_EQ(stats.LoadLastKills(), 0);
    EXPECT_EQ(stats.LoadLastTopOneTime(), 0);
    EXPECT_EQ(game.prefs.Get(kPlayerScore), points);
}

// Leaving mid-match, by the home button, by going back or by closing the game, records the match
// with the points the snake has then, and the next match counts from zero.
TEST(GameManagerRecordsTest, LeavingAMatchRecordsThePointsTheSnakeHad) {
    enum class Way { HomeButton, GoingBack, Quitting };
    for (const Way way : {Way::HomeButton, Way::GoingBack, Way::Quitting}) {
        SCOPED_TRACE(static_cast<int>(way));
        TempDir dir;
        int points = 0;
        {
            Game game(InDir(dir.path));
            Match m(game);
            ASSERT_TRUE(m.PressClassic());
            m.Seconds(4);
            m.spawner.playerSnake->IncreasePoints(700);
            m.Frames(1);
            // Taken after the frame and before leaving, because these are the points that the
            // record must hold.
            points = m.spawner.playerSnake->points;
            auto* kills = game.systems.Get<SnakeCollisionSystem>();
            kills->onPlayerKill(3);
            // The button's method and the screen stack's Back are two routes out of a running
            // match, and both must clear the kill count at once.
            if (way == Way::HomeButton) m.gm.LeaveMatch();
            if (way == Way::GoingBack) { EXPECT_EQ(game.screenStack.Back(), BackResult::Home); }
            if (way == Way::Quitting) continue;
            EXPECT_EQ(m.gm.PlayerKills, 0);
            // Home, then a new match: it starts from zero and is not the last one's to record.
            m.Seconds(3);
            ASSERT_TRUE(m.PressClassic());
            EXPECT_EQ(m.gm.PlayerKills, 0);
            EXPECT_EQ(m.gm.SurvivalTimeTicks, 0);
        }
        Game game(InDir(dir.path));
        const PlayerStatsManager& stats = *game.scene.Find<PlayerStatsManager>();
        EXPECT_GE(points, 900);
        // Quitting the second match recorded it too, as a 200-point snake of no kills.
        const bool second = way != Way::Quitting;
        EXPECT_EQ(stats.LoadLastScore(), second ? SnakeSpawner::kPlayerPoints : points);
        EXPECT_EQ(stats.LoadBestScore(), points);
        EXPECT_EQ(stats.LoadLastKills(), second ? 0 : 1);
        EXPECT_EQ(stats.LoadBestKills(), 1);
        EXPECT_GT(stats.LoadBestSurvivalTime(), 4 * kTicksPerSecond);
    }
}

TEST(GameManagerRecordsTest, ClosingTheGameOnTheGameOverCardKeepsTheMatchAndAnEmptyMenuRecordsNothing) {
    TempDir dir;
    int points = 0;
    {
        Game game(InDir(dir.path));
        Match m(game);
        ASSERT_TRUE(m.PressClassic());
        m.Seconds(2);
        m.spawner.playerSnake->IncreasePoints(300);
        m.Frames(1);
        m.KillPlayer();
        // The block ends here with the game-over card still up, so the match has to reach the disk
        // without a replay or a way home.
        points = m.spawner.lastPoints;
    }
    {
        Game game(InDir(dir.path));
        const PlayerStatsManager& stats = *game.scene.Find<PlayerStatsManager>();
        EXPECT_EQ(stats.LoadLastScore(), points);
        EXPECT_GT(stats.LoadLastSurvivalTime(), 2 * kTicksPerSecond);
        Match m(game);
        // This Game is closed from the menu with no match played, and its shutdown must not
        // overwrite the stored score, which the third Game reads back.
        m.Seconds(1);  // the menu only
    }
    Game game(InDir(dir.path));
    EXPECT_EQ(game.scene.Find<PlayerStatsManager>()->LoadLastScore(), points) << "no match, no record";
}

TEST_F(GameManagerTest, TopOneTimeCountsOnlyWhileTracking) {
    Match m(game);
    ASSERT_TRUE(m.PressClassic());
    m.Seconds(1);
    m.gm.StartTopOneTracking();
    m.Seconds(2);
    m.gm.StopTopOneTracking();
    m.Seconds(1);
    // Tracking has already stopped, so this second stop must not add the second that has passed
    // since the first one.
    m.gm.StopTopOneTracking();
    // Two seconds of frames, give or take the rounding of a thirtieth of a second.
    EXPECT_NEAR(static_cast<double>(m.gm.TopOneTimeTicks), 2.0 * kTicksPerSecond, 1e4);
}

} // namespace
