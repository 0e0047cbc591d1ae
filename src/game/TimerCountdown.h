#pragma once
// The duel clock: counts the fight down from the authored duel length (from 20 s after a
// continue) and tells the match controller when it has run out.
//
// Active exactly while the match controller's `duelTimer` object is shown: showing it starts the
// clock afresh, hiding it stops it. One per Game (BuildDuelModes adds it).
#include <string>

#include "engine/Behaviour.h"
#include "core/Widgets.h"

class Game;
class GameManager;

// A count shown as a whole number, halves rounded away from zero ("0" format).
[[nodiscard]] std::string CountText(float count);

class TimerCountdown final : public engine::Behaviour {
public:
    // Where the clock starts again after a continue, whatever the duel length.
    static constexpr float kExtendedCount = 20;

    // `game` and `gm` outlive the clock. The duel length comes from the scene's "duel.timerCount".
    TimerCountdown(Game& game, GameManager& gm);

    void OnCreate() override;
    void OnDestroy() override;
    // Starts from timerCount, or from kExtendedCount when isExtendTimer was set.
    void OnEnable() override;
    // Shows the count, lowers it by the frame time and, below 1, sets the controller's
    // isDuelTimerOver and hides the clock.
    void Update() override;

    // The clock runs again: the time-over flag clears and the clock object is shown, which
    // restarts it when it was hidden.
    void ExtendTime();

    ui::Text timerText;
    float timerCount = 60;
    float count = 0;
    bool isExtendTimer = false;

private:
    Game& game_;
    GameManager& gm_;
};
