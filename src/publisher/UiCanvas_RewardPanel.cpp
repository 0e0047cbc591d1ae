/*
 * Runs the gift offer from the bus event that opens it to its close. An opening binds the buttons
 * and starts a timer for the close button; a claim asks for a video, whose answer pays the eggs
 * and then closes through the same path as the close button. A counter of openings ties an answer
 * to the opening that asked for it.
 */
#include "publisher/UiCanvas_RewardPanel.h"

#include "core/GameContext.h"
#include "core/SoundCue.h"
#include "publisher/VideoReward.h"
#include "rewards/EggsManager.h"

void UiCanvas_RewardPanel::OnCreate() {
    GlobalObject<EventManager>::Instance().RegisterClientEventListener(ClientEventType::OpenRewardPanel, this);
    panel.Hide();
}

void UiCanvas_RewardPanel::OnDestroy() {
    GlobalObject<EventManager>::Instance().UnRegisterClientEventListener(ClientEventType::OpenRewardPanel, this);
}

void UiCanvas_RewardPanel::OnClientEventHandler(ClientEventType type, const ClientEventParam&) {
    // An event that arrives while the panel is up is dropped, so it neither restarts the close
    // delay nor makes a video already asked for count as late.
    if (type != ClientEventType::OpenRewardPanel || panel.active) return;
    panel.Show();
    show();
}

void UiCanvas_RewardPanel::show() {
    AdHooks& ads = game_.services.ads;
    CallHook(ads.HideBanner);
    CallHook(ads.ShowInterstitial);
    CallHook(ads.ShowBanner, "0");
    ++opening_;
    BtnClaim.onClick = [this] { OnClickClaim(); };
    BtnClose.onClick = [this] { OnClickClose(); };
    BtnToggle.onClick = [this] { OnClickToggle(); };
    BtnClaim.active = true;
    ObjSign.Show();
    BtnClose.active = false;
    // A timer left running from before could show the close button too early in this opening.
    StopCoroutine("ShowCloseLater");
    StartCoroutine(ShowCloseLater(), "ShowCloseLater");
    BtnToggle.active = false;
}

engine::Routine UiCanvas_RewardPanel::ShowCloseLater() {
    co_await engine::WaitForSecondsRealtime{kCloseDelay};
    if (panel.active) BtnClose.active = true;
}

void UiCanvas_RewardPanel::OnClickClaim() {
    if (!panel.active) return;
    // The lambda keeps the number of its opening. A video asked for in opening 3 and answered in
    // opening 4 finds 3 against 4 and pays nothing.
    VideoReward::Ask(VideoReward::Kind::Rewarded, [this, opening = opening_] {
        // Paid for a video asked for in this opening, while it is still up; then closed.
        if (!panel.active || opening != opening_) return;
        if (EggsManager::instance != nullptr) EggsManager::instance->IncreaseEgg(kEggs);
        CallHook(game_.services.sound.Play, SoundCue::Reward);
        OnClickClose();
    });
}

void UiCanvas_RewardPanel::OnClickClose() {
    BtnClaim.onClick = nullptr;
    BtnClose.onClick = nullptr;
    BtnToggle.onClick = nullptr;
    // Stopped by the same name it was started with.
    StopCoroutine("ShowCloseLater");
    CallHook(game_.services.ads.ShowBanner, "0");
    panel.Hide();
}

void UiCanvas_RewardPanel::OnClickToggle() {
    IsToggle = !IsToggle;
    ShowItem(IsToggle);
}

void UiCanvas_RewardPanel::ShowItem(bool istoggle) {
    ObjSign.SetActive(istoggle);
    BtnClaim.active = istoggle;
    BtnClose.active = !istoggle;
}
