#pragma once
// The ready count before a duel's fight: counts down from the authored value, then sets the snakes
// free (each immune for a second), starts the duel clock and switches the snake manager's duel on.
//
// Active exactly while the match controller's `duelReadyCount` object is shown; showing it starts
// the count afresh. One per Game (BuildDuelModes adds it).
#include "engine/Behaviour.h"
#include "core/Widgets.h"

class DuelModeController;
class Game;
class GameManager;

class DuelReadyCountdown final : public engine::Behaviour {
public:
    // All of them outlive the countdown. The start value comes from the scene's "duel.countdownValue".
    DuelReadyCountdown(Game& game, GameManager& gm, DuelModeController& controller);

    void OnCreate() override;
    void OnDestroy() override;
    void OnEnable() override;
    // Shows the count, lowers it by the frame time and, below 1, ends the count.
    void Update() override;

    DuelModeController* duelModeController;
    ui::Panel* timer;  // the duel clock object
    ui::Text countdownText;
    float countdownValue = 3;
    float count = 0;

private:
    long shownCount_ = -1;  // the number last shown, for the countdown's tick
    Game& game_;
    GameManager& gm_;
};
