/*
 * Exposes the menu's second zombie popup as a card, lending the menu's own buttons to the stack
 * and closing through the menu.
 */
#include "game/screens/PromoCard.h"

#include "game/MainMenuGUI.h"

PromoCard::PromoCard(MainMenuGUI& menu) : Screen("promo", 42, true), menu_(menu) {}

bool PromoCard::IsUp() const { return menu_.zombieDownloadPopup[1].active; }

void PromoCard::Controls(std::vector<ScreenControl>& out) {
    Add(out, "play", menu_.zombiePlayButton);
    Add(out, "close", menu_.zombieCloseButton);
}

BackResult PromoCard::Back() {
    menu_.CloseZombiePopup();
    return BackResult::Closed;
}
