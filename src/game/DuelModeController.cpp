/*
 * Runs a duel from its opening through the result to the way out. Showing or hiding duelModeObject
 * activates or deactivates this object, so OnEnable opens a duel and OnDisable closes it. Timed
 * coroutines place the frozen snakes and start the ready count, which calls back into
 * ActivateSnakes. The snake manager's hooks then bring a win or a loss, and a loss can be
 * continued. state_ tells the leaving steps whether a loss is due, so it has to be read before the
 * object is hidden.
 */
#include "game/DuelModeController.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <limits>
#include <vector>
#include <string>

#include "bots/Population.h"
#include "bots/SnakeManager.h"
#include "engine/Components.h"
#include "engine/Log.h"
#include "engine/World.h"
#include "engine/Scene.h"
#include "food/FoodSpawner.h"
#include "game/DuelReadyCountdown.h"
#include "core/EventManager.h"
#include "game/Game.h"
#include "game/GameManager.h"
#include "core/PrefKeys.h"
#include "game/TeamModeWindow.h"
#include "game/TimerCountdown.h"
#include "progress/KavenTool.h"
#include "snake/ECSSnake.h"
#include "snake/Components.h"
#include "snake/SnakeSpawner.h"

namespace {

void Raise(ClientEventType type) { GlobalObject<EventManager>::Instance().DispatchClientEvent(type); }

// The panel is held by reference across the wait, so it must outlive the coroutine.
engine::Routine HideAfter(ui::Panel& panel, float seconds) {
    co_await engine::WaitForSeconds{seconds};
    panel.Hide();
}

} // namespace

DuelModeController::DuelModeController(Game& game, GameManager& gm, TimerCountdown& timer)
    : Behaviour("DuelModeController"), camera(&game.camera), readyCountText(&gm.screens.duelReadyCount),
      duelModeTimer(&timer), game_(game), gm_(gm) {}

// The pointer is borrowed from the spawner and is null without a spawner or a player snake. It is
// fetched anew for each use because clearing the field can end the snake's life.
ECSSnake* DuelModeController::PlayerSnake() const {
    const SnakeSpawner* spawner = SnakeSpawner::Instance;
    return spawner != nullptr ? spawner->playerSnake.get() : nullptr;
}

// ---- Wiring ------------------------------------------------------------------------------------

void DuelModeController::OnCreate() {
    // These handlers and the hooks below capture this, which is why OnDestroy has to take them out
    // again.
    gm_.screens.duelModeObject.onShow = [this] { SetActive(true); };
    gm_.screens.duelModeObject.onHide = [this] { SetActive(false); };

    DuelHooks& hooks = gm_.services.duel;
    hooks.UpdateDuelModeStates = [this] { UpdateDuelModeStates(); };
    hooks.EnableDuelObject = [this] { EnableDuelObject(); };
    hooks.DuelGoToHome = [this] { DuelGoToHome(); };
    hooks.DuelReplay = [this] { DuelReplay(); };
    hooks.QuitDuel = [this] {
        // Closing the game decides nothing: only a duel already lost goes on the record as lost.
        if (state_ == DuelState::Lost) PlayerLoseDuels();
    };
    hooks.DuelTimerOverDecision = [this] {
        // Set before the manager decides, so a result handler run by that decision already sees
        // that the clock ended the duel.
        decidedByClock_ = true;
        if (SnakeManager* manager = SnakeManager::instance) manager->DuelTimerOverDecision();
    };
    hooks.GameOverDuel = [this] { GameOverDuel(); };
    hooks.SpawnDuelPlayer = [this] {
        SnakeSpawner* spawner = SnakeSpawner::Instance;
        if (spawner == nullptr) return;
        const Population* population = Population::instance;
        spawner->SpawnDuelPlayer(population != nullptr ? population->duelMode_Position[0]
                                                       : game_.config.duel.positions[0]);
    };

    // Wired only if the snake manager exists by now; nothing here repeats the attempt later.
    if (SnakeManager* manager = SnakeManager::instance) {
        manager->duel.UpdateDuelModeStates = [this] { UpdateDuelModeStates(); };
        manager->duel.DuelModeWon = [this] { DuelModeWon(); };
        manager->duel.DestroyAllSnakesDuel = [this] { DestroyAllSnakesDuel(); };
        manager->duel.GameOverDuel = [this] { GameOverDuel(); };
    }

    continueBtnDuelMode.onClick = [this] { ResumeDuel(); };
    // The loss is recorded before the match controller takes over. If its path then reaches
    // CountLeftDuel, lossCounted_ keeps the same duel from being counted twice. The replay button
    // relies on this too.
    homeBtnDuelMode.onClick = [this] {
        PlayerLoseDuels();
        gm_.OnGameOverPlayButton_2();
    };
    replayBtnDuelMode.onClick = [this] {
        PlayerLoseDuels();
        gm_.OnReplayButtonPressed();
    };

    UpdateDuelModeStates();
}

