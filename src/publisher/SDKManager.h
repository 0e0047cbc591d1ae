#pragma once
// The advertising facade every screen calls: it throttles banners and interstitials, shows an
// interstitial one real-time second after it is asked for, refuses videos without a network, raises
// the bus events around videos, and runs the publisher's timers (the play-time limit of the health
// system, the cool-down of the free gift, the auto timer and the survival tip of a match).
//
//   PublisherSdkInterface::Instance().OnRewardVideo = [](const std::string& code) { ... pay ... };
//   SDKManager::Instance().ShowReward();
//
// A reward is paid only inside OnRewardVideo, never when the video is asked for; every caller sets
// the callback immediately before it asks, because it stays set and the last assignment wins.
//
// Contract with the Game: the scene object "SDKManager" is made on first use in the scene the timed
// tasks run on (CoroutineRunner::BoundScene()), where the Game binds it to _instance; it goes with
// that scene. Main thread only.
#include <functional>
#include <string>
#include <string_view>

#include "core/EventManager.h"
#include "core/Version.h"
#include "engine/Behaviour.h"

class PublisherSdkInterface;
class Strings;

class SDKManager : public engine::Behaviour, public IClientEventListener {
public:
    static constexpr float kIntersDelay = 1.0f;      // real seconds from the request to the interstitial
    static constexpr float kHealthCheckEvery = 10.0f;
    static constexpr float kGameTipEvery = 60.0f;
    static constexpr int kSplashMinSeconds = 10;     // a splash asked for sooner shows an interstitial

    SDKManager() : Behaviour("SDKManager") {}

    // The one facade; made on first use (see the contract above). Asserts a bound scene.
    [[nodiscard]] static SDKManager& Instance();
    // The facade if it has been made, else null.
    [[nodiscard]] static SDKManager* Existing() { return _instance; }

    // Starts the play-time stopwatch; a preference "nonage" of "true" turns the health system on.
    void Init();
    void Login();
    void ShowSplash();
    void ShowBanner(const std::string& msg);
    void HidenBanner();
    void ShowInters();
    void ShowReward();
    void ShowHiddenVideo();
    // Pays the current reward callback with "1"; the video placeholder calls it when closed.
    void RewardVideoCallBack();
    void QueryGameDate(const std::string& url);
    void UmCustomeEvent(const std::string& eventName);
    void HidenBigNative();
    void ShowBigNative();
    void ShowBigNativeInters();
    [[nodiscard]] bool IsVideoFlag();
    [[nodiscard]] bool IsInterFlag();
    [[nodiscard]] bool IsBigNativeFlag();
    [[nodiscard]] bool IsNativeIntersFlag();
    void Exit();
    // The settings panel's hold-back: a pending interstitial, as if one had just been asked for,
    // then the banner hidden.
    void HoldBack();

    // Applies the offsets of `channel` (a channel without offsets leaves them as they are).
    void SetAdTimeOffest();

    void OnCreate() override;
    void Update() override;
    void OnDestroy() override;
    void OnClientEventHandler(ClientEventType type, const ClientEventParam& param) override;

    // One per-frame step: `deltaTime` of game time, `realDelta` of real time. Update calls it.
    void Step(float deltaTime, float realDelta);

    // The play time since Init, whole seconds.
    [[nodiscard]] int StopwatchSeconds() const { return static_cast<int>(stopwatch); }

    // Shared by every facade; back to 0 when the facade goes with its Game.
    inline static float mShowBannerOffestTime = 0;
    inline static float mShowIntersOffestTime = 0;

    // The store channel whose rules apply: the build's.
    StoreChannel channel = Version::Channel();
    // Whether a network can be reached (an interface other than the loopback is up).
    std::function<bool()> networkReachable;
    // Where the texts come from; the game's tables when null.
    const Strings* strings = nullptr;

    bool mCanShowBanner = true;
    bool mCanShowInters = true;
    float mBannerTimer = 0;
    float mIntersTimer = 0;
    bool IsShow = false;
    float timer = 0;
    float offsetRealTime = 0;
    float lastRealTime = 0;
    float mTimerAdd = 0;
    double stopwatch = 0;  // real seconds since Init
    bool stopwatchRunning = false;
    float intervalTime = 0;
    float totalTime = 0;
    double gameTimer = 0;   // kept in double so the shown seconds do not drift below the whole minute
    double gameTimer2 = 0;

    inline static SDKManager* _instance = nullptr;

private:
    [[nodiscard]] PublisherSdkInterface& Sdk() const;
    [[nodiscard]] const Strings& Texts() const;
    [[nodiscard]] bool Online() const;
    void OnReturnGame();
};

// The clock text "mm:ss" of `seconds`, both with at least two digits.
[[nodiscard]] std::string MinutesSeconds(const Strings& strings, int seconds);
