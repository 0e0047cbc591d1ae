/*
 * Holds the game still while a tip is up. The OpenGameTip event leads to show, which sets the time
 * scale to 0 and stops the snakes; OnClickClose hides the card and starts ResumeLater, whose
 * Resume undoes both. holding_ spans the whole stretch, including the delay after the close.
 */
#include "game/UiCanvas_TipPanel.h"

#include "core/GameContext.h"
#include "game/GameManager.h"
#include "progress/KavenTool.h"

void UiCanvas_TipPanel::OnCreate() {
    // Only the first tip panel lives; a later one would pause the game twice.
    if (KavenTool::HasLoadHelper) {
        Destroy();
        return;
    }
    KavenTool::HasLoadHelper = true;
    registered_ = true;
    GlobalObject<EventManager>::Instance().RegisterClientEventListener(ClientEventType::OpenGameTip, this);
    panel.Hide();
}

void UiCanvas_TipPanel::OnDestroy() {
    // A copy turned away in OnCreate never registered, so it must leave the listener and the time
    // scale alone.
    if (!registered_) return;
    GlobalObject<EventManager>::Instance().UnRegisterClientEventListener(ClientEventType::OpenGameTip, this);
    // Going in mid-pause would otherwise leave the time scale at 0.
    if (holding_) game_.scene.time.timeScale = 1;
}

void UiCanvas_TipPanel::OnClientEventHandler(ClientEventType type, const ClientEventParam& param) {
    if (type == ClientEventType::OpenGameTip) show(std::string(ClientEventParamText(param)));
}

void UiCanvas_TipPanel::show(const std::string& text) {
    TxtContent.text = text;
    BtnClose.onClick = [this] { OnClickClose(); };
    // A tip arriving while the card is up only replaces the text; the pause and the ads are not
    // repeated.
    if (panel.active) return;
    StopAllCoroutines();  // a resume still pending from the last close would end this pause
    panel.Show();
    holding_ = true;
    game_.scene.time.timeScale = 0;
    if (GameManager::instance != nullptr) GameManager::instance->StopSnake();
    const AdHooks& ads = game_.services.ads;
    if (ads.ShowBanner) ads.ShowBanner("0");
    if (ads.ShowInterstitial) ads.ShowInterstitial();
}

void UiCanvas_TipPanel::OnClickClose() {
    if (!panel.active) return;
    BtnClose.onClick = nullptr;
    StartCoroutine(ResumeLater(), "ResumeLater");
    const AdHooks& ads = game_.services.ads;
    if (ads.ShowBanner) ads.ShowBanner("1");
    panel.Hide();
}

engine::Routine UiCanvas_TipPanel::ResumeLater() {
    // The wait counts real time because the time scale is still 0, and a wait in game time would
    // never finish.
    co_await engine::WaitForSecondsRealtime{kResumeDelay};
    Resume();
}

void UiCanvas_TipPanel::Resume() {
    if (GameManager::instance != nullptr) GameManager::instance->UnStopSnake();
    game_.scene.time.timeScale = 1;
    holding_ = false;
}
