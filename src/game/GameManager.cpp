/*
 * Drives a match from the menu to its records. Bus events and button handlers lead to
 * OnGameStarted, which sets up the screens and adds the player; a death comes back through the
 * spawner hook set in OnCreate. Leaving or replaying a classic or team match passes through
 * HandleStats before a coroutine destroys the snakes and ResetData restores the menu.
 * isPlayerActive tells whether the match time is still to be added, and recordsDue_ whether the
 * records are still to be written. Duels branch off to the services.duel hooks and stay out of the
 * classic records.
 */
#include "game/GameManager.h"

#include <cassert>
#include <chrono>
#include <string>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "food/FoodSpawner.h"
#include "core/CoroutineHelper.h"
#include "game/Game.h"
#include "core/PrefKeys.h"
#include "core/Reminders.h"
#include "progress/GPGSID.h"
#include "progress/KavenTool.h"
#include "progress/PlayerStatsManager.h"
#include "snake/ECSSnake.h"
#include "snake/SnakeCollisionSystem.h"
#include "snake/SnakeSpawner.h"

namespace {

// The five bus events the controller answers.
constexpr ClientEventType kHandledEvents[] = {
    ClientEventType::OnGameoverGoToHome, ClientEventType::HidenBoxBundle, ClientEventType::GameStart,
    ClientEventType::ShowDuelMode, ClientEventType::ShowTeamMode,
};

// The game service's leaderboard identifiers of this build.
constexpr std::string_view kClassicLeaderboardId = GPGSID::leaderboard_high_score;
constexpr std::string_view kDuelLeaderboardId = GPGSID::leaderboard_duel_mode_leaderboard;

// Init registers this channel and SetNotification schedules on it, so both must use the same
// identifier.
constexpr std::string_view kChannelId = kNotificationChannelId;

void Raise(ClientEventType type) { GlobalObject<EventManager>::Instance().DispatchClientEvent(type); }

} // namespace

GameManager::GameManager(Game& game, PlayerStatsManager& statsManager)
    : Behaviour("GameManager"),
      gameMode(game.match_.gameMode),
      teamMode(game.match_.teamMode),
      isDuelTimerOver(game.match_.isDuelTimerOver),
      isPlayerActive(game.match_.isPlayerActive),
      _statsManager(&statsManager),
      screens(game.screens),
      services(game.services),
      game_(game) {}

// Reminders, survival time and top-one time are all measured on this clock, so their differences
// stay consistent.
DateTime GameManager::Now() const { return GameClock::TimeNow(); }

SnakeSpawner* GameManager::Spawner() { return SnakeSpawner::Instance; }

// Null when there is no spawner or it has no player snake. The pointer owns nothing: callers here
// use it at once and do not keep it across frames, since the snakes are destroyed between matches.
ECSSnake* GameManager::RecordedPlayerSnake() {
    SnakeSpawner* spawner = Spawner();
    return spawner != nullptr ? spawner->GetPlayerSnake().get() : nullptr;
}

// ---- Boot -------------------------------------------------------------------------------------

