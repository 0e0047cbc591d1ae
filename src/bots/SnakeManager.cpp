/*
 * Holds the bots back until sign-in has been answered, and settles duels by survival or by points.
 * The sign-in callback sets isLoaded, which the loading routine polls before it swaps the loading
 * screen for the menu. In a duel, Update looks for the last survivor, while DuelTimerOverDecision
 * compares points; a win by either path goes through PlayerWonDuel.
 */
#include "bots/SnakeManager.h"

#include <string_view>

#include "engine/Log.h"
#include "engine/Scene.h"
#include "core/GameContext.h"
#include "core/PrefKeys.h"
#include "progress/GameService.h"
#include "snake/ECSSnake.h"
#include "snake/SnakeSpawner.h"

SnakeManager::SnakeManager(GameContext& game, GameService& service)
    : Behaviour("SnakeManager"), game_(game), service_(service) {}

void SnakeManager::OnStart() {
    if (IsDestroyed()) return;
    spawner = SnakeSpawner::Instance;
    menuUI = &game_.screens.mainMenuCanvas;
    lnf = &game_.screens.snakeLooknFellBoard;
    // The routine polls the flag, so it works whether the answer arrives during the Authenticate
    // call or many frames later.
    if (!isLoaded) StartCoroutine(LoadingRoutine(), "LoadingRoutine");
    service_.Authenticate([this](bool success) {
        game_.services.gameService.isSignedIn = success;
        if (success) {
            engine::Log("signed in to the game service");
            if (onSignedIn) onSignedIn();
        } else {
            engine::Log("signing in to the game service failed");
        }
        // Set on failure too, so a refused sign-in can't hold the game at the loading screen, and
        // set after onSignedIn, so that handler runs before the gate opens.
        isLoaded = true;
    });
}

engine::Routine SnakeManager::LoadingRoutine() {
    co_await engine::WaitUntil{[this] { return isLoaded; }};
    co_await engine::WaitForSeconds{kLoadedWait};
    co_await engine::NextFrame{};
    // The loading screen keeps a player from starting a match before this; a match started
    // anyway (the headless player) keeps its screens.
    if (!game_.Match().isPlayerActive) {
        if (lnf != nullptr) lnf->Show();
        if (menuUI != nullptr) menuUI->Show();
    }
    loadingUI.Hide();
}

void SnakeManager::Update() {
    if (instance != this || !isDuelOn || spawner == nullptr) return;
    const bool timerOver = game_.Match().isDuelTimerOver;
    if (spawner->GetSnakesRealCount() <= 1 && !timerOver && spawner->playerSnake) PlayerWonDuel();
}

void SnakeManager::CountTeamSnakes() {
    TeamASnakes = TeamBSnakes = TeamCSnakes = 0;
    if (spawner == nullptr) return;
    for (const auto& s : spawner->snakes) {
        if (!s || s->isDestroyed) continue;
        if (s->team == "A") ++TeamASnakes;
        else if (s->team == "B") ++TeamBSnakes;
        else if (s->team == "C") ++TeamCSnakes;
    }
}

// Call it only while isDuelOn is true: the closing toggle flips the flag, which also keeps Update
// from counting the win again. The record is saved before the hooks run, so they can show the new
// count.
void SnakeManager::PlayerWonDuel() {
    if (spawner != nullptr) spawner->isGameStarted = false;
    game_.prefs.Set(kDuelModeWins, game_.prefs.Get(kDuelModeWins) + 1);
    game_.prefs.Save();
    if (duel.UpdateDuelModeStates) duel.UpdateDuelModeStates();
    if (duel.DuelModeWon) duel.DuelModeWon();
    DuelModeToggle();
}

// With the player at 300, rivals at 300 and 250 leave leader null and the player wins; a rival at
// 310 means a loss.
void SnakeManager::DuelTimerOverDecision() {
    if (spawner == nullptr || spawner->GetSnakesRealCount() == 0 || !spawner->playerSnake) return;
    const int playerPoints = spawner->playerSnake->points;
    const ECSSnake* leader = nullptr;
    for (const auto& s : spawner->snakes) {
        if (!s || s->points <= playerPoints) continue;
        if (leader == nullptr || s->points > leader->points) leader = s.get();
    }
    if (leader == nullptr) {
        // A tie goes to the player.
        PlayerWonDuel();
        if (duel.DestroyAllSnakesDuel) duel.DestroyAllSnakesDuel();
        return;
    }
    PauseDuelModeSnakes();
    if (duel.GameOverDuel) duel.GameOverDuel();
}

void SnakeManager::PauseDuelModeSnakes() {
    if (spawner != nullptr) spawner->PauseAllSnakes();
}

void SnakeManager::UnpauseDuelModeSnakes() {
    if (spawner != nullptr) spawner->UnPauseAllSnakes(kUnpauseImmuneSeconds);
}

void SnakeManager::ActivateSnakesAI_Duel() {
    if (spawner != nullptr) spawner->UnPauseAllSnakes(kUnpauseImmuneSeconds);
}
