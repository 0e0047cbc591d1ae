/*
 * A single listener keeps the state of all three panels in an array indexed by the kind's number.
 * Bus events open a panel and count the opening, HiddenBanner closes the banner, and Close() is
 * the player's way out.
 */
#include "publisher/AdPlaceholders.h"

#include "publisher/SDKManager.h"

namespace {

// OnCreate() and OnDestroy() both walk this list, so what is registered is also unregistered. An
// event handled in the switch below arrives only if it is listed here.
constexpr ClientEventType kWatched[] = {ClientEventType::OpenBanner, ClientEventType::HiddenBanner,
                                        ClientEventType::OpenInters, ClientEventType::OpenRewardVideo};

} // namespace

std::string_view AdPlaceholders::NameOf(Kind kind) {
    switch (kind) {
        case Kind::Inters: return "UiCanvas_Inters";
        case Kind::RewardVideo: return "UiCanvas_RewardVideo";
        case Kind::Banner: break;
    }
    return "UiCanvas_Banner";
}

void AdPlaceholders::OnCreate() {
    for (const ClientEventType t : kWatched) GlobalObject<EventManager>::Instance().RegisterClientEventListener(t, this);
}

void AdPlaceholders::OnDestroy() {
    for (const ClientEventType t : kWatched)
        GlobalObject<EventManager>::Instance().UnRegisterClientEventListener(t, this);
}

void AdPlaceholders::OnClientEventHandler(ClientEventType type, const ClientEventParam&) {
    const auto open = [this](Kind kind) {
        Panel& p = panels_[Index(kind)];
        p.open = true;
        ++p.opened;
    };
    switch (type) {
        case ClientEventType::OpenBanner: open(Kind::Banner); break;
        case ClientEventType::HiddenBanner: panels_[Index(Kind::Banner)].open = false; break;
        case ClientEventType::OpenInters: open(Kind::Inters); break;
        case ClientEventType::OpenRewardVideo: open(Kind::RewardVideo); break;
        default: break;
    }
}

void AdPlaceholders::Close(Kind kind) {
    Panel& p = panels_[Index(kind)];
    // A panel that is not open leaves here, ahead of the reward, so a close without an opening
    // pays nothing.
    if (!p.open) return;
    if (kind == Kind::RewardVideo) SDKManager::Instance().RewardVideoCallBack();
    p.open = false;
}
