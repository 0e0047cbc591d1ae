#pragma once
// The result of a duel: won or lost, the duel record, and continue (after a first lost life),
// play again or home. Its buttons are the duel controller's own.
#include "core/ScreenStack.h"

class DuelModeController;
struct MatchScreens;

class DuelResultCard final : public Screen {
public:
    // Both outlive the card.
    DuelResultCard(const MatchScreens& screens, DuelModeController& duel);

    [[nodiscard]] bool IsUp() const override;
    void Controls(std::vector<ScreenControl>& out) override;
    // Going back leaves as the home button does: a lost duel is counted first.
    BackResult Back() override;

    [[nodiscard]] bool Won() const;
    [[nodiscard]] bool OffersContinue() const;
    [[nodiscard]] const std::string& WinsText() const;
    [[nodiscard]] const std::string& LossesText() const;
    [[nodiscard]] const DuelModeController& Duel() const { return duel_; }

private:
    const MatchScreens& screens_;
    DuelModeController& duel_;
};
