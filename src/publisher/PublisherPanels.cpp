/*
 * Runs the publisher's pages, its not-enough-money box and its tips. Most buttons only raise a bus
 * event; OnClientEventHandler() receives it and calls Open(), which loads the documents if needed,
 * shows the page and lets Bind() attach its clicks. Close() hides the page again and, for the
 * identity page, wipes what was typed. The two document pages share one paragraph position and one
 * pair of paging buttons.
 */
#include "publisher/PublisherPanels.h"

#include <SDL.h>

#include "core/GameContext.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "publisher/PublisherSdkInterface.h"
#include "publisher/RateManager.h"
#include "publisher/SDKManager.h"
#include "publisher/ShareFacility.h"

namespace {

void Raise(ClientEventType type) { GlobalObject<EventManager>::Instance().DispatchClientEvent(type); }

// Used both to register and to unregister. A new case in OnClientEventHandler() needs its event
// here too, or it is never delivered.
constexpr ClientEventType kWatched[] = {
    ClientEventType::ShowNotEnoughMoneyPanel, ClientEventType::ShowTip,         ClientEventType::OpenSettingPanel,
    ClientEventType::OpenEmailPanel,          ClientEventType::OpenUserAgreementPanel,
    ClientEventType::OpenPrivacyPolicyPanel,  ClientEventType::HidenSetingBtn,  ClientEventType::ShowSettingBtn,
};

} // namespace

// ---- CloseWithDelay ------------------------------------------------------------------------------

CloseWithDelay::CloseWithDelay(ui::Panel& target, float totalTime)
    : Behaviour("CloseWithDelay"), TotalTime(totalTime), target_(target) {
    // Each showing starts the countdown anew. The hook keeps this object's address, so the target
    // must not be shown after this object is gone.
    target_.onShow = [this] { left_ = TotalTime; };
}

void CloseWithDelay::Update() {
    if (!target_.active) return;
    left_ -= GetScene().time.deltaTime;
    // With a TotalTime of 1 and frames of 0.4 seconds, 0.6, 0.2 and -0.2 remain, and the third
    // frame hides the panel.
    if (left_ <= 0) target_.Hide();
}

// ---- CloseBtn -------------------------------------------------------------------------------------

void CloseBtn(std::string_view objectName, bool maskScreenExists, GameContext& game) {
    // For this one object, an existing mask screen holds back both the banner and the reward
    // event.
    if (objectName == "NoBuyEggs" && maskScreenExists) return;
    // The hook may be unset; the reward event is raised either way.
    if (game.services.ads.ShowBanner) game.services.ads.ShowBanner("0");
    Raise(ClientEventType::StartSpawnItemReward);
}

// ---- The panels -----------------------------------------------------------------------------------

PublisherPanels::PublisherPanels(GameContext& game, ShareFacility& share, RateManager& links, StoreChannel channel)
    : Behaviour("PublisherPanels"), game_(game), share_(share), links_(links), channel_(channel) {}

std::string_view PublisherPanels::NameOf(Page page) {
    switch (page) {
        case Page::Email: return "UiCanvas_EmailPanel";
        case Page::UserAgreement: return "UiCanvas_UserAgreement";
        case Page::PrivacyPolicy: return "UiCanvas_PrivacyPolicy";
        case Page::IdCard: return "UiCanvas_IdCard";
        case Page::Setting: break;
    }
    return "UiCanvas_SettingPanel";
}

void PublisherPanels::OnCreate() {
    for (const ClientEventType t : kWatched) GlobalObject<EventManager>::Instance().RegisterClientEventListener(t, this);
    notEnough.Hide();
    for (ui::Panel& p : pages_) p.Hide();
    // The buttons bind their own clicks once, as they first come up.
    BtnSetting.onClick = [] { Raise(ClientEventType::OpenSettingPanel); };
    EmailButton.onClick = [] {
        engine::Log("点击用户协议按钮");
        Raise(ClientEventType::OpenEmailPanel);
    };
    EmailButton.active = RulesOf(channel_).showsEmailButton;
    PrivacyPolicyButton.onClick = [] { Raise(ClientEventType::OpenPrivacyPolicyPanel); };
    UserAgreementButton.onClick = [] { Raise(ClientEventType::OpenUserAgreementPanel); };
    // The address is looked up at the click, not when the button is bound.
    MoreGame.onClick = [this] { links_.OpenLink(links_.Links().androidAppStoreUrl); };
    IdCardButton.onClick = [this] { Open(Page::IdCard); };
    // The same length that IdCard::Check() demands.
    idInput.characterLimit = 18;
    idField.onClick = [this] { idInput.Focus(); };
    idInput.onValueChanged = [this](std::string_view text) { idCard.Input = std::string(text); };
    // Ending the edit verifies the number just as the check button does, using the Input that the
    // change handler has kept up to date.
    idInput.onEndEdit = [this](std::string_view) { idCard.Verification(); };
}

void PublisherPanels::OnDestroy() {
    for (const ClientEventType t : kWatched)
        GlobalObject<EventManager>::Instance().UnRegisterClientEventListener(t, this);
}