void GameManager::OnCreate() {
    EventManager& bus = GlobalObject<EventManager>::Instance();
    for (const ClientEventType type : kHandledEvents) bus.RegisterClientEventListener(type, this);
    // A phone keeps its screen awake here; the desktop window never sleeps while it has focus.
    // The diagnostic log is for development: a player only hears about real failures.
    game_.logger.enabled = game_.options.verbose;

    // The game-over panel and the home button tell the advertising layer when they come and go.
    screens.gameOverCanvas.onShow = [this] {
        // Showing the card also updates the game-over count, ahead of the card's button, whose
        // handler OnGameOverPlayButton_2 reads that count to decide on the bundle offer.
        ShowBanner();
        CallHook(services.ads.ShowInterstitial);
        KavenTool::SetGameOverCount();
        KavenTool::IsStartTimer = false;
    };
    screens.gameOverCanvas.onHide = [this] { CallHook(services.ads.HideBanner); };
    screens.inGameJoystickHomeButton.onShow = [this] { CallHook(services.ads.HideBanner); };

    // A spawner that does not exist yet at this point stays unhooked, as no later step tries
    // again. The mode is passed as a function rather than a value, so the spawner sees a change of
    // mode made after boot.
    if (SnakeSpawner* spawner = Spawner()) {
        spawner->isDuelMode = [this] { return IsDuelMode(); };
        spawner->isTeamMode = [this] { return IsTeamMode(); };
        // The card is shown before OnGameOver_Event runs, so its onShow hook has already stopped
        // the play timer when the match's own state is closed.
        spawner->onGameOver = [this] {
            CallHook(services.sound.Play, SoundCue::Death);
            screens.gameOverCanvas.Show();
            OnGameOver_Event();
        };
        // A duel's end goes to the duel service alone: no game-over card, no OnGameOver_Event and
        // so no classic score report from here.
        spawner->onGameOverDuel = [this] {
            CallHook(services.sound.Play, SoundCue::Death);
            CallHook(services.duel.GameOverDuel);
        };
    }
    if (auto* kills = game_.systems.Get<SnakeCollisionSystem>()) kills->onPlayerKill = [this](int victim) {
        CountPlayerKill();
        NoteKill(victim);
        CallHook(services.sound.Play, SoundCue::Kill);
    };
    services.controller.StartTopOneTracking = [this] { StartTopOneTracking(); };
    services.controller.StopTopOneTracking = [this] { StopTopOneTracking(); };
    services.controller.SnakeSpeedManager = [this](bool on) { SnakeSpeedManager(on); };

    CallHook(services.duel.UpdateDuelModeStates);
}

void GameManager::OnStart() {
    screens.loadingOverlay.Hide();
    Initialize();
    // Must come before SetupNotifications: it cancels the earlier reminders and registers the
    // channel. In the other order the reminders just scheduled would be cancelled as well.
    Init();
    SetupNotifications();
}

void GameManager::OnDestroy() {
    EventManager& bus = GlobalObject<EventManager>::Instance();
    for (const ClientEventType type : kHandledEvents) bus.UnRegisterClientEventListener(type, this);
    // These hooks hold a pointer to this object, so they are emptied before it goes. The spawner
    // is looked up again because it may be gone by now.
    if (SnakeSpawner* spawner = Spawner()) {
        spawner->isDuelMode = nullptr;
        spawner->isTeamMode = nullptr;
        spawner->onGameOver = nullptr;
        spawner->onGameOverDuel = nullptr;
    }
    if (auto* kills = game_.systems.Get<SnakeCollisionSystem>()) kills->onPlayerKill = nullptr;
    services.controller = {};
}

void GameManager::Initialize() {
    leaderboard = std::string(kClassicLeaderboardId);
    duelleaderboard = std::string(kDuelLeaderboardId);
}

void GameManager::Init() {
    CallHook(services.notifications.CancelAll);
    CallHook(services.notifications.RegisterChannel, kChannelId, "Default Channel", "Generic notifications", 4);
}

void GameManager::SetupNotifications() {
    const DateTime now = Now();
    // Reminders lie whole days after this start, day 1 at 24 hours and day 2 at 48. Each start of
    // the game cancels the old set first, so the series counts from the latest one.
    for (int day = 1; day <= kReminderCount; ++day) {
        SetNotification("You friends are waiting in Duels!", "Don't miss out our new Snake Masks!",
                        now + std::chrono::hours(24 * day));
    }
}

void GameManager::SetNotification(std::string_view title, std::string_view desc, DateTime time) {
    CallHook(services.notifications.Schedule, kChannelId, title, desc, time);
}

// ---- Bus --------------------------------------------------------------------------------------

void GameManager::OnClientEventHandler(ClientEventType type, const ClientEventParam&) {
    switch (type) {
        case ClientEventType::OnGameoverGoToHome:
            // Comes from the game-over card, where OnGameOver_Event has already closed the match;
            // leaving in the middle of one goes through LeaveMatch instead.
            OnGameoverGoToHome();
            break;
        case ClientEventType::HidenBoxBundle:
            screens.BundleOfferPage.Hide();
            break;
        case ClientEventType::GameStart:
            // GameStart leads straight into OnGameStarted. The duel and team events below only
            // hand over to hooks of the duel service.
            NormalPlayButtonTrigger();
            KavenTool::IsStartTimer = true;
            break;
        case ClientEventType::ShowDuelMode:
            CallHook(services.duel.EnableDuelObject);
            KavenTool::IsStartTimer = true;
            break;
        case ClientEventType::ShowTeamMode:
            CallHook(services.duel.OpenTeamModeWindow);
            KavenTool::IsStartTimer = true;
            break;
        default:
            break;
    }
}

