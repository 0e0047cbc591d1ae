/*
 * Shows the statistics panel as a card whose open state is the panel's own, while the duel record
 * is read from the preferences on each call, so it is current without a refresh.
 */
#include "game/screens/RecordsCard.h"

#include "core/PrefKeys.h"
#include "engine/PlayerPrefs.h"
#include "progress/PlayerStatsPanel.h"

RecordsCard::RecordsCard(PlayerStatsPanel& panel, const engine::PlayerPrefs& prefs)
    : Screen("records", 40, true), panel_(panel), prefs_(prefs) {
    closeButton.onClick = [this] { panel_.SetActive(false); };
}

bool RecordsCard::IsUp() const { return panel_.IsActive(); }

bool RecordsCard::Open() {
    // Opening fills the texts, so a panel that is already open needs an explicit refresh to show
    // new figures.
    if (panel_.IsActive()) panel_.Refresh();
    panel_.SetActive(true);
    return true;
}

void RecordsCard::Controls(std::vector<ScreenControl>& out) { Add(out, "close", closeButton); }

BackResult RecordsCard::Back() {
    panel_.SetActive(false);
    return BackResult::Closed;
}

int RecordsCard::DuelWins() const { return prefs_.Get(kDuelModeWins); }

int RecordsCard::DuelLosses() const { return prefs_.Get(kDuelModeLoose); }
