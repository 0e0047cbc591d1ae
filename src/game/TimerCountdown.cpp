/*
 * Ties a countdown to the visibility of the controller's duelTimer: its show and hide callbacks
 * switch this behaviour on and off, OnEnable picks the starting count, and Update runs it down.
 */
#include "game/TimerCountdown.h"

#include <cmath>

#include "engine/Scene.h"
#include "game/Game.h"
#include "game/GameManager.h"

std::string CountText(float count) { return std::to_string(std::lround(count)); }

TimerCountdown::TimerCountdown(Game& game, GameManager& gm)
    : Behaviour("TimerCountdown"), timerCount(game.config.duel.timerCount), game_(game), gm_(gm) {}

void TimerCountdown::OnCreate() {
    gm_.screens.duelTimer.onShow = [this] { SetActive(true); };
    gm_.screens.duelTimer.onHide = [this] { SetActive(false); };
}

void TimerCountdown::OnDestroy() {
    gm_.screens.duelTimer.onShow = nullptr;
    gm_.screens.duelTimer.onHide = nullptr;
}

void TimerCountdown::OnEnable() {
    if (isExtendTimer) {
        count = kExtendedCount;
        timerText.text = CountText(count);
    } else {
        count = timerCount;
    }
    isExtendTimer = false;
}

void TimerCountdown::Update() {
    timerText.text = CountText(count);
    count -= game_.scene.time.deltaTime;
    // The end comes below 1, not at 0: a count of 1.2 is shown as "1", a 0.25 s frame leaves 0.95,
    // and the clock stops without showing "0".
    if (count >= 1) return;
    gm_.isDuelTimerOver = true;
    gm_.screens.duelTimer.Hide();
}

void TimerCountdown::ExtendTime() {
    gm_.isDuelTimerOver = false;
    gm_.screens.duelTimer.Show();
}