// ---- Starting a match ----------------------------------------------------------------------------

void GameManager::ShowFreeSkinPanel(int mode) {
    // Stored before the paths part: OpenFreeSkinPanel is raised without a mode, so the choice has
    // to be kept elsewhere while the card is open.
    KavenTool::GameMode = mode;
    const int count = KavenTool::GetSkinPanelCount();
    // The card is due at a positive multiple of 3. A count of 0 divides evenly but is caught by
    // the second test, so 0, 1 and 2 go straight into the mode and 3 is the first to pass.
    if (count % 3 != 0 || count < 2) {
        KavenTool::SetSkinPanelCount();
        RaiseModeEvent(mode);
        CoroutineHelper::DelayInvoke([this] { ShowBanner(); }, kBannerDelay, true);
        return;
    }
    // Starts the next round of counting, even when the game turns out to have no card to show.
    game_.prefs.Set(kSkinPanelCount, 0);
    // The free-skin card is due; a game without one goes straight into the chosen mode.
    if (!game_.screenStack.Has("freeskin")) {
        RaiseModeEvent(mode);
        CoroutineHelper::DelayInvoke([this] { ShowBanner(); }, kBannerDelay, true);
        return;
    }
    Raise(ClientEventType::OpenFreeSkinPanel);
}

void GameManager::RaiseModeEvent(int mode) {
    switch (mode) {
        case 1: Raise(ClientEventType::GameStart); break;
        case 2: Raise(ClientEventType::ShowDuelMode); break;
        case 3: Raise(ClientEventType::ShowTeamMode); break;
        default: break;  // no such mode button
    }
}

void GameManager::NormalPlayButtonTrigger() {
    // Written before the match starts, so that code reading the choice during the start finds the
    // new value. DummyVantixButtonTrigger does the same with 1.
    game_.prefs.Set(kVantixModeSelected, 0);
    game_.prefs.Save();
    OnPlayWithAI();
}

void GameManager::DummyVantixButtonTrigger() {
    game_.prefs.Set(kVantixModeSelected, 1);
    game_.prefs.Save();
    OnPlayWithAI();
}

// Stores the choice without starting a match; VantixPlayCall does both.
void GameManager::PlayWithVantixCalled() {
    game_.prefs.Set(kVantixModeSelected, 1);
    game_.prefs.Save();
}

void GameManager::VantixPlayCall() { DummyVantixButtonTrigger(); }

void GameManager::OnPlayWithAI() {
    Raise(ClientEventType::DestroyItemReward);
    OnGameStarted();
}

void GameManager::OnGameStarted() {
    screens.inGameJoystickHomeButton.Hide();
    screens.loadingOverlay.Hide();
    screens.loadingGUI.Hide();
    screens.InGameJoystickCanvas.Show();
    // The button was hidden above and comes back only after the delay, so the player cannot leave
    // in the first moments of a match.
    StartCoroutine(AfterSeconds(kHomeButtonDelay, &GameManager::EnableHomeButton), "EnableHomeButton");

    screens.mainMenuCanvas.Hide();
    screens.settingsCanvas.Hide();
    screens.snakeLooknFellBoard.Hide();
    // Raised here as well as in OnPlayWithAI, because ReplayRoutine comes directly to this method.
    Raise(ClientEventType::DestroyItemReward);
    screens.InGameCanvas.Show();

    // The team scoreboard stands for every mode other than Normal, so a duel started through here
    // gets it too.
    const bool classic = gameMode == GameMode::Normal;
    screens.scoreboardCanvas.SetActive(classic);
    screens.scoreboardCanvas_Team.SetActive(!classic);

    AddPlayer();
    AddBabySnake();
}