void DuelModeController::OnDestroy() {
    gm_.screens.duelModeObject.onShow = nullptr;
    gm_.screens.duelModeObject.onHide = nullptr;
    DuelHooks& hooks = gm_.services.duel;
    const auto open = hooks.OpenTeamModeWindow;  // the team window's, not ours
    // Emptying the whole struct drops each hook that points into this object, so the one that
    // belongs to the team window has to be carried across.
    hooks = {};
    hooks.OpenTeamModeWindow = open;
    if (SnakeManager* manager = SnakeManager::instance) manager->duel = {};
}

// ---- Opening -----------------------------------------------------------------------------------

void DuelModeController::OnEnable() {
    // These three belong to a single duel and start afresh with each opening. The stored
    // kPlayerWon is not reset here and may still hold the result of an earlier duel.
    state_ = DuelState::Preparing;
    decidedByClock_ = false;
    lossCounted_ = false;
    DuelModeClicked();
    lookingForPlayersPanel.Show();

    if (Population* population = Population::instance) population->StopSnakeLoading();
    if (SnakeSpawner* spawner = SnakeSpawner::Instance) spawner->DestroyAllSnakes();
    if (FoodSpawner* food = FoodSpawner::Instance) food->SwitchToDuelModeAndReset();

    // Both waits start now. The snakes are placed after 1.5 s and the ready count starts after 3
    // to 4 s, so the field is filled at least 1.5 s before the count appears.
    StartCoroutine(After(kSetSnakesDelay, &DuelModeController::SetSnakesDuel), "SetSnakesDuel");
    const float start = game_.scene.random.Range(kStartDuelMin, kStartDuelMax);
    StartCoroutine(After(start, &DuelModeController::StartDuel), "StartDuel");

    // The whole field is in view for the duel; the follow camera takes over again afterwards.
    cameraBeforeDuel_ = *camera;
    // The camera was saved just above, before this change. Saving it later would make OnDisable
    // restore the duel view instead of the earlier one.
    camera->followEnabled = false;
    FitCamera();
}

// Leaves the saved camera alone, so it can be called again during a duel. The position comes from
// the food spawner when there is one and otherwise from the configuration; the size comes from the
// configuration either way.
void DuelModeController::FitCamera() {
    const FoodSpawner* food = FoodSpawner::Instance;
    camera->position = food != nullptr ? food->DuelCameraPosition() : game_.config.camera.duelPosition;
    camera->orthographicSize = game_.config.camera.duelSize;
}

void DuelModeController::OnDisable() {
    // From here on state_ no longer tells how the duel ended, so anything that depends on it must
    // run before the object is hidden.
    state_ = DuelState::Closed;
    *camera = cameraBeforeDuel_;
    // Set explicitly, so following resumes whatever the saved copy held.
    camera->followEnabled = true;
    SetNormalMode();
    gm_.screens.scoreboardCanvas_Duel.Hide();
    lookingForPlayersPanel.Hide();
}

engine::Routine DuelModeController::After(float seconds, void (DuelModeController::*step)()) {
    co_await engine::WaitForSeconds{seconds};
    (this->*step)();
}

// The pause comes last so that it covers the player as well as the opponents; a snake added after
// it would not be frozen by this call.
void DuelModeController::SetSnakesDuel() {
    if (Population* population = Population::instance) population->AddSnakesDuel();
    gm_.AddPlayer();
    if (SnakeSpawner* spawner = SnakeSpawner::Instance) spawner->PauseAllSnakes();
}

void DuelModeController::StartDuel() {
    StartDuelMode();
    lookingForPlayersPanel.Hide();
    state_ = DuelState::GetReady;
    // Showing this panel activates the ready countdown, which calls ActivateSnakes when it ends.
    readyCountText->Show();
}

void DuelModeController::ActivateSnakes() {
    state_ = DuelState::Fighting;
    // With a snake manager the release is left to it, as it also has the bots to start. Without
    // one the snakes are simply unpaused with the short immunity.
    if (SnakeManager* manager = SnakeManager::instance) {
        manager->ActivateSnakesAI_Duel();
    } else if (SnakeSpawner* spawner = SnakeSpawner::Instance) {
        spawner->UnPauseAllSnakes(kUnpauseImmuneSeconds);
    }
}

