/*
 * Counts down before the fight and then starts it. The duelReadyCount panel switches this object
 * on and off, and each activation restarts the count. Update lowers the count by the frame time
 * and, at the end, frees the snakes, shows the clock and hides the panel.
 */
#include "game/DuelReadyCountdown.h"

#include <cmath>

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

void DuelReadyCountdown::OnEnable() {
    count = countdownValue;
    // No count rounds to -1 at the start, so the first update plays a tick.
    shownCount_ = -1;
}

void DuelReadyCountdown::Update() {
    countdownText.text = CountText(count);
    // A tick each time the number shown changes, a higher note as the fight starts.
    if (const long shown = std::lround(count); shown != shownCount_) {
        shownCount_ = shown;
        CallHook(game_.services.sound.Play, SoundCue::DuelCount);
    }
    count -= game_.scene.time.deltaTime;
    // Ending below 1 makes a start value of 3 last about 2 s.
    if (count >= 1) return;
    CallHook(game_.services.sound.Play, SoundCue::DuelGo);
    duelModeController->ActivateSnakes();
    timer->Show();
    // Checked first because a toggle would switch a running duel off.
    if (SnakeManager* manager = SnakeManager::instance; manager != nullptr && !manager->isDuelOn)
        manager->DuelModeToggle();
    gm_.screens.duelReadyCount.Hide();
}
