/*
 * Holds one pending mask purchase: Ask fills it from the pressed icon and shows the buy box, yes
 * hands it to the egg manager, and either answer clears it. Visibility is read from that box.
 */
#include "game/screens/MaskBuyCard.h"

#include "customisation/MaskGUIScript.h"

MaskBuyCard::MaskBuyCard(EggsManager& eggs) : Screen("masks.buy", 48, true), eggs_(eggs) {
    yesButton.onClick = [this] {
        (void)eggs_.YesToBuy(selector_);
        // Drops the callback and the icon pointer it captured, which would dangle once the icon's
        // tab is rebuilt.
        selector_ = {};
    };
    noButton.onClick = [this] {
        eggs_.NoToBuy();
        selector_ = {};
    };
}

void MaskBuyCard::Ask(MaskSelector& selector) {
    // The icon lives until its tab is rebuilt, which cannot happen while this card stands over it.
    selector_ = {selector.price, selector.maskType, [icon = &selector] { icon->UnlockAndSelect(); }};
    picture_ = selector.maskImageHolder;
    eggs_.eggBuyBox.Show();
}

bool MaskBuyCard::IsUp() const { return eggs_.eggBuyBox.active; }

void MaskBuyCard::Controls(std::vector<ScreenControl>& out) {
    Add(out, "yes", yesButton);
    Add(out, "no", noButton);
}

BackResult MaskBuyCard::Back() {
    noButton.Click();
    return BackResult::Closed;
}