void DuelModeController::SetDuelMode() { gm_.gameMode = GameMode::DuelMode; }

void DuelModeController::SetNormalMode() { gm_.gameMode = GameMode::Normal; }

void DuelModeController::DuelModeClicked() {
    gm_.screens.loadingOverlay.Hide();
    gm_.screens.snakeLooknFellBoard.Hide();
    SetDuelMode();
}

void DuelModeController::EnableDuelObject() {
    Raise(ClientEventType::DestroyItemReward);
    // Showing the object runs OnEnable through onShow, so the duel is already being prepared when
    // this returns.
    gm_.screens.duelModeObject.Show();
}

void DuelModeController::StartDuelMode() {
    gm_.screens.InGameJoystickCanvas.Show();
    gm_.screens.scoreboardCanvas_Duel.Show();
    gm_.screens.inGameJoystickHomeButton.Hide();
    gm_.screens.mainMenuCanvas.Hide();
    gm_.screens.settingsCanvas.Hide();
}

// ---- Results -----------------------------------------------------------------------------------

void DuelModeController::UpdateDuelModeStates() {
    gm_.screens.duelModeWinText.text = std::to_string(game_.prefs.Get(kDuelModeWins));
    gm_.screens.duelModeLooseText.text = std::to_string(game_.prefs.Get(kDuelModeLoose));
}

void DuelModeController::GameOverDuel() {
    state_ = DuelState::Lost;
    CallHook(gm_.services.sound.Play, SoundCue::DuelLost);
    SnakeSpawner* spawner = SnakeSpawner::Instance;
    // This and isPlayerActive are turned back on by ExtendDuelMode if the player continues.
    if (spawner != nullptr) spawner->isGameStarted = false;
    // The player is out of the fight until a continue brings it back.
    gm_.isPlayerActive = false;
    gm_.dev_SpeedUp = false;
    gm_.screens.gameOverDuelCanvas.Show();
    // Only the result is stored here. The loss is added to the record when the player leaves,
    // because a continue may still turn this duel into a win.
    game_.prefs.Set(kPlayerWon, 0);
    game_.prefs.Save();

    readyCountText->Hide();
    gm_.screens.duelTimer.Hide();
    gm_.screens.duelWonImage.Hide();
    gm_.screens.gameOverImage.Show();

    gm_.screens.InGameJoystickCanvas.Hide();
    gm_.screens.inGameJoystickHomeButton.Show();
    continueBtnDuelMode.active = true;
    CallHook(rewards.HideEggs);

    ECSSnake* player = PlayerSnake();
    // Without a player snake the result panel is still shown, but no score is reported.
    if (player == nullptr) return;
    // The duel board gets the points the duel ended with, frozen field or not.
    ReportDuelScore(player->points);
    // Both ways of losing freeze the field first, so the player's body stays for a continue.
    if (player->isPaused) return;
    if (spawner != nullptr) spawner->DestroySnake(*player);
    engine::Log("game over snake");
}

void DuelModeController::ReportDuelScore(int score) {
    // Nothing is sent or kept for later while signed out; the outcome of a report is only logged.
    if (!gm_.services.gameService.isSignedIn) return;
    CallHook(gm_.services.gameService.ReportScore, gm_.duelleaderboard, score,
             [](bool success) { engine::Log(success ? "Update Score Success" : "Update Score Fail"); });
}

void DuelModeController::DuelModeWon() {
    state_ = DuelState::Won;
    CallHook(gm_.services.sound.Play, SoundCue::DuelWon);
    gm_.isPlayerActive = false;
    gm_.dev_SpeedUp = false;
    // With this at 1, PlayerLoseDuels returns at once, so the result panel's home and replay
    // buttons add no loss after a win.
    game_.prefs.Set(kPlayerWon, 1);
    game_.prefs.Save();
    gm_.screens.duelTimer.Hide();

    gm_.screens.gameOverDuelCanvas.Show();
    gm_.screens.duelWonImage.Show();
    gm_.screens.gameOverImage.Hide();

    gm_.screens.InGameJoystickCanvas.Hide();
    gm_.screens.inGameJoystickHomeButton.Show();

    // The points have to be read before the next line destroys the player's snake along with the
    // others.
    if (const ECSSnake* player = PlayerSnake()) ReportDuelScore(player->points);
    if (SnakeSpawner* spawner = SnakeSpawner::Instance) spawner->DestroyAllSnakes();
    // A won duel cannot be continued; GameOverDuel makes the button active again for a lost one.
    continueBtnDuelMode.active = false;
    CallHook(rewards.ShowEggsAndGetEggs);
}

