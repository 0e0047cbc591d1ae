#include "game/screens/DuelResultCard.h"

#include "core/Screens.h"
#include "game/DuelModeController.h"

DuelResultCard::DuelResultCard(const MatchScreens& screens, DuelModeController& duel)
    : Screen("duelresult", 53, true), screens_(screens), duel_(duel) {}

bool DuelResultCard::IsUp() const { return screens_.gameOverDuelCanvas.active; }

bool DuelResultCard::Won() const { return screens_.duelWonImage.active; }

bool DuelResultCard::OffersContinue() const { return !Won() && duel_.continueBtnDuelMode.active; }

const std::string& DuelResultCard::WinsText() const { return screens_.duelModeWinText.text; }

const std::string& DuelResultCard::LossesText() const { return screens_.duelModeLooseText.text; }

void DuelResultCard::Controls(std::vector<ScreenControl>& out) {
    if (OffersContinue()) Add(out, "continue", duel_.continueBtnDuelMode);
    Add(out, "replay", duel_.replayBtnDuelMode);
    Add(out, "home", duel_.homeBtnDuelMode);
}

BackResult DuelResultCard::Back() {
    duel_.homeBtnDuelMode.Click();
    return BackResult::Home;
}