void GameManager::AddPlayer() {
    isPlayerActive = true;
    // Each match counts for itself, in every mode: nothing a duel counted reaches the next record.
    ResetMatchCounts();
    // Classic and team matches owe a record until HandleStats writes it. OnQuit reads this flag,
    // so that closing the game neither loses a record nor writes it twice.
    recordsDue_ = !IsDuelMode();
    if (IsDuelMode()) {
        CallHook(services.duel.SpawnDuelPlayer);
        return;
    }
    if (SnakeSpawner* spawner = Spawner()) spawner->SpawnPlayer();
}

void GameManager::AddBabySnake() {
    StartCoroutine(AfterSeconds(kBabyDelay, &GameManager::addBabySnake), "addBabySnake");
}

void GameManager::addBabySnake() {
    if (SnakeSpawner* spawner = Spawner()) spawner->SpawnBabySnake();
    screens.babyBox.Show();
}

// Shared delay for the one-shot steps. Both arguments are taken by value, as the coroutine goes on
// after its caller has returned.
engine::Routine GameManager::AfterSeconds(float seconds, void (GameManager::*step)()) {
    co_await engine::WaitForSeconds{seconds};
    (this->*step)();
}

// ---- Running ----------------------------------------------------------------------------------

void GameManager::Update() {
    // SpeedUp and SpeedDown run on every frame; speedCheck remembers what is displayed, so the
    // panel is touched only when dev_SpeedUp changes.
    if (dev_SpeedUp) {
        SpeedUp();
    } else {
        SpeedDown();
    }

    // Without a player snake the texts keep their last value, so the game-over card still shows
    // the final length once the snake is gone.
    if (const ECSSnake* player = RecordedPlayerSnake()) {
        const std::string points = std::to_string(player->points);
        screens.InGameLenghtText.text = points;
        screens.GameOverLenghtText.text = points;
        KavenTool::SetHighScore(player->points);
    }

    if (IsDuelMode() && isDuelTimerOver) {
        CallHook(services.duel.DuelTimerOverDecision);
        // Cleared once the decision has been asked for; left set, it would ask again on the next
        // frame.
        isDuelTimerOver = false;
    }
}

void GameManager::SpeedUp() {
    if (speedCheck) return;
    screens.Speed.Show();
    speedCheck = true;
}

void GameManager::SpeedDown() {
    if (!speedCheck) return;
    screens.Speed.Hide();
    speedCheck = false;
}

void GameManager::SnakeSpeedManager(bool anyValue) {
    dev_SpeedUp = anyValue;
    SnakeSpawner* spawner = Spawner();
    ECSSnake* player = RecordedPlayerSnake();
    // A player implies a spawner, since RecordedPlayerSnake reads it from there; the call on
    // spawner below therefore needs no test of its own.
    if (player == nullptr) return;
    if (anyValue) {
        // The sound belongs to the start of a sprint: a repeated request while the snake is
        // already sprinting stays silent.
        if (!player->sprinting) CallHook(services.sound.Play, SoundCue::Sprint);
        spawner->StartSprint(*player);
    } else {
        player->sprinting = false;
    }
}

void GameManager::EnableHomeButton() { screens.inGameJoystickHomeButton.Show(); }

void GameManager::DisableLoading() { screens.loadingGUI.Hide(); }

// ---- Ending and leaving --------------------------------------------------------------------------

void GameManager::OnGameOver_Event() {
    SnakeSpawner* spawner = Spawner();
    if (spawner != nullptr) spawner->isGameStarted = false;
    // The match time is closed here and isPlayerActive cleared below. HandleStats, run later from
    // the card's buttons, then saves these totals without adding the time spent on the card.
    IncreaseSurvivingTime();
    StopTopOneTracking();
    dev_SpeedUp = false;
    isPlayerActive = false;

    // The cast gives the list a single element type, without which the braces could not be deduced
    // for the loop.
    for (ui::Panel* panel : {&screens.gameOverDuelCanvas, &screens.mainMenuCanvas, &screens.maskCanvas, static_cast<ui::Panel*>(&screens.snakeLooknFellBoard),
                             &screens.skinsCanvas, &screens.InGameJoystickCanvas, &screens.InGameCanvas, &screens.scoreboardCanvas,
                             &screens.scoreboardCanvas_Team})
        panel->Hide();

    // Only the online report depends on the sign-in, so this test stands after the match state and
    // the panels are settled. The local records are written by HandleStats either way.
    if (!services.gameService.isSignedIn) return;
    const int points = spawner != nullptr ? spawner->lastPoints : 0;
    CallHook(services.gameService.ReportScore, leaderboard, points,
             [](bool success) { engine::Log(success ? "Update Score Success" : "Update Score Fail"); });
    CallHook(services.gameService.CheckPointsAchievements, points);
}

