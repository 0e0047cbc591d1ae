#pragma once
// The duel being prepared: "looking for players" while the opponents come in.
#include "core/ScreenStack.h"

class DuelModeController;
class GameManager;

class DuelPrepCard final : public Screen {
public:
    // Both outlive the card.
    DuelPrepCard(GameManager& gm, const DuelModeController& duel);

    [[nodiscard]] bool IsUp() const override;
    void Controls(std::vector<ScreenControl>&) override {}
    // Going back gives up the duel before it starts and goes home.
    BackResult Back() override;

private:
    GameManager& gm_;
    const DuelModeController& duel_;
};
