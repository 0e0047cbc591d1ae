/*
 * Turns the state of the daily claim into the look of the menu button. Each fixed step asks
 * DailyReward anew for the time left and the availability, so no countdown is kept here; a press
 * announces DestroyItemReward before the panel opens.
 */
#include "rewards/DailyTimer.h"

#include <cstdio>

#include "core/EventManager.h"
#include "core/GameContext.h"
#include "rewards/DailyReward.h"

DailyTimer::DailyTimer(GameContext& game, DailyReward& dailyReward)
    : Behaviour("DailyTimer"), game_(game), dailyReward_(dailyReward) {
    timeSlider.fill = ui::Picture::Fill::Radial;
    timeSlider.fillAmount = 0;
}

void DailyTimer::OnCreate() {
    btn.onClick = [this] { OnBtnClick(); };
    Refresh();
}

// 3725 seconds gives 01:02:05, and a full 86400 gives 00:00:00 because the hours wrap at 24.
std::string DailyTimer::CountdownText(int seconds) {
    const int hours = (seconds / 3600) % 24, minutes = (seconds / 60) % 60, rest = seconds % 60;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", hours, minutes, rest);
    return text;
}

void DailyTimer::FixedUpdate() {
    Refresh();
    const bool shown = game_.screens.mainMenuCanvas.active;
    // Set only on the step where the menu turns from hidden to shown, after Refresh has brought
    // interactable up to date.
    if (shown && !menuShown_) Pulse = btn.interactable;
    menuShown_ = shown;
}

void DailyTimer::Refresh() {
    const int remaining = dailyReward_.GetRemainingTimeNormal();
    if (dailyReward_.CheckAvailableReward() || remaining <= 0) {
        timer.active = false;
        timeSlider.SetFill(0);
        btn.interactable = true;
        shiny.Show();
        return;
    }
    timer.active = true;
    timer.text = CountdownText(remaining);
    // With 21600 seconds left the fill is 21600 / 86400 = 0.25.
    timeSlider.SetFill(static_cast<float>(remaining) / static_cast<float>(DailyReward::kDaySeconds));
    btn.interactable = false;
    shiny.Hide();
}

void DailyTimer::OnBtnClick() {
    GlobalObject<EventManager>::Instance().DispatchClientEvent(ClientEventType::DestroyItemReward);
    dailyReward_.panel.Show();
}