void GameManager::OnGameOverPlayButton_2() {
    CallHook(services.ads.ShowInterstitial);
    const int count = KavenTool::GetGameOverCount();
    // The bundle offer is due every fourth time; a game without its page goes straight home.
    if (count % 4 != 0 || count < 2 || !game_.screenStack.Has("bundle")) {
        Raise(ClientEventType::OnGameoverGoToHome);
        return;
    }
    screens.BundleOfferPage.Show();
}

void GameManager::LeaveMatch() {
    // The way home of the game-over card, taken mid-match: the records count the time played so
    // far, and the player is no longer in a match (no game over comes to say so).
    OnGameOverPlayButton(true);
    // Cleared after the call, not before: HandleStats adds the running time and takes the snake's
    // present points only while the flag is set.
    isPlayerActive = false;
}

void GameManager::OnGameoverGoToHome() {
    KavenTool::IsStartTimer = false;
    OnGameOverPlayButton(false);
}

void GameManager::OnGameOverPlayButton(bool special) {
    // On the way from the game-over card OnGameOver_Event has already cleared isGameStarted.
    // LeaveMatch has had no game over, so it is cleared here.
    if (special) {
        if (SnakeSpawner* spawner = Spawner()) spawner->isGameStarted = false;
    }
    if (IsDuelMode()) {
        // A duel keeps its own record (wins and losses), never the classic one.
        ResetMatchCounts();
        CallHook(services.duel.DuelGoToHome);
        return;
    }
    gameMode = GameMode::Normal;
    screens.gameOverImage.Show();
    screens.duelWonImage.Hide();
    // Runs before LeaveRoutine starts, while the snakes still exist: leaving in the middle of a
    // match reads the points from the live snake.
    HandleStats();
    screens.InGameJoystickCanvas.Hide();
    StartCoroutine(LeaveRoutine(), "LeaveRoutine");
}

engine::Routine GameManager::LeaveRoutine() {
    screens.loadingGUI.Show();
    screens.gameOverCanvas.Hide();
    co_await engine::WaitForSeconds{kLeaveFirstWait};
    // Hidden again after each wait, so that a card shown in the meantime does not stay over the
    // menu.
    screens.gameOverCanvas.Hide();
    co_await engine::WaitForSeconds{kLeaveSecondWait};
    screens.gameOverCanvas.Hide();
    screens.loadingGUI.Hide();
    CallHook(services.population.StopAllRoutines);
    // The population routines are stopped first and given a frame before the snakes are destroyed,
    // so that they do not go on filling a world being emptied.
    co_await engine::NextFrame{};
    if (SnakeSpawner* spawner = Spawner()) spawner->DestroyAllSnakes();
    ResetData();
}

void GameManager::OnReplayButtonPressed() {
    const bool duel = screens.duelModeObject.active;
    // Playing a duel again leaves the classic records as the last classic match left them.
    if (duel) {
        ResetMatchCounts();
    } else {
        // Saves the finished match before ReplayRoutine destroys its snakes and AddPlayer sets the
        // counts back to zero.
        HandleStats();
    }
    screens.loadingGUI.Show();
    CallHook(services.population.StopAllSnakeIncrease);
    if (duel) {
        CallHook(services.duel.DuelReplay);
        return;
    }
    screens.gameOverCanvas.Hide();
    screens.gameOverDuelCanvas.Hide();
    KillAllSnakes();
}

void GameManager::KillAllSnakes() { StartCoroutine(ReplayRoutine(), "ReplayRoutine"); }

engine::Routine GameManager::ReplayRoutine() {
    screens.InGameJoystickCanvas.Hide();
    screens.loadingGUI.Show();
    CallHook(services.population.StopAllRoutines);
    co_await engine::NextFrame{};
    if (SnakeSpawner* spawner = Spawner()) spawner->DestroyAllSnakes();
    co_await engine::WaitForSeconds{kReplayWait};
    // ResetData shows the main menu and hides the match screens; OnGameStarted then reverses both.
    // Swapped, the new match would run behind the menu.
    ResetData();
    OnGameStarted();
    screens.loadingGUI.Hide();
    screens.InGameJoystickCanvas.Show();
}

