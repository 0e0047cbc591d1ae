#pragma once
// The match controller: owns the screens of a match, starts classic matches on the running arena,
// shows the player's length while a match runs, ends the match when the player's snake dies, takes
// the player home or into the next match, and keeps the match statistics.
//
// The arena never stops: bots roam behind the main menu, a match begins when the player's snake is
// added and ends when it dies. The duel and team flows, the population, the advertising layer, the
// game service and notifications are reached through `services` (MatchServices.h).
//
// One per Game (BuildMatch adds it, after the snake world); `instance` points at it while it lives.
// It fills in the spawner's hooks when created: the spawner's game-over watch shows the game-over
// panel and calls OnGameOver_Event through them. The player's start point of the match
// (chosenPlayerSpawnPoint) is kept by the spawner, which picks it.
#include <cstdint>
#include <string>

#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "core/EventManager.h"
#include "core/GameClock.h"
#include "core/GameMode.h"
#include "core/MatchServices.h"
#include "core/Screens.h"

class ECSSnake;
class Game;
class PlayerStatsManager;
class SnakeSpawner;

class GameManager : public engine::Behaviour, public IClientEventListener {
public:
    // How long the loading screen of the way home stays up, in two parts, and the wait before a
    // replayed match starts.
    static constexpr float kLeaveFirstWait = 0.5f;
    static constexpr float kLeaveSecondWait = 2.0f;
    static constexpr float kReplayWait = 1.0f;
    static constexpr float kHomeButtonDelay = 3.0f;
    static constexpr float kBabyDelay = 1.0f;
    static constexpr float kBannerDelay = 3.0f;
    static constexpr int kReminderCount = 7;

    // `game` and `statsManager` outlive the controller.
    GameManager(Game& game, PlayerStatsManager& statsManager);

    // Boot: the bus registrations, the singleton, logging, the duel record.
    void OnCreate() override;
    // Boot, first frame: the loading overlay goes, the leaderboards and the reminders are set.
    void OnStart() override;
    // The per-frame step: the speed indicator, the length labels and the high score, the duel clock.
    void Update() override;
    void OnDestroy() override;

    void OnClientEventHandler(ClientEventType type, const ClientEventParam& param) override;

    // Boot steps.
    void Initialize();
    void Init();
    void SetupNotifications();

    // Starting a match. `mode`: 1 classic, 2 duel, 3 team. Every fourth press opens the free-skin
    // panel (OpenFreeSkinPanel) instead; it raises the mode's event when it closes.
    void ShowFreeSkinPanel(int mode);
    void NormalPlayButtonTrigger();
    void GameStart() { NormalPlayButtonTrigger(); }
    void DummyVantixButtonTrigger();
    void PlayWithVantixCalled();
    void VantixPlayCall();
    void OnPlayWithAI();
    void OnPlayButton() { OnGameStarted(); }
    void OnGameStarted();
    void AddPlayer();
    // The baby companion joins kBabyDelay seconds later.
    void AddBabySnake();
    void addBabySnake();

    // Running.
    // The sprint control: true starts the player's sprint, false lets it fade out.
    void SnakeSpeedManager(bool anyValue);
    void SpeedUp();
    void SpeedDown();
    void EnableHomeButton();
    void DisableLoading();

    // Ending and leaving. OnGameOver_Event is called by the spawner's game-over watch once the
    // player's snake has died, after it stored the final points and showed the game-over panel.
    void OnGameOver_Event();
    void OnGameOverPlayButton(bool special);
    // The game-over panel's home choice: every fourth time the bundle offer comes first.
    void OnGameOverPlayButton_2();
    void OnGameoverGoToHome();
    // The in-match home button and going back during a match: home, without a game over.
    void LeaveMatch();
    void OnReplayButtonPressed();
    void ReplayGame();
    void KillAllSnakes();
    void GoToHome();
    // Prepares the arena for the main menu and the next match.
    void ResetData();
    // Writes the match's records and starts the next match's counts from zero. A match left
    // before its end counts the points the player's snake has at that moment.
    void HandleStats();
    // The game is closing: a classic or team match not yet recorded (under way, or its game-over
    // card still up) is recorded as if left; a lost duel counts its loss, an undecided one none.
    // Runs before the behaviours go.
    void OnQuit();

    // Statistics.
    void IncreaseSurvivingTime();
    void StartTopOneTracking();
    void StopTopOneTracking();
    // A kill credited to the player: counted for this match and on the device's kill counter.
    void CountPlayerKill();
    // Remembers the player's last kill for the notice of the match layer.
    void NoteKill(int victimSlot);
    [[nodiscard]] bool IsPlayerActive() const { return isPlayerActive; }

    // Modes.
    [[nodiscard]] bool IsDuelMode() const { return gameMode == GameMode::DuelMode; }
    [[nodiscard]] bool IsTeamMode() const { return gameMode == GameMode::TeamMode; }
    [[nodiscard]] ECSSnake* GetPlayerSnakeParams() const { return playerSnakeParam; }

    // Menu, reward and store hooks.
    void OnSkinsClick();
    void onMaskClick();
    void OpenBundleOffer();
    void WatchRewardedVideoEgg();
    void OnReviewYes();
    void OnReviewNo();
    void OnGiveReview();
    void OnReviewSend();
    void HideDB();

    // One local notification on "channel_id" at `time`.
    void SetNotification(std::string_view title, std::string_view desc, DateTime time);

    // Freezing for overlays.
    void StopSnake();
    void UnStopSnake();

    inline static GameManager* instance = nullptr;

    bool dev_SpeedUp = false;
    int playerMaskNo = -1;
    bool speedCheck = false;
    // The match state lives in the Game, where every subsystem reads it; the controller and the
    // modes that run on it write it through these.
    GameMode& gameMode;
    TeamMode& teamMode;
    bool& isDuelTimerOver;
    engine::float3 duelScreenOffsetPosition;
    bool& isPlayerActive;
    int MaxWormPieceLength = 100;
    ECSSnake* playerSnakeParam = nullptr;  // nothing sets it
    PlayerStatsManager* _statsManager;
    int PlayerKills = 0;
    std::int64_t SurvivalTimeTicks = 0;
    std::int64_t TopOneTimeTicks = 0;
    bool _isTopOneTrackingEnabled = false;
    DateTime TopOneStartTime{};

    // The player's last kill: whom, and when (real time); shown briefly in the match.
    struct Kill {
        std::string name;
        double realtime = -1e9;
    } lastKill;

    std::string leaderboard;
    std::string duelleaderboard;

    // The canvases of the match, kept in the Game so that the systems around the match can see
    // which is up.
    MatchScreens& screens;
    // The systems around the match; see MatchServices.h.
    MatchServices& services;

private:
    [[nodiscard]] DateTime Now() const;
    // The spawner of this Game; null until the snake world has one.
    [[nodiscard]] static SnakeSpawner* Spawner();
    [[nodiscard]] static ECSSnake* RecordedPlayerSnake();
    void RaiseModeEvent(int mode);
    // The way home behind the loading screen, and the way into the next match.
    engine::Routine LeaveRoutine();
    engine::Routine ReplayRoutine();
    engine::Routine AfterSeconds(float seconds, void (GameManager::*step)());
    void ShowBanner();
    // Kills, survival and top time start from zero: at the start and the end of every match.
    void ResetMatchCounts();

    Game& game_;
    // A classic or team match was started and its records are not written yet.
    bool recordsDue_ = false;
};