void PublisherPanels::OnClientEventHandler(ClientEventType type, const ClientEventParam& param) {
    switch (type) {
        case ClientEventType::ShowNotEnoughMoneyPanel:
            notEnough.Show();
            // Bound at each showing, because OnClickCloseNotEnough() removes both clicks.
            CloseBtn_NotEnough.onClick = [this] { OnClickCloseNotEnough(); };
            AdBtn.onClick = [this] {
                // The empty function replaces whichever reward callback was set before, so an
                // earlier request's reward is not paid for this video.
                PublisherSdkInterface::Instance().OnRewardVideo = [](const std::string&) {};
                SDKManager& sdk = SDKManager::Instance();
                sdk.strings = &game_.strings;
                sdk.ShowReward();
            };
            break;
        case ClientEventType::ShowTip:
            // Unscaled time keeps the tip's duration independent of the game's time scale.
            share_.ShowText(ClientEventParamText(param), game_.scene.time.unscaledTime, kTipSeconds);
            break;
        case ClientEventType::OpenSettingPanel: Open(Page::Setting); break;
        case ClientEventType::OpenEmailPanel: Open(Page::Email); break;
        case ClientEventType::OpenUserAgreementPanel: Open(Page::UserAgreement); break;
        case ClientEventType::OpenPrivacyPolicyPanel: Open(Page::PrivacyPolicy); break;
        case ClientEventType::HidenSetingBtn: BtnSetting.active = false; break;
        case ClientEventType::ShowSettingBtn: BtnSetting.active = true; break;
        default: break;
    }
}

void PublisherPanels::OnClickCloseNotEnough() {
    CloseBtn_NotEnough.onClick = nullptr;
    AdBtn.onClick = nullptr;
    notEnough.Hide();
}

const std::vector<std::string>& PublisherPanels::Document(Page page) const {
    // Every page but the privacy policy maps to the user agreement; Bind() asks only for these two
    // documents.
    return page == Page::PrivacyPolicy ? texts.PrivacyPolicyContent : texts.UserAgreementContent;
}

void PublisherPanels::Open(Page page) {
    // The documents are read once, before the first of their pages opens.
    if ((page == Page::UserAgreement || page == Page::PrivacyPolicy) && !texts.loaded)
        texts.LoadUserAgreement(channel_, game_.strings.Code());
    // The texts are loaded by now, which Bind() needs in order to count paragraphs. Opening a page
    // that is already open binds it again and so returns a document to its start.
    pages_[Index(page)].Show();
    Bind(page);
}

void PublisherPanels::Bind(Page page) {
    closeButtons[Index(page)].onClick = [this, page] { Close(page); };
    switch (page) {
        case Page::Email:
            copyEmailButton.onClick = [this] {
                share_.SetText(kEmailAddress);
                // The system clipboard is used only while SDL's video part is running; the share
                // facility gets the address regardless.
                if (SDL_WasInit(SDL_INIT_VIDEO) != 0) SDL_SetClipboardText(std::string(kEmailAddress).c_str());
                // Hidden first, so that Show() starts from a hidden panel even if an earlier copy
                // left the message up.
                emailCopied.Hide();
                emailCopied.Show();
            };
            break;
        case Page::UserAgreement:
        case Page::PrivacyPolicy: {
            // The position and both paging buttons now serve this page, whichever document used
            // them before.
            firstParagraph = 0;
            const int count = static_cast<int>(Document(page).size());
            // Stepping back stops at the first paragraph instead of going negative.
            previousButton.onClick = [this] { firstParagraph = std::max(0, firstParagraph - kParagraphsShown); };
            nextButton.onClick = [this, count] {
                // Moves on only if a paragraph remains there: with steps of three and seven
                // paragraphs the position goes 0, 3, 6 and stays, as 9 is past the end.
                if (firstParagraph + kParagraphsShown < count) firstParagraph += kParagraphsShown;
            };
            break;
        }
        case Page::IdCard:
            // Cleared on opening as well as on closing, so the page comes up without an old number
            // or verdict.
            idCard.Clear();
            idInput.SetText("", false);
            checkButton.onClick = [this] {
                // Takes the field's present text, so the check does not depend on a change event
                // having come first.
                idCard.Input = idInput.Text();
                idCard.Verification();
            };
            break;
        case Page::Setting: break;
    }
}

void PublisherPanels::Close(Page page) {
    // Closing a closed page must do nothing; otherwise a second close of the settings would ask
    // for the banner and raise the reward event again.
    if (!IsOpen(page)) return;
    closeButtons[Index(page)].onClick = nullptr;
    if (page == Page::IdCard) {
        // The number goes with the page: nothing of it is kept.
        idCard.Clear();
        idInput.LoseFocus();
        idInput.SetText("", false);
    }
    pages_[Index(page)].Hide();
    // Only the settings page ends this way. Its name is not the one CloseBtn() holds back, so the
    // banner request and the reward event both go ahead.
    if (page == Page::Setting) CloseBtn("CloseButton_SettingPanel", false, game_);
}
