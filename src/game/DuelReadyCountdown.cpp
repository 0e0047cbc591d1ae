#include "game/DuelReadyCountdown.h"

#include "bots/SnakeManager.h"
#include "engine/Scene.h"
#include "game/DuelModeController.h"
#include "game/Game.h"
#include "game/GameManager.h"
#include "game/TimerCountdown.h"

DuelReadyCountdown::DuelReadyCountdown(Game& game, GameManager& gm, DuelModeController& controller)
    : Behaviour("DuelReadyCountdown"), duelModeController(&controller), timer(&gm.screens.duelTimer),
      countdownValue(game.config.duel.countdownValue), game_(game), gm_(gm) {}

void DuelReadyCountdown::OnCreate() {
    gm_.screens.duelReadyCount.onShow = [this] { SetActive(true); };
    gm_.screens.duelReadyCount.onHide = [this] { SetActive(false); };
}

void DuelReadyCountdown::OnDestroy() {
    gm_.screens.duelReadyCount.onShow = nullptr;
    gm_.screens.duelReadyCount.onHide = nullptr;
}

void DuelReadyCountdown::OnEnable() { count = countdownValue; }

void DuelReadyCountdown::Update() {
    countdownText.text = CountText(count);
    count -= game_.scene.time.deltaTime;
    if (count >= 1) return;
    duelModeController->ActivateSnakes();
    timer->Show();
    if (SnakeManager* manager = SnakeManager::instance; manager != nullptr && !manager->isDuelOn)
        manager->DuelModeToggle();
    gm_.screens.duelReadyCount.Hide();
}
