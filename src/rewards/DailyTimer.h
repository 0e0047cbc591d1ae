#pragma once
// The menu's daily button: counts down to the next claim with a text and a fill, and glows while a
// claim is available; a press opens the daily panel. It pulses when the menu shows it pressable.
//
// One per Game (BuildRewards adds it), refreshed on every fixed step.
#include <string>

#include "core/Widgets.h"
#include "engine/Behaviour.h"

class DailyReward;
class GameContext;

class DailyTimer final : public engine::Behaviour {
public:
    // `game` and `dailyReward` outlive the button.
    DailyTimer(GameContext& game, DailyReward& dailyReward);

    void OnCreate() override;
    void FixedUpdate() override;

    // The button's look for now: the countdown, the fill, the glow and whether it can be pressed.
    void Refresh();
    // The press: the gift items go and the daily panel opens.
    void OnBtnClick();

    // "HH:MM:SS" of a countdown of `seconds`, whole days dropped from the hours.
    [[nodiscard]] static std::string CountdownText(int seconds);

    ui::Picture timeSlider;  // radial fill: the share of the day still to wait
    ui::Button btn;
    ui::Text timer;
    ui::Panel shiny;
    // The button's pulse, set as the menu shows it: on while it can be pressed.
    bool Pulse = false;

private:
    GameContext& game_;
    DailyReward& dailyReward_;
    bool menuShown_ = false;
};