void DuelModeController::DestroyAllSnakesDuel() {
    if (SnakeSpawner* spawner = SnakeSpawner::Instance) spawner->DestroyAllSnakes();
}

void DuelModeController::ResumeDuel() {
    if (state_ != DuelState::Lost) return;  // only a lost duel goes on
    // Leaving the Lost state also makes a second press of the button do nothing.
    state_ = DuelState::GetReady;
    decidedByClock_ = false;
    gm_.screens.gameOverDuelCanvas.Hide();
    readyCountText->Show();
    duelModeTimer->isExtendTimer = true;

    gm_.screens.gameOverImage.Hide();
    gm_.screens.InGameJoystickCanvas.Show();
    gm_.screens.inGameJoystickHomeButton.Hide();

    // The field is frozen: the player comes back where no snake lies near.
    SnakeSpawner* spawner = SnakeSpawner::Instance;
    ECSSnake* player = PlayerSnake();
    // A destroyed player snake is not moved, though the ready count and the delayed restart still
    // go ahead.
    if (spawner != nullptr && player != nullptr && !player->isDestroyed) {
        // This is a copy, so the clamping below leaves the stored duel positions as they were.
        std::array<engine::float3, 4> places = Population::instance != nullptr ? Population::instance->duelMode_Position
                                                                               : game_.config.duel.positions;
        // Each place lies well inside the field, whatever the window made of it.
        const engine::float3 corner = spawner->duelCorner;
        for (engine::float3& p : places) {
            // The corner has a positive x and a negative z, hence the swapped signs on the next
            // line; std::clamp needs its lower bound first. With a corner at x 10 and z -6 the
            // limits are 8 and 4.8 either way, so a place at (9, 5) moves to (8, 4.8).
            p.x = std::clamp(p.x, -corner.x * kPlaceInside, corner.x * kPlaceInside);
            p.z = std::clamp(p.z, corner.z * kPlaceInside, -corner.z * kPlaceInside);
        }
        const int best = FarthestFromSnakes(*spawner, places, player);
        spawner->MoveSnake(*player, places[static_cast<std::size_t>(best)]);
    }

    // The snakes stay frozen until this step runs 2.5 s later.
    StartCoroutine(After(kExtendDelay, &DuelModeController::ExtendDuelMode), "ExtendDuelMode");
}

// Finds the smallest squared distance from each position to any ball that counts, then picks the
// position where that distance is largest. Squared distances order the same way as real ones, so
// no root is needed. The positions must not be empty, as the caller uses the result as an index.
int DuelModeController::FarthestFromSnakes(const SnakeSpawner& spawner, std::span<const engine::float3> positions,
                                           const ECSSnake* except) {
    // Starting at the largest float means the first ball always replaces it; with no balls all
    // entries stay equal and index 0 wins.
    std::vector<float> nearest(positions.size(), std::numeric_limits<float>::max());
    const auto consider = [&](int snakeId, engine::float3 ball) {
        // The id is used as a slot index, so one outside the slots is dropped first. Balls of
        // empty slots, destroyed snakes and the excepted snake are passed over too.
        if (snakeId < 0 || snakeId >= SnakeSpawner::kSnakeSlots) return;
        const auto& snake = spawner.snakes[static_cast<std::size_t>(snakeId)];
        if (!snake || snake->isDestroyed || snake.get() == except) return;
        for (std::size_t i = 0; i < positions.size(); ++i)
            nearest[i] = std::min(nearest[i], engine::DistanceSq(engine::XZ(positions[i]), engine::XZ(ball)));
    };
    const engine::World& world = spawner.world;
    world.Each<const engine::Translation, const SnakeHeadData>(
        [&](engine::Entity, const engine::Translation& t, const SnakeHeadData& head) { consider(head.snakeId, t.value); });
    world.Each<const engine::Translation, const PieceData>(
        [&](engine::Entity, const engine::Translation& t, const PieceData& piece) { consider(piece.snakeId, t.value); });
    int best = 0;
    // The strict comparison keeps the earlier position on a tie: nearest values of 4, 25, 9 and 25
    // give index 1.
    for (std::size_t i = 1; i < positions.size(); ++i)
        if (nearest[i] > nearest[static_cast<std::size_t>(best)]) best = static_cast<int>(i);
    return best;
}

