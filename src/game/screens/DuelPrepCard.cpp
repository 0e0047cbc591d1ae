/*
 * Up while the duel controller's search panel is active; going back leaves the match through the
 * GameManager, and there are no controls.
 */
#include "game/screens/DuelPrepCard.h"

#include "game/DuelModeController.h"
#include "game/GameManager.h"

DuelPrepCard::DuelPrepCard(GameManager& gm, const DuelModeController& duel)
    : Screen("duelprep", 50, true), gm_(gm), duel_(duel) {}

bool DuelPrepCard::IsUp() const { return duel_.lookingForPlayersPanel.active; }

BackResult DuelPrepCard::Back() {
    gm_.LeaveMatch();
    return BackResult::Home;
}