void GameManager::ReplayGame() {
    ResetData();
    OnPlayWithAI();
}

// Puts screens, population and food back to their state between matches. The mode must be settled
// before the call, since population and food depend on it.
void GameManager::ResetData() {
    engine::Log("Player set to inactive - ResetData");
    for (ui::Panel* panel : {&screens.scoreboardCanvas, &screens.scoreboardCanvas_Team, &screens.InGameCanvas, &screens.InGameJoystickCanvas,
                             &screens.gameOverCanvas})
        panel->Hide();
    screens.mainMenuCanvas.Show();
    screens.snakeLooknFellBoard.Show();

    if (!IsDuelMode()) CallHook(services.population.Initialize);

    if (FoodSpawner* food = FoodSpawner::Instance) {
        // The type in force is remembered before the next line replaces it.
        food->lastFoodSpawnType = food->foodSpawnType;
        food->foodSpawnType = IsDuelMode() ? FoodSpawnType::DuelMode : FoodSpawnType::Normal;
        food->isReset = true;
    }
}

void GameManager::GoToHome() {
    Raise(ClientEventType::StartSpawnItemReward);
    screens.mainMenuCanvas.Show();
    screens.maskCanvas.Hide();
    screens.skinsCanvas.Hide();
    // Undoes the move, the scaling and the hidden background that OnSkinsClick applied to the same
    // board.
    screens.snakeLooknFellBoard.position = screens.snakeLooknFeel_DefaultPos;
    screens.snakeLooknFellBoard.scale = screens.snakeLooknFeel_DefaultScale;
    screens.snakeLooknFellBoard.backgroundImage.Show();
    ShowBanner();
}

// ---- Statistics -------------------------------------------------------------------------------

void GameManager::HandleStats() {
    SnakeSpawner* spawner = Spawner();
    // True only when the match is left without a game over. After a death the totals are already
    // closed and lastPoints is used as it stands.
    if (isPlayerActive) {
        IncreaseSurvivingTime();
        StopTopOneTracking();
        // Left before the end (home, going back, quitting): the score is what the snake has now,
        // not the length it started with.
        if (const ECSSnake* player = RecordedPlayerSnake(); player != nullptr && spawner != nullptr)
            spawner->lastPoints = player->points;
    }
    _statsManager->SaveScore(spawner != nullptr ? spawner->lastPoints : 0);
    _statsManager->SaveKills(PlayerKills);
    _statsManager->SaveSurvivalTime(SurvivalTimeTicks);
    _statsManager->SaveTopOneTime(TopOneTimeTicks);
    // The match is over for the records: they are kept even if the game is closed before the next save.
    game_.prefs.Save();
    ResetMatchCounts();
    recordsDue_ = false;
}

void GameManager::ResetMatchCounts() {
    PlayerKills = 0;
    SurvivalTimeTicks = 0;
    TopOneTimeTicks = 0;
    // Drops a running top-one interval without adding it, so time that should count must go
    // through StopTopOneTracking first.
    _isTopOneTrackingEnabled = false;
}

// Game's destructor calls this before clearing the scene, while spawner and snakes can still be
// read. If the player has died but not yet left the card, recordsDue_ is still set and the closed
// totals are saved here.
void GameManager::OnQuit() {
    if (IsDuelMode()) {
        CallHook(services.duel.QuitDuel);
        return;
    }
    if (recordsDue_) HandleStats();
}

void GameManager::IncreaseSurvivingTime() {
    const SnakeSpawner* spawner = Spawner();
    if (spawner == nullptr) return;
    // Adds the whole span since the spawn, so it may run only once per match. With a spawn at 10 s
    // and a death at 70 s it adds 60 s; a second call at 75 s would add another 65.
    SurvivalTimeTicks += (Now() - GameClock::DateAt(spawner->SpawnTime)).count();
}

void GameManager::StartTopOneTracking() {
    _isTopOneTrackingEnabled = true;
    TopOneStartTime = Now();
}

