/*
 * Presents a finished duel from state that others own: the canvases tell whether it is up and won,
 * the preferences hold the record, and the buttons belong to the duel controller. Nothing is
 * cached, so each call gives the present state.
 */
#include "game/screens/DuelResultCard.h"

#include "core/PrefKeys.h"
#include "core/Screens.h"
#include "engine/PlayerPrefs.h"
#include "game/DuelModeController.h"

DuelResultCard::DuelResultCard(const MatchScreens& screens, DuelModeController& duel, const engine::PlayerPrefs& prefs)
    : Screen("duelresult", 53, true), screens_(screens), duel_(duel), prefs_(prefs) {}

bool DuelResultCard::IsUp() const { return screens_.gameOverDuelCanvas.active; }

bool DuelResultCard::Won() const { return screens_.duelWonImage.active; }

bool DuelResultCard::OffersContinue() const { return !Won() && duel_.continueBtnDuelMode.active; }

int DuelResultCard::Wins() const { return prefs_.Get(kDuelModeWins); }

int DuelResultCard::Losses() const { return prefs_.Get(kDuelModeLoose); }

void DuelResultCard::Controls(std::vector<ScreenControl>& out) {
    // After a win the list is replay and home, even if the continue button is still active.
    if (OffersContinue()) Add(out, "continue", duel_.continueBtnDuelMode);
    Add(out, "replay", duel_.replayBtnDuelMode);
    Add(out, "home", duel_.homeBtnDuelMode);
}

BackResult DuelResultCard::Back() {
    duel_.homeBtnDuelMode.Click();
    return BackResult::Home;
}
