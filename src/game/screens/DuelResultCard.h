#pragma once
// The result of a duel: won or lost, the duel record, and continue (after a first lost life),
// play again or home. Its buttons are the duel controller's own.
#include "core/ScreenStack.h"

class DuelModeController;
struct MatchScreens;
namespace engine {
class PlayerPrefs;
}

class DuelResultCard final : public Screen {
public:
    // Everything passed outlives the card.
    DuelResultCard(const MatchScreens& screens, DuelModeController& duel, const engine::PlayerPrefs& prefs);

    [[nodiscard]] bool IsUp() const override;
    void Controls(std::vector<ScreenControl>& out) override;
    // Going back leaves as the home button does: a lost duel is counted first.
    BackResult Back() override;

    [[nodiscard]] bool Won() const;
    [[nodiscard]] bool OffersContinue() const;
    // The duel record as it stands in the store: the loss of a lost duel counts once the card is
    // left (home or play again), not while it offers the continue.
    [[nodiscard]] int Wins() const;
    [[nodiscard]] int Losses() const;
    [[nodiscard]] const DuelModeController& Duel() const { return duel_; }
    // The box that announces the egg a win pays (none in a Game without the rewards).
    void SetEggBox(const ui::Panel* box) { eggBox_ = box; }
    [[nodiscard]] bool ShowsEgg() const { return eggBox_ != nullptr && eggBox_->active && Won(); }

private:
    const MatchScreens& screens_;
    DuelModeController& duel_;
    const engine::PlayerPrefs& prefs_;
    const ui::Panel* eggBox_ = nullptr;
};