void GameManager::StopTopOneTracking() {
    if (!_isTopOneTrackingEnabled) return;
    _isTopOneTrackingEnabled = false;
    // Intervals add up over the match: leading from 20 s to 35 s and again from 50 s to 55 s gives
    // 20 s, held in ticks.
    TopOneTimeTicks += (Now() - TopOneStartTime).count();
}

void GameManager::NoteKill(int victimSlot) {
    const SnakeSpawner* spawner = Spawner();
    // The slot comes from the collision system, so a negative one or one past the end is ignored
    // and lastKill keeps the previous kill.
    if (spawner == nullptr || victimSlot < 0 || victimSlot >= static_cast<int>(spawner->snakes.size())) return;
    const auto& victim = spawner->snakes[static_cast<std::size_t>(victimSlot)];
    // A slot already emptied gives a blank name, but the time of the kill is still noted.
    lastKill.name = victim ? victim->snakeName : std::string();
    lastKill.realtime = game_.scene.time.realtimeSinceStartup();
}

void GameManager::CountPlayerKill() {
    ++PlayerKills;
    engine::PlayerPrefs& prefs = game_.prefs;
    // PlayerKills starts over with each match, while this stored counter runs on across matches.
    // Without a stored value the first kill gives 1.
    const int counter = prefs.HasKey(kKillCounter) ? prefs.Get(kKillCounter) + 1 : 1;
    prefs.Set(kKillCounter, counter);
    prefs.Save();
    engine::Log("Here is the value of kill counter: " + std::to_string(counter));
    CallHook(services.gameService.KillCounted, counter);
}

// ---- Menu, reward and store hooks ------------------------------------------------------------------

void GameManager::ShowBanner() { CallHook(services.ads.ShowBanner, "0"); }

void GameManager::OnSkinsClick() {
    Raise(ClientEventType::DestroyItemReward);
    screens.mainMenuCanvas.Hide();
    screens.snakeLooknFellBoard.position = screens.snakeLooknFeel_SkinsPos;
    screens.snakeLooknFellBoard.scale = screens.snakeLooknFeel_SkinsScale;
    screens.snakeLooknFellBoard.backgroundImage.Hide();
    screens.maskCanvas.Show();
    CallHook(services.menu.SetMaskTab, 0);
    CallHook(services.ads.HideBanner);
    CallHook(services.ads.ShowInterstitial);
}

void GameManager::onMaskClick() {
    screens.mainMenuCanvas.Hide();
    screens.skinsCanvas.Hide();
    screens.maskCanvas.Show();
}

void GameManager::OpenBundleOffer() { screens.BundleOfferPage.Show(); }

void GameManager::WatchRewardedVideoEgg() {
    CallHook(services.ads.ShowReward, [this] {
        // Everything in this callback waits for the hook to report back, so nothing is granted on
        // the click itself. ADTime is set before ShowTimer is raised, so that its listeners find
        // the new value.
        KavenTool::ADTime = 30;
        CallHook(services.sound.Play, SoundCue::Reward);
        CallHook(services.menu.IncreaseEgg, 20);
        Raise(ClientEventType::ShowTimer);
    });
}

// The review cards form a short chain: yes leads from DB1 to DB2 and on to RateGame, no leads to
// DB3, whose send button shows DB4.
void GameManager::OnReviewYes() {
    screens.DB1.Hide();
    screens.DB2.Show();
}

void GameManager::OnReviewNo() {
    screens.DB1.Hide();
    screens.DB3.Show();
}

void GameManager::OnGiveReview() {
    screens.DB2.Hide();
    CallHook(services.menu.RateGame);
}

void GameManager::OnReviewSend() {
    screens.DB3.Hide();
    screens.DB4.Show();
    // DB4 has no button handler here; it closes by itself after 3 seconds.
    StartCoroutine(AfterSeconds(3, &GameManager::HideDB), "HideDB");
}

void GameManager::HideDB() { screens.DB4.Hide(); }

void GameManager::StopSnake() {
    if (SnakeSpawner* spawner = Spawner()) spawner->PauseAllSnakes();
}

void GameManager::UnStopSnake() {
    if (SnakeSpawner* spawner = Spawner()) spawner->UnPauseAllSnakes(1);
}
