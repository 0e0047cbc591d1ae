#pragma once
// The game-over card of a classic or team match: the match in numbers (length, place, kills, time
// alive) beside the best score, then play again or home. It waits until the player has seen the
// snake burst into orbs.
#include <cstdint>
#include <string>

#include "core/ScreenStack.h"

class Game;
class GameManager;
class PlayerStatsManager;
class Population;
class SnakeSpawner;

class GameOverCard final : public Screen {
public:
    // How long the dead snake's burst shows before the card comes up.
    static constexpr double kBurstSeconds = 1.0;

    // `game` and `gm` outlive the card.
    GameOverCard(Game& game, GameManager& gm);

    [[nodiscard]] bool IsUp() const override;
    void Controls(std::vector<ScreenControl>& out) override;
    // Going back takes the way home, as the home button does.
    BackResult Back() override;

    [[nodiscard]] const std::string& LengthText() const;
    // The player's place on the last board that ranked it; 0 when none did.
    [[nodiscard]] int Rank() const;
    [[nodiscard]] int Kills() const;
    [[nodiscard]] std::int64_t SurvivalTicks() const;
    // The best score, this match included.
    [[nodiscard]] int Best() const;

    ui::Button replayButton;
    ui::Button homeButton;

private:
    Game& game_;
    GameManager& gm_;
    const Population* population_;
    const PlayerStatsManager* stats_;
    const SnakeSpawner* spawner_;
    double shownAt_ = 0;  // real time the controller showed the panel
};
