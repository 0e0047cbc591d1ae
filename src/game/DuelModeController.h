#pragma once
// The duel: a short, timed match of the player (150 points) against three bots of 150 points on a
// field the size of the screen. The player wins as the only survivor, or with the most points
// (a tie included) when the clock runs out; after a loss the player may continue, and the clock
// restarts at 20 s.
//
// The controller is the duel's scene object: it is active exactly while the match controller's
// `duelModeObject` is shown. Showing that object opens a duel (the looking-for-players panel, the
// opponents, the duel field and the fixed duel camera); hiding it hands the camera back to its
// follow controller and the match back to the classic mode. It also carries the match
// controller's duel steps (the duel's start, result panels, continue, record, the way home and
// replay), which it plugs into `GameManager::services.duel`, and the duel outcomes the snake
// manager decides (SnakeManager::duel). The decisions themselves (the win by elimination, the
// clock-over decision) are the snake manager's.
//
// One per Game (BuildDuelModes adds it, after the match controller); `instance` points at it while
// it lives.
//
// States: Closed -> Preparing (opened) -> GetReady (ready count) -> Fighting (count over) ->
// Won | Lost; Lost -> GetReady (continue); Won or Lost -> Closed (home) or Preparing (replay).
#include <functional>
#include <span>

#include "engine/Behaviour.h"
#include "core/CameraState.h"
#include "core/Widgets.h"
#include "engine/Math.h"

class Game;
class GameManager;
class TimerCountdown;
class ECSSnake;
class SnakeSpawner;

// What a duel win pays and a loss takes off the screen; the egg rewards fill these in.
struct DuelRewardHooks {
    std::function<void()> ShowEggsAndGetEggs;
    std::function<void()> HideEggs;
};

class DuelModeController final : public engine::Behaviour {
public:
    static constexpr float kSetSnakesDelay = 1.5f;
    // StartDuel comes a uniformly drawn time in this range after the opening.
    static constexpr float kStartDuelMin = 3.0f;
    static constexpr float kStartDuelMax = 4.0f;
    // After a continue the snakes move again this long after the press.
    static constexpr float kExtendDelay = 2.5f;
    // A respawn place is kept within this share of the field's half-extents.
    static constexpr float kPlaceInside = 0.8f;
    static constexpr float kUnpauseImmuneSeconds = 1.0f;
    // How long the loading screen stays up when leaving a duel for home, and for a replay.
    static constexpr float kHomeLoadingSeconds = 1.0f;
    static constexpr float kReplayLoadingSeconds = 0.5f;

    enum class DuelState { Closed, Preparing, GetReady, Fighting, Won, Lost };

    // `game`, `gm` and `timer` outlive the controller. The duel camera comes from the scene's
    // "camera.duelPosition" and "camera.duelSize".
    DuelModeController(Game& game, GameManager& gm, TimerCountdown& timer);

    // Plugs the duel into the match controller and the snake manager; shows the duel record.
    void OnCreate() override;
    void OnDestroy() override;
    // Opens a duel (the duel object was shown).
    void OnEnable() override;
    // Closes it: the follow camera, the classic mode, no duel scoreboard.
    void OnDisable() override;

    // The opening's two timed steps: the opponents and the player, frozen; then the ready count.
    void SetSnakesDuel();
    void StartDuel();
    // The ready count is over: every snake moves, each immune for a second.
    void ActivateSnakes();

    // The match controller's duel steps.
    void SetDuelMode();
    void SetNormalMode();
    void DuelModeClicked();
    // Opens a duel: the item rewards go and the duel object is shown.
    void EnableDuelObject();
    void StartDuelMode();
    // Shows "DuelModeWins" and "DuelModeLoose" in the record texts.
    void UpdateDuelModeStates();
    // The player lost (a life, or on points): the result panel and the duel board gets the
    // player's points. A frozen player keeps its body for a continue; an unfrozen one is killed.
    void GameOverDuel();
    // The player won: the result panel, the player's points to the duel board, the field
    // cleared, the reward.
    void DuelModeWon();
    void DestroyAllSnakesDuel();
    // The duel board gets `score` while the player is signed in.
    void ReportDuelScore(int score);
    // Continue after a loss: the player's snake goes to the duel position farthest from every
    // living snake, the ready count runs again, and kExtendDelay later the snakes move and the
    // clock restarts at 20 s.
    void ResumeDuel();
    // Of `positions`, the index of the one whose nearest ball (head or piece) of a living snake
    // other than `except` is farthest away; 0 when no other snake lives.
    [[nodiscard]] static int FarthestFromSnakes(const SnakeSpawner& spawner, std::span<const engine::float3> positions,
                                                const ECSSnake* except);
    // Places the duel camera over the field as the screen is now (after a window resize too).
    void FitCamera();
    void ExtendDuelModeTimer() { ResumeDuel(); }
    void ExtendDuelMode();
    // Counts a lost duel unless the last one was won; a duel counts one loss however often it
    // was lost and continued.
    void PlayerLoseDuels();
    // The player leaves the duel (home, going back, play again): a duel under way or
    // lost counts one loss, as the result panel's home does; one not begun or won counts none.
    void CountLeftDuel();
    void DuelModeRestart();
    void Restart_Duel();
    // The way home from a duel, and play again (the match controller's buttons reach these);
    // both count a duel left under way as lost.
    void DuelGoToHome();
    void DuelReplay();

    [[nodiscard]] DuelState State() const { return state_; }
    // Whether the last result came from the clock running out (else: elimination or a lost life).
    [[nodiscard]] bool DecidedByClock() const { return decidedByClock_; }

    // The camera a duel places: the Game's one camera.
    CameraState* camera;
    ui::Panel lookingForPlayersPanel;
    ui::Panel* readyCountText;     // the ready countdown object (the match controller's duelReadyCount)
    TimerCountdown* duelModeTimer;  // the duel clock

    // The result panel's buttons: continue after a loss, home, play again. Home and play again
    // count a lost duel first (PlayerLoseDuels).
    ui::Button continueBtnDuelMode;
    ui::Button homeBtnDuelMode;
    ui::Button replayBtnDuelMode;

    DuelRewardHooks rewards;

    inline static DuelModeController* instance = nullptr;

private:
    [[nodiscard]] ECSSnake* PlayerSnake() const;
    void LeaveDuel(float loadingSeconds);
    engine::Routine After(float seconds, void (DuelModeController::*step)());

    Game& game_;
    GameManager& gm_;
    CameraState cameraBeforeDuel_;
    DuelState state_ = DuelState::Closed;
    bool decidedByClock_ = false;
    bool lossCounted_ = false;  // this duel's loss is in the record
};

// Adds the duel clock, the duel controller, the ready count and the team window to `game`, after
// its match controller.
void BuildDuelModes(Game& game, GameManager& gm);
