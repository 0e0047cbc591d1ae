/*
 * Shows the free gift button either as pressable or as a running cool-down. Two paths set that
 * look: the menu coming into view, noticed by polling its canvas in Update, and the ShowTimer and
 * SetTimer events. KavenTool::ADTime decides readiness and is only read here.
 */
#include "rewards/FreeDaily.h"

#include "core/GameContext.h"
#include "progress/KavenTool.h"

FreeDaily::FreeDaily(GameContext& game) : Behaviour("FreeDaily"), game_(game) { TxtTimer.active = false; }

void FreeDaily::OnCreate() {
    auto& bus = GlobalObject<EventManager>::Instance();
    bus.RegisterClientEventListener(ClientEventType::ShowTimer, this);
    bus.RegisterClientEventListener(ClientEventType::SetTimer, this);
}

void FreeDaily::OnDestroy() {
    auto& bus = GlobalObject<EventManager>::Instance();
    bus.UnRegisterClientEventListener(ClientEventType::ShowTimer, this);
    bus.UnRegisterClientEventListener(ClientEventType::SetTimer, this);
}

void FreeDaily::Update() {
    // Offered only where the game can show a rewarded video.
    btn.active = static_cast<bool>(game_.services.ads.ShowReward);
    const bool shown = game_.screens.mainMenuCanvas.active;
    // Runs once per showing, so a cool-down that ended while the menu was hidden is picked up.
    if (shown && !menuShown_) OnButtonShown();
    menuShown_ = shown;
}

void FreeDaily::OnButtonShown() {
    const bool ready = KavenTool::ADTime <= 0;
    btn.interactable = ready;
    TxtTimer.active = !ready;
}

void FreeDaily::OnClientEventHandler(ClientEventType type, const ClientEventParam& param) {
    if (type == ClientEventType::ShowTimer) {
        btn.interactable = false;
        TxtTimer.active = true;
    } else if (type == ClientEventType::SetTimer) {
        if (KavenTool::ADTime <= 0) {
            btn.interactable = true;
            TxtTimer.active = false;
        }
        // The text is written even once the cool-down has ended, but it is hidden by then.
        TxtTimer.text = std::string(ClientEventParamText(param));
    }
}
