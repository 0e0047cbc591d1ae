#pragma once
// The player's records, opened from the home screen: the best and the last match's score, kills,
// survival and time as the longest snake (the statistics panel's eight texts, filled each time it
// opens) and the duel record. It closes with its button or by going back.
#include "core/ScreenStack.h"

class PlayerStatsPanel;
namespace engine {
class PlayerPrefs;
}

class RecordsCard final : public Screen {
public:
    // `panel` and `prefs` outlive the card.
    RecordsCard(PlayerStatsPanel& panel, const engine::PlayerPrefs& prefs);

    [[nodiscard]] bool IsUp() const override;
    void Controls(std::vector<ScreenControl>& out) override;
    BackResult Back() override;
    bool Open() override;

    [[nodiscard]] const PlayerStatsPanel& Panel() const { return panel_; }
    [[nodiscard]] int DuelWins() const;
    [[nodiscard]] int DuelLosses() const;

    ui::Button closeButton;

private:
    PlayerStatsPanel& panel_;
    const engine::PlayerPrefs& prefs_;
};
