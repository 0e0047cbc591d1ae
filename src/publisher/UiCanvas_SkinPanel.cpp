/*
 * Shows the trial mask, and on closing starts the chosen mode. Opening draws a mask and sets the
 * buttons; a claim goes through the SDK's reward callback and, once paid, ends in the same close
 * as the close button. The pick lives in KavenTool's shared state, which is read again when the
 * reward is paid.
 */
#include "publisher/UiCanvas_SkinPanel.h"

#include "core/CoroutineHelper.h"
#include "core/GameContext.h"
#include "customisation/MaskManager.h"
#include "engine/Log.h"
#include "progress/KavenTool.h"
#include "publisher/PublisherSdkInterface.h"
#include "publisher/SDKManager.h"

namespace {

void Raise(ClientEventType type) { GlobalObject<EventManager>::Instance().DispatchClientEvent(type); }

} // namespace

// Flipping bits of the game's seed keeps this source from starting at the same seed as one given
// the plain value.
UiCanvas_SkinPanel::UiCanvas_SkinPanel(GameContext& game)
    : Behaviour("UiCanvas_SkinPanel"), game_(game), offerRandom_(game.options.seed ^ 0x5eed0ff3u) {}

void UiCanvas_SkinPanel::OnCreate() {
    GlobalObject<EventManager>::Instance().RegisterClientEventListener(ClientEventType::OpenFreeSkinPanel, this);
    panel.Hide();
}

void UiCanvas_SkinPanel::OnDestroy() {
    *alive_ = false;
    GlobalObject<EventManager>::Instance().UnRegisterClientEventListener(ClientEventType::OpenFreeSkinPanel, this);
}

void UiCanvas_SkinPanel::OnClientEventHandler(ClientEventType type, const ClientEventParam&) {
    if (type == ClientEventType::OpenFreeSkinPanel) show();
}

void UiCanvas_SkinPanel::show() {
    panel.Show();
    engine::Log("显示皮肤使用面板");
    BtnClaim.onClick = [this] { OnClickClaim(); };
    BtnClose.onClick = [this] { OnClickClose(); };
    BtnToggle.onClick = [this] { OnClickToggle(); };
    // The pick draws from the shared source, so the offer's own is put in its place for that one
    // call and the former one is put back straight after.
    engine::Random* shared = KavenTool::SwapRandom(&offerRandom_);
    KavenTool::GetRandowData();
    KavenTool::SwapRandom(shared);
    // Cleared first, so that without a mask manager no picture of an earlier offer remains.
    img_.reset();
    if (MaskManager::instance != nullptr) img_ = MaskManager::instance->GetSprite(KavenTool::TableIndex, KavenTool::CurrentId);
    Raise(ClientEventType::DestroyItemReward);
    const AdHooks& ads = game_.services.ads;
    if (ads.ShowBanner) ads.ShowBanner("0");
    if (ads.ShowInterstitial) ads.ShowInterstitial();
    IsToggle = KavenTool::CanShowToggle_Skin();
    ShowItem(IsToggle);
}

void UiCanvas_SkinPanel::ShowItem(bool istoggle) {
    ObjSign.SetActive(istoggle);
    BtnClaim.active = istoggle;
    BtnClose.active = !istoggle;
}

void UiCanvas_SkinPanel::OnClickToggle() {
    IsToggle = !IsToggle;
    ShowItem(IsToggle);
}

void UiCanvas_SkinPanel::OnClickClaim() {
    if (!panel.active) return;
    // The callback can outlive the panel, so it holds its own share of the flag and tests that
    // before it touches a member.
    PublisherSdkInterface::Instance().OnRewardVideo = [this, alive = alive_](const std::string& code) {
        if (!*alive || code != "1" || !panel.active) return;
        // The mask is set before the close, because the close starts the match. The close also
        // hides the panel, so a repeated answer stops at the check above.
        KavenTool::SetMask(KavenTool::CurrentId, KavenTool::TableIndex);
        OnClickClose();
    };
    SDKManager& sdk = SDKManager::Instance();
    // Set before the request, so the facade takes its texts from this game.
    sdk.strings = &game_.strings;
    sdk.ShowReward();
}

void UiCanvas_SkinPanel::RemoveListeners() {
    BtnClaim.onClick = nullptr;
    BtnClose.onClick = nullptr;
    BtnToggle.onClick = nullptr;
}

void UiCanvas_SkinPanel::OnClickClose() {
    // A second close would start the mode twice.
    if (!panel.active) return;
    RemoveListeners();
    // Hidden before the event goes out, so its listeners already find the panel closed.
    panel.Hide();
    switch (KavenTool::GameMode) {
        case 2: Raise(ClientEventType::ShowDuelMode); break;
        case 3: Raise(ClientEventType::ShowTeamMode); break;
        default: Raise(ClientEventType::GameStart); break;
    }
    // The delayed call captures the hooks and not the panel, so it does not need the panel; the
    // Game must still exist when it runs.
    AdHooks* ads = &game_.services.ads;
    CoroutineHelper::DelayInvoke([ads] { if (ads->ShowBanner) ads->ShowBanner("0"); }, kBannerDelay, true);
}
