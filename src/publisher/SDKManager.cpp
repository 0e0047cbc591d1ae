/*
 * Stands between the game and the publisher's SDK, deciding whether and when a request is passed
 * on. Banners and interstitials are held to a minimum spacing: a request closes its gate, and
 * Step() opens it again after the channel's offset. An interstitial is only armed by the request
 * and shown by Step() a little later. Step(), driven by Update() each frame, also runs the
 * countdowns and play-time checks kept in KavenTool and reports them as client events.
 */
#include "publisher/SDKManager.h"

#include <cassert>
#include <cstdio>

#include "core/CoroutineHelper.h"
#include "core/PrefKeys.h"
#include "core/Strings.h"
#include "core/TimerTool.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Scene.h"
#include "progress/KavenTool.h"
#include "publisher/NetworkReachability.h"
#include "publisher/PublisherSdkCallback.h"
#include "publisher/PublisherSdkInterface.h"

namespace {

void Raise(ClientEventType type, const ClientEventParam& param = EmptyClientEventParam()) {
    GlobalObject<EventManager>::Instance().DispatchClientEvent(type, param);
}

} // namespace

// Minutes are not folded into hours: 125 seconds give "02" and "05", 3700 give "61" and "40".
std::string MinutesSeconds(const Strings& strings, int seconds) {
    char minutes[16], rest[16];
    std::snprintf(minutes, sizeof minutes, "%02d", seconds / 60);
    std::snprintf(rest, sizeof rest, "%02d", seconds % 60);
    return strings.Format("timer.clock", {minutes, rest});
}

// Returns the live facade, or makes a new one when there is none or the old one was destroyed. A
// scene must already be bound to CoroutineRunner.
SDKManager& SDKManager::Instance() {
    if (_instance != nullptr && !_instance->IsDestroyed()) return *_instance;
    engine::Scene* scene = CoroutineRunner::BoundScene();
    assert(scene != nullptr && "the facade is made in the scene of the timed tasks");
    SDKManager& made = scene->Add<SDKManager>();
    assert(_instance == &made && "the Game binds the facade as it joins the scene");
    return made;
}

void SDKManager::OnCreate() {
    PublisherSdkCallback::InitCallback();
    SetAdTimeOffest();
    networkReachable = HasNetworkInterfaceUp;
    GlobalObject<EventManager>::Instance().RegisterClientEventListener(ClientEventType::ReturnGame, this);
}

void SDKManager::OnDestroy() {
    GlobalObject<EventManager>::Instance().UnRegisterClientEventListener(ClientEventType::ReturnGame, this);
    // A facade that is no longer the current one must not reset the offsets, or it would wipe
    // those of its successor.
    if (_instance != this) return;
    // The next Game's facade starts from the launch values.
    mShowBannerOffestTime = 0;
    mShowIntersOffestTime = 0;
}

PublisherSdkInterface& SDKManager::Sdk() const { return PublisherSdkInterface::Instance(); }

const Strings& SDKManager::Texts() const { return strings != nullptr ? *strings : Strings::Default(); }

// Without a probe the game counts as online.
bool SDKManager::Online() const { return !networkReachable || networkReachable(); }

// A channel whose rules set no offsets leaves the present values as they are.
void SDKManager::SetAdTimeOffest() {
    const StoreChannelRules rules = RulesOf(channel);
    if (!rules.setsAdOffsets) return;
    mShowBannerOffestTime = rules.bannerOffset;
    mShowIntersOffestTime = rules.intersOffset;
}

void SDKManager::Init() {
    stopwatch = 0;
    stopwatchRunning = true;
    // This only ever switches the health check on; a missing store or any value but "true" leaves
    // the flag as it was.
    if (const engine::PlayerPrefs* prefs = KavenTool::BoundPrefs(); prefs && prefs->Get(kNonage) == "true")
        KavenTool::IsOpenHealthSystem = true;
}

