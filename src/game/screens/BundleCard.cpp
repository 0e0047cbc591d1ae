/*
 * Runs the match controller's bundle page as a card and pays eggs for its videos. Showing the page
 * hides the close button and starts a timer that brings it back. Watching pays first and then goes
 * home, if the page was up; closing goes home first and then asks for the hidden video.
 */
#include "game/screens/BundleCard.h"

#include "core/CoroutineHelper.h"
#include "core/EventManager.h"
#include "core/Screens.h"
#include "engine/Log.h"
#include "publisher/VideoReward.h"
#include "rewards/EggsManager.h"

namespace {

void Raise(ClientEventType type) { GlobalObject<EventManager>::Instance().DispatchClientEvent(type); }

void PayEggs(int eggs) {
    // Without an eggs manager nothing is paid.
    if (EggsManager::instance != nullptr) EggsManager::instance->IncreaseEgg(eggs);
}

} // namespace

BundleCard::BundleCard(MatchScreens& screens) : Screen("bundle", 59, true), screens_(screens) {
    watchButton.onClick = [this] { OnBundleButtonClick(); };
    ObjClose.onClick = [this] { BoxBundleClose(); };
    ObjClose.active = false;
    ui::Panel& page = screens_.BundleOfferPage;
    // The handler already on the page is moved into `before` and still runs first; plain
    // assignment would lose it.
    page.onShow = [this, before = std::move(page.onShow)] {
        if (before) before();
        ObjClose.active = false;
        // Numbers this showing. If the page is shown as 1, hidden, and shown again as 2 within two
        // seconds, the first timer finds 1 != 2 and does nothing, so the second showing keeps its
        // full delay.
        const int showing = ++shown_;
        CoroutineHelper::DelayInvoke(
            [this, showing] {
                if (showing == shown_ && screens_.BundleOfferPage.active) ObjClose.active = true;
            },
            kCloseDelay, true);
    };
}

bool BundleCard::IsUp() const { return screens_.BundleOfferPage.active; }

void BundleCard::Controls(std::vector<ScreenControl>& out) {
    Add(out, "watch", watchButton);
    Add(out, "close", ObjClose);
}

BackResult BundleCard::Back() {
    // Going back must not get round the delay.
    if (!ObjClose.active) return BackResult::None;
    ObjClose.Click();
    return BackResult::Closed;
}

bool BundleCard::Open() {
    OnBundleButtonClick();
    return true;
}

void BundleCard::OnBundleButtonClick() {
    VideoReward::Ask(VideoReward::Kind::Rewarded, [this] {
        engine::Log("观看视频获取宠物蛋");
        PayEggs(kEggs);
        // From the menu there is no way home to take: the eggs are the whole of it.
        const bool onTheWayHome = screens_.BundleOfferPage.active;
        // The page's state is read before this event, because a listener may hide the page.
        Raise(ClientEventType::HidenBoxBundle);
        if (onTheWayHome) Raise(ClientEventType::OnGameoverGoToHome);
    });
}

void BundleCard::BoxBundleClose() {
    screens_.BundleOfferPage.Hide();
    Raise(ClientEventType::OnGameoverGoToHome);
    VideoReward::Ask(VideoReward::Kind::Hidden, [] { PayEggs(kEggs); });
}
