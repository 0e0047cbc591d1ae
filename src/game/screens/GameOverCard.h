#pragma once
// The game-over card of a classic or team match: the last length, play again, or home.
#include "core/ScreenStack.h"

class GameManager;

class GameOverCard final : public Screen {
public:
    // `gm` outlives the card.
    explicit GameOverCard(GameManager& gm);

    [[nodiscard]] bool IsUp() const override;
    void Controls(std::vector<ScreenControl>& out) override;
    // Going back takes the way home, as the home button does.
    BackResult Back() override;

    [[nodiscard]] const std::string& LengthText() const;

    ui::Button replayButton;
    ui::Button homeButton;

private:
    GameManager& gm_;
};
