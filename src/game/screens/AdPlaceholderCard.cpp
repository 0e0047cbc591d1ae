/*
 * Puts one AdPlaceholders panel on the screen stack, with the kind choosing the name, the order
 * and the flag that is false for the banner alone. The card keeps no open state: it asks the
 * shared panels each time and closes through them.
 */
#include "game/screens/AdPlaceholderCard.h"

namespace {

const char* NameOf(AdPlaceholders::Kind kind) {
    switch (kind) {
        case AdPlaceholders::Kind::Inters: return "ad.inters";
        case AdPlaceholders::Kind::RewardVideo: return "ad.video";
        case AdPlaceholders::Kind::Banner: break;
    }
    return "ad.banner";
}

// Over every card of the game but the loading screen; the banner over the layers only.
int OrderOf(AdPlaceholders::Kind kind) { return kind == AdPlaceholders::Kind::Banner ? 40 : 90; }

} // namespace

AdPlaceholderCard::AdPlaceholderCard(AdPlaceholders& panels, AdPlaceholders::Kind kind)
    : Screen(NameOf(kind), OrderOf(kind), kind != AdPlaceholders::Kind::Banner), panels_(panels), kind_(kind) {
    closeButton.onClick = [this] { panels_.Close(kind_); };
}

bool AdPlaceholderCard::IsUp() const { return panels_.IsOpen(kind_); }

void AdPlaceholderCard::Controls(std::vector<ScreenControl>& out) { Add(out, "close", closeButton); }

BackResult AdPlaceholderCard::Back() {
    // None leaves the panel open and the reward unpaid; the other kinds take the same path as a
    // press of the button.
    if (kind_ == AdPlaceholders::Kind::RewardVideo) return BackResult::None;
    closeButton.Click();
    return BackResult::Closed;
}