// Takes back what the loss switched off before the snakes are set free. state_ is not touched
// here; it becomes Fighting when the ready count calls ActivateSnakes.
void DuelModeController::ExtendDuelMode() {
    SnakeSpawner* spawner = SnakeSpawner::Instance;
    if (ECSSnake* player = PlayerSnake()) player->isDuelModeDestroyed = false;
    gm_.isPlayerActive = true;
    if (spawner != nullptr) {
        spawner->isGameStarted = true;
        spawner->UnPauseAllSnakes(kUnpauseImmuneSeconds);
    }
    duelModeTimer->ExtendTime();
}

void DuelModeController::PlayerLoseDuels() {
    // Losing, continuing, losing again and going home takes a record of 4 to 5, not 6, since a
    // continue does not clear lossCounted_. If the continued duel is won instead, the stored win
    // stops the count.
    if (game_.prefs.Get(kPlayerWon) == 1 || lossCounted_) return;
    lossCounted_ = true;
    game_.prefs.Set(kDuelModeLoose, game_.prefs.Get(kDuelModeLoose) + 1);
    game_.prefs.Save();
    UpdateDuelModeStates();
}

// ---- Leaving -----------------------------------------------------------------------------------

void DuelModeController::LeaveDuel(float loadingSeconds) {
    if (SnakeSpawner* spawner = SnakeSpawner::Instance) spawner->DestroyAllSnakes();
    // The call is a toggle, so it is made only while the duel is on; otherwise it would switch the
    // duel on.
    if (SnakeManager* manager = SnakeManager::instance; manager != nullptr && manager->isDuelOn)
        manager->DuelModeToggle();
    gm_.isPlayerActive = false;
    // Left in the ready count or the fight: neither the count nor the clock may run on at home.
    readyCountText->Hide();
    gm_.screens.duelTimer.Hide();

    // This runs OnDisable, which restores the camera and the normal mode and sets state_ to
    // Closed.
    gm_.screens.duelModeObject.Hide();

    gm_.screens.gameOverDuelCanvas.Hide();
    gm_.screens.InGameCanvas.Hide();
    gm_.screens.loadingGUI.Show();
    // This object is inactive now: the match controller keeps the loading screen's time.
    gm_.StartCoroutine(HideAfter(gm_.screens.loadingGUI, loadingSeconds), "DuelLoading");
}

void DuelModeController::CountLeftDuel() {
    // The ready count or the fight itself: walking out loses the duel. Before the opponents are
    // on the field nothing was played; a won duel stays won.
    if (state_ == DuelState::GetReady || state_ == DuelState::Fighting) {
        // An earlier duel may have left a 1 here, and PlayerLoseDuels would then skip this loss.
        game_.prefs.Set(kPlayerWon, 0);
        game_.prefs.Save();
    }
    // Preparing and Won are left out, so neither adds a loss.
    if (state_ == DuelState::GetReady || state_ == DuelState::Fighting || state_ == DuelState::Lost) PlayerLoseDuels();
}

void DuelModeController::DuelGoToHome() {
    // Must come before LeaveDuel, which hides the duel object and so sets state_ to Closed; after
    // that no loss would be counted.
    CountLeftDuel();
    LeaveDuel(kHomeLoadingSeconds);
    gm_.ResetData();
    // Left while still looking for players, the menu never went away, so its coming back does
    // not stop the play timer: stopped here, or the survival tip would find the player at home.
    KavenTool::IsStartTimer = false;
}

void DuelModeController::DuelReplay() {
    // As on the way home, the loss is settled while state_ is still known. The old duel is then
    // fully closed and reset before Restart_Duel opens the next one.
    CountLeftDuel();
    LeaveDuel(kReplayLoadingSeconds);
    DuelModeRestart();
    Restart_Duel();
}

void DuelModeController::DuelModeRestart() {
    gm_.screens.duelTimer.Hide();
    gm_.screens.duelWonImage.Hide();
    gm_.screens.gameOverImage.Show();
    gm_.ResetData();
}

void DuelModeController::Restart_Duel() {
    // The opening work sits in OnEnable, so the object has to go from hidden to shown for a new
    // duel to begin.
    if (gm_.screens.duelModeObject.active) gm_.screens.duelModeObject.Hide();
    EnableDuelObject();
}

// ---- Building ----------------------------------------------------------------------------------

void BuildDuelModes(Game& game, GameManager& gm) {
    // The order matters: the controller takes the timer by reference, and the ready countdown
    // takes the controller.
    TimerCountdown& timer = game.scene.Add<TimerCountdown>(false, game, gm);
    DuelModeController& controller = game.scene.Add<DuelModeController>(false, game, gm, timer);
    game.scene.Add<DuelReadyCountdown>(false, game, gm, controller);
    game.scene.Add<TeamModeWindow>(gm);
}