void SDKManager::Login() {
    if (PublisherSdkCallback::_instance != nullptr && PublisherSdkCallback::_instance->IsLogin) {
        engine::Log("玩家已经登录");
        return;
    }
    Sdk().Login();
}

void SDKManager::ShowSplash() {
    // After the first splash, a request that comes too soon is answered with an interstitial, if
    // the gate is open and the SDK has one, and never with a second splash.
    if (TimerTool::IsHaveShowSplash && TimerTool::GetSpawn() < kSplashMinSeconds) {
        if (mCanShowInters && Sdk().getIntersFlag()) Sdk().ShowInters();
        return;
    }
    Sdk().ShowSplash();
    TimerTool::IsHaveShowSplash = true;
    TimerTool::SetLastDateTime();
}

void SDKManager::ShowBanner(const std::string& msg) {
    if (!mCanShowBanner) return;
    mCanShowBanner = false;
    Sdk().ShowBanner(msg);
}

void SDKManager::HidenBanner() { Sdk().HideBanner(); }

// Nothing is shown yet: this closes the gate and arms the delay that Step() counts down. A request
// made while the gate is closed is dropped, not queued.
void SDKManager::ShowInters() {
    if (!mCanShowInters) return;
    mCanShowInters = false;
    IsShow = true;
    timer = 0;
}

// Arms an interstitial just as ShowInters() does, but hides the banner even when the gate is
// closed.
void SDKManager::HoldBack() {
    if (mCanShowInters) {
        mCanShowInters = false;
        IsShow = true;
        timer = 0;
    }
    HidenBanner();
}

void SDKManager::ShowReward() {
    if (!Online()) return;
    if (Sdk().getVideoFlag()) {
        // ReturnGame goes out before PauseGame, so the pause is the last of the two that listeners
        // receive. OnReturnGame() here listens to the first.
        Raise(ClientEventType::ReturnGame);
        Raise(ClientEventType::PauseGame);
        Sdk().ShowReward();
    } else {
        Raise(ClientEventType::OpenNoAdTip);
    }
}

void SDKManager::ShowHiddenVideo() {
    if (!Online()) return;
    // Unlike ShowReward(), a missing video is passed over without a tip.
    if (!Sdk().getHiddenVideoFlag()) return;
    Raise(ClientEventType::ReturnGame);
    Raise(ClientEventType::PauseGame);
    Sdk().ShowHiddenVideo();
}

void SDKManager::RewardVideoCallBack() {
    PublisherSdkInterface& sdk = Sdk();
    if (sdk.OnRewardVideo) sdk.OnRewardVideo("1");
}

void SDKManager::QueryGameDate(const std::string& url) { Sdk().queryGameData(url); }
void SDKManager::UmCustomeEvent(const std::string& eventName) { Sdk().UmCustomEvent(eventName); }
void SDKManager::HidenBigNative() { Sdk().hideBigNative(); }

void SDKManager::ShowBigNative() {
    if (Sdk().getBigNativeFlag()) Sdk().showBigNative();
}

void SDKManager::ShowBigNativeInters() {
    if (Sdk().getNativeIntersFlag()) Sdk().showNativeInters();
}

bool SDKManager::IsVideoFlag() { return Sdk().getVideoFlag(); }
bool SDKManager::IsInterFlag() { return Sdk().getIntersFlag(); }
bool SDKManager::IsBigNativeFlag() { return Sdk().getBigNativeFlag(); }
bool SDKManager::IsNativeIntersFlag() { return Sdk().getNativeIntersFlag(); }
void SDKManager::Exit() { Sdk().Exit(); }

void SDKManager::OnClientEventHandler(ClientEventType type, const ClientEventParam&) {
    if (type == ClientEventType::ReturnGame) OnReturnGame();
}

