#pragma once
// The operations of the publisher's SDK and the callbacks through which its answers reach the
// screens. One variant per kind of build:
//   SDKInterfaceAndroid  the phone build: each operation is a message to the app's activity
//   SDKInterfaceDefault  builds without the SDK (the desktop): requests raise the placeholder panels
//   SDKInterfaceNoAd     builds without advertising: no panel ever, a rewarded video pays at once
//   SDKInterfaceIOS      iOS builds: does nothing
//
// Screens never call a variant themselves: they go through SDKManager. A screen that wants a rewarded
// video sets OnRewardVideo to its own reward handler immediately before SDKManager::ShowReward(); the
// handler gets the result code, "1" when the video was watched to the end. A callback stays set after
// it has run and the last assignment wins.
//
// Contract with the Game: the current variant is a process-wide object (GlobalObject), created on
// first use for the platform, or put in place by the Game as it is built (Use). It goes with the
// other process-wide objects when the Game goes. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/GlobalObject.h"

class PublisherSdkInterface {
public:
    virtual ~PublisherSdkInterface() = default;

    // The current variant; on first use the one of the platform (see ChooseSdkVariant).
    [[nodiscard]] static PublisherSdkInterface& Instance();
    // Makes `sdk` the current variant; the previous one and its callbacks are dropped.
    static void Use(std::unique_ptr<PublisherSdkInterface> sdk);

    virtual void Login() = 0;
    virtual void ShowBanner(const std::string& msg) = 0;
    virtual void HideBanner() = 0;
    virtual void ShowSplash() = 0;
    virtual void ShowInters() = 0;
    virtual void ShowReward() = 0;
    virtual void Exit() = 0;
    virtual void queryGameData(const std::string& Url) = 0;
    virtual void Openforum() = 0;
    [[nodiscard]] virtual bool getBigNativeFlag() = 0;
    [[nodiscard]] virtual bool getIntersFlag() = 0;
    [[nodiscard]] virtual bool getVideoFlag() = 0;
    virtual void showBigNative() = 0;
    virtual void hideBigNative() = 0;
    virtual void checkBigNative() = 0;
    virtual void OpenMoreGame() = 0;
    [[nodiscard]] virtual bool isSupportExit() = 0;
    virtual void UmCustomEvent(const std::string& eventName) = 0;
    [[nodiscard]] virtual bool getNativeIntersFlag() = 0;
    virtual void showNativeInters() = 0;
    virtual void switchAccount() = 0;
    virtual void setVibrator(int vibratorTime) = 0;
    virtual void UmRegisterEvent(const std::string& eventName) = 0;
    virtual void UmCustomEvents(const std::string& eventData) = 0;
    virtual void setGameArchive(const std::string& GameArchiveVersion, const std::string& data) = 0;
    virtual void getGameArchive(const std::string& GameArchiveVersion) = 0;
    [[nodiscard]] virtual bool getHiddenVideoFlag() = 0;
    virtual void ShowHiddenVideo() = 0;

    // Empty until a screen sets them.
    std::function<void(const std::string& code)> OnRewardVideo;
    std::function<void()> OnInitSDKSuccessful;
    std::function<void()> OnInitSDKFail;
    std::function<void()> OnLoginSuccess;
    std::function<void()> OnLoginFail;
    std::function<void()> OnLoginOut;
    std::function<void()> OnSwitchAccount;
    std::function<void(const std::string& msg)> OnResourceResult;
    std::function<void(int getGameArchive, const std::string& msg)> OnGetGameArchive;
};

enum class SdkVariant { Default, NoAd, IOS, Android };

// The variant a build uses: NoAd when advertising is switched off, otherwise the platform's.
[[nodiscard]] SdkVariant ChooseSdkVariant(bool noAds, bool isAndroid, bool isIPhone);
[[nodiscard]] std::string_view SdkVariantName(SdkVariant variant);
// A new object of `variant`. The Android variant made here talks to the activity of the app, which
// only the phone build has; elsewhere each of its calls fails (and is logged).
[[nodiscard]] std::unique_ptr<PublisherSdkInterface> MakeSdkVariant(SdkVariant variant);

// Holds the current variant among the process-wide objects.
class PublisherSdkSlot : public GlobalObject<PublisherSdkSlot> {
public:
    std::unique_ptr<PublisherSdkInterface> sdk;
};
