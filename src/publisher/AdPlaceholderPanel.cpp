/*
 * One object stands for one kind of advertisement, fixed when it is made. It listens on the event
 * bus, sets its open flag when its own event arrives and drops it on Close(). OpenEvent() ties the
 * kind to its event for registering, unregistering and receiving alike, so the three agree.
 */
#include "publisher/AdPlaceholderPanel.h"

#include <string>

#include "publisher/SDKManager.h"

AdPlaceholderPanel::AdPlaceholderPanel(Kind kind) : Behaviour(std::string(NameOf(kind))), kind_(kind) {}

std::string_view AdPlaceholderPanel::NameOf(Kind kind) {
    switch (kind) {
        case Kind::Inters: return "UiCanvas_Inters";
        case Kind::RewardVideo: return "UiCanvas_RewardVideo";
        case Kind::Banner: break;
    }
    return "UiCanvas_Banner";
}

ClientEventType AdPlaceholderPanel::OpenEvent() const {
    switch (kind_) {
        case Kind::Inters: return ClientEventType::OpenInters;
        case Kind::RewardVideo: return ClientEventType::OpenRewardVideo;
        case Kind::Banner: break;
    }
    return ClientEventType::OpenBanner;
}

void AdPlaceholderPanel::OnCreate() {
    EventManager& bus = GlobalObject<EventManager>::Instance();
    bus.RegisterClientEventListener(OpenEvent(), this);
    // Hiding concerns the banner alone; the other kinds never register for it.
    if (kind_ == Kind::Banner) bus.RegisterClientEventListener(ClientEventType::HiddenBanner, this);
}

void AdPlaceholderPanel::OnDestroy() {
    EventManager& bus = GlobalObject<EventManager>::Instance();
    bus.UnRegisterClientEventListener(OpenEvent(), this);
    if (kind_ == Kind::Banner) bus.UnRegisterClientEventListener(ClientEventType::HiddenBanner, this);
}

void AdPlaceholderPanel::OnClientEventHandler(ClientEventType type, const ClientEventParam&) {
    if (type == OpenEvent()) {
        open_ = true;
        // An open event that arrives while the panel is already open is counted too.
        ++opened_;
    } else if (type == ClientEventType::HiddenBanner) {
        open_ = false;
    }
}

void AdPlaceholderPanel::Close() {
    if (!open_) return;
    // The flag drops before the callback runs, so a callback that opens the panel again leaves it
    // open.
    open_ = false;
    if (kind_ == Kind::RewardVideo) SDKManager::Instance().RewardVideoCallBack();
}
