/*
 * Adapts the publisher's panels to the screen stack. Each card keeps a reference to its panel,
 * reads visibility from it and lists the panel's own buttons, so open state lives in the panels
 * alone. One class serves the settings page and its subpages, choosing name, layer and controls by
 * the page value. The corner layer instead depends on the home screen and on the stack's top card.
 */
#include "game/screens/PublisherCards.h"

#include "game/UiCanvas_TipPanel.h"
#include "publisher/UiCanvas_SkinPanel.h"

namespace {

using Page = PublisherPanels::Page;

// The result becomes the screen's name. Setting leaves the switch for the final return, which also
// covers a value outside the enum.
const char* NameOf(Page page) {
    switch (page) {
        case Page::Email: return "email";
        case Page::UserAgreement: return "agreement";
        case Page::PrivacyPolicy: return "privacy";
        case Page::IdCard: return "idcard";
        case Page::Setting: break;
    }
    return "pubsettings";
}

} // namespace

// Under the advertising placeholders (an interstitial covers the tip), over every other card.
TipCard::TipCard(UiCanvas_TipPanel& tip) : Screen("tip", 85, true), tip_(tip) {}
bool TipCard::IsUp() const { return tip_.panel.active; }
void TipCard::Controls(std::vector<ScreenControl>& out) { Add(out, "close", tip_.BtnClose); }
BackResult TipCard::Back() {
    // Runs the panel's own close handler rather than clearing the active flag, so going back takes
    // the panel's normal way out.
    tip_.OnClickClose();
    return BackResult::Closed;
}

FreeSkinCard::FreeSkinCard(UiCanvas_SkinPanel& skin) : Screen("freeskin", 60, true), skin_(skin) {}
bool FreeSkinCard::IsUp() const { return skin_.panel.active; }
void FreeSkinCard::Controls(std::vector<ScreenControl>& out) {
    Add(out, "claim", skin_.BtnClaim);
    Add(out, "close", skin_.BtnClose);
    Add(out, "toggle", skin_.BtnToggle);
}

NotEnoughCard::NotEnoughCard(PublisherPanels& panels) : Screen("notenough", 80, true), panels_(panels) {}
bool NotEnoughCard::IsUp() const { return panels_.notEnough.active; }
void NotEnoughCard::Controls(std::vector<ScreenControl>& out) {
    Add(out, "ad", panels_.AdBtn);
    Add(out, "close", panels_.CloseBtn_NotEnough);
}
BackResult NotEnoughCard::Back() {
    panels_.OnClickCloseNotEnough();
    return BackResult::Closed;
}

// The pages stack in the order they open from the settings page, each over the one before.
PublisherPageCard::PublisherPageCard(PublisherPanels& panels, PublisherPanels::Page page)
    : Screen(NameOf(page), 70 + static_cast<int>(page), true), panels_(panels), page_(page) {}
bool PublisherPageCard::IsUp() const { return panels_.IsOpen(page_); }
void PublisherPageCard::Controls(std::vector<ScreenControl>& out) {
    // Adds only what the page itself offers; the close button follows for every page. The two
    // legal texts share one pair of paging buttons.
    switch (page_) {
        case Page::Setting:
            Add(out, "email", panels_.EmailButton);
            Add(out, "agreement", panels_.UserAgreementButton);
            Add(out, "privacy", panels_.PrivacyPolicyButton);
            Add(out, "idcard", panels_.IdCardButton);
            Add(out, "moregames", panels_.MoreGame);
            break;
        case Page::Email: Add(out, "copy", panels_.copyEmailButton); break;
        case Page::UserAgreement:
        case Page::PrivacyPolicy:
            Add(out, "previous", panels_.previousButton);
            Add(out, "next", panels_.nextButton);
            break;
        case Page::IdCard:
            Add(out, "number", panels_.idInput);
            Add(out, "check", panels_.checkButton);
            break;
    }
    // The page's number is the index here and also its offset above layer 70, so reordering the
    // enum changes both. closeButtons needs an entry for each page, in enum order.
    Add(out, "close", panels_.closeButtons[static_cast<std::size_t>(page_)]);
}
BackResult PublisherPageCard::Back() {
    panels_.Close(page_);
    return BackResult::Closed;
}

PublisherCorner::PublisherCorner(PublisherPanels& panels, const Screen& home, const ScreenStack& stack)
    : Screen("publisher", -1, false), panels_(panels), home_(home), stack_(stack) {}
// Asked afresh on each call: a card opening over home hides the button, and it returns when the
// last card closes.
bool PublisherCorner::IsUp() const { return home_.IsUp() && stack_.TopCard() == nullptr; }
void PublisherCorner::Controls(std::vector<ScreenControl>& out) { Add(out, "settings", panels_.BtnSetting); }