// The channel's rules pick which first-show flag is cleared, if any.
void SDKManager::OnReturnGame() {
    switch (RulesOf(channel).returnGame) {
        case ReturnGameClears::IsFirstShowInters: TimerTool::IsFirstShowInters = false; break;
        case ReturnGameClears::IsFirstShowSplash: TimerTool::IsFirstShowSplash = false; break;
        case ReturnGameClears::Nothing: break;
    }
}

void SDKManager::Update() {
    const engine::Time& time = GetScene().time;
    Step(time.deltaTime, time.unscaledDeltaTime);
}

void SDKManager::Step(float deltaTime, float realDelta) {
    // On the phone the Back and Home keys call Exit(); the desktop has neither.
    offsetRealTime = realDelta;
    lastRealTime += realDelta;
    if (stopwatchRunning) stopwatch += realDelta;

    // The pending interstitial waits in real time, so a paused game does not hold it.
    if (IsShow) {
        timer += offsetRealTime;
        if (timer >= kIntersDelay) {
            // The flag is asked at the moment of showing; when it is false the pending
            // interstitial is dropped rather than tried again.
            if (Sdk().getIntersFlag()) Sdk().ShowInters();
            IsShow = false;
            timer = 0;
        }
    }

    // Both gates count deltaTime, not the real time used above. An offset of 0 opens a gate at the
    // next Step().
    if (!mCanShowBanner) {
        mBannerTimer += deltaTime;
        if (mBannerTimer >= mShowBannerOffestTime) {
            mBannerTimer = 0;
            mCanShowBanner = true;
        }
    }
    if (!mCanShowInters) {
        mIntersTimer += deltaTime;
        if (mIntersTimer >= mShowIntersOffestTime) {
            mIntersTimer = 0;
            mCanShowInters = true;
        }
    }

    if (KavenTool::IsOpenHealthSystem) {
        mTimerAdd += deltaTime;
        if (mTimerAdd >= kHealthCheckEvery) {
            mTimerAdd = 0;
            // The stopwatch keeps running, so past the limit the event is raised again at each
            // check.
            if (StopwatchSeconds() >= KavenTool::GameTime) Raise(ClientEventType::OpenNonAge);
        }
    }

    if (KavenTool::AUTOTIMER() >= 1) {
        intervalTime -= deltaTime;
        // The loop catches up after a long frame: with 0.2 left and a delta of 2.5, intervalTime
        // falls to -2.3 and three seconds are counted, leaving 0.7. The second condition ends it
        // once the timer runs out.
        while (intervalTime <= 0 && KavenTool::AUTOTIMER() >= 1) {
            intervalTime += 1;
            KavenTool::AutoTimer -= 1;
            Raise(ClientEventType::RefeshAutoTimer, {MinutesSeconds(Texts(), KavenTool::AutoTimer)});
            // The refresh has already gone out, so listeners get the final time before the stop.
            if (KavenTool::AUTOTIMER() == 0) {
                engine::Log("停止自动攻击");
                Raise(ClientEventType::StopAutoAttack);
            }
        }
    }

    if (KavenTool::ADTime > 0) {
        totalTime += deltaTime;
        if (totalTime >= 1) {
            KavenTool::ADTime -= 1;
            Raise(ClientEventType::SetTimer, {MinutesSeconds(Texts(), KavenTool::ADTime)});
            totalTime = 0;
        }
    }

    if (KavenTool::IsStartTimer) {
        gameTimer += deltaTime;
        gameTimer2 += deltaTime;
        // gameTimer paces the tips while gameTimer2 keeps the total, whose fraction is cut off:
        // 61.9 is told as "61".
        if (gameTimer >= kGameTipEvery) {
            gameTimer = 0;
            const std::string seconds = std::to_string(static_cast<int>(gameTimer2));
            Raise(ClientEventType::OpenGameTip, {Texts().Format("tip.survived", {seconds})});
        }
    } else {
        // Clearing both makes the next run count from zero.
        gameTimer = 0;
        gameTimer2 = 0;
    }
}
