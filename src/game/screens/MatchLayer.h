#pragma once
// The in-match layer: the player's length, the scoreboards, the sprint indicator, the home button,
// the baby's badge, the steering and sprint controls, and in a duel its count and clock.
#include <string>

#include "core/ScreenStack.h"

class AchievementManager;
class DuelReadyCountdown;
class Game;
class GameManager;
class JoyStickManager;
class Population;
class TimerCountdown;

class MatchLayer final : public Screen {
public:
    // Which parts of the layer are up this frame; each is drawn on its own.
    struct Parts {
        bool length = false;      // the player's length, bottom centre
        bool scoreboard = false;  // the classic board, top right
        bool teamTotals = false;  // the team totals, top right
        bool duelBoard = false;   // the duel board, top right
        bool speed = false;       // the sprint indicator
        bool homeButton = false;  // top left, 3 s into a match
        bool babyBox = false;     // the baby companion's badge
        bool controls = false;    // the steering and sprint controls
        bool readyCount = false;  // the duel's count before the fight
        bool clock = false;       // the duel's clock
        bool killNotice = false;  // the player has just killed a snake
        bool steeringHint = false; // the first match's note on how to steer
        bool killText = false;    // the shaking text of a kill, one kill in three
    };

    // How long the notice of a kill stays up.
    static constexpr double kKillNoticeSeconds = 2.0;

    // `game` and `gm` outlive the layer.
    MatchLayer(Game& game, GameManager& gm);

    [[nodiscard]] bool IsUp() const override;
    void Controls(std::vector<ScreenControl>& out) override;
    // Going back leaves the match for home, as the home button does.
    BackResult Back() override;

    [[nodiscard]] Parts Shown() const;
    [[nodiscard]] const std::string& LengthText() const;
    // The duel's ready count and clock as shown ("3", "45"); empty outside a duel.
    [[nodiscard]] std::string_view ReadyCountText() const;
    [[nodiscard]] std::string_view ClockText() const;
    [[nodiscard]] bool Sprinting() const;
    // The snake the player killed last.
    [[nodiscard]] const std::string& LastKillName() const;
    // What the boards and the controls show; null while missing (a game without controls).
    [[nodiscard]] const Population* Board() const { return population_; }
    [[nodiscard]] const JoyStickManager* SteeringControls() const;
    // The kill text's string-table key and its rotation now, in degrees; empty while none shows.
    [[nodiscard]] std::string_view KillTextKey() const;
    [[nodiscard]] float KillTextRotation() const;

    ui::Button homeButton;

private:
    Game& game_;
    GameManager& gm_;
    const Population* population_;
    const DuelReadyCountdown* readyCount_;
    const TimerCountdown* clock_;
    const AchievementManager* achievements_;
    mutable const JoyStickManager* controls_ = nullptr;  // added after the match, found when first asked
};
