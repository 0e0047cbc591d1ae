// The publisher layer of a new Game: the SDK variant of the build, the placeholder panels where the
// variant raises them, the advertising hooks of the match controller and the SDK hooks of the boot
// object, which reach the facade.
#include <string>

#include "core/GameContext.h"
#include "core/PrefKeys.h"
#include "core/Version.h"
#include "engine/Log.h"
#include "publisher/AdPlaceholders.h"
#include "publisher/PublisherSdkCallback.h"
#include "publisher/PublisherSdkInterface.h"
#include "publisher/SDKManager.h"

void BuildPublisher(GameContext& game) {
    const bool noAds = game.options.noAds || game.prefs.Get(kNoAds) != 0;
    const SdkVariant variant = ChooseSdkVariant(noAds, Version::IsAndroid(), Version::IsIPhone());
    PublisherSdkInterface::Use(MakeSdkVariant(variant));
    if (game.options.verbose)
        engine::Log("publisher: " + std::string(SdkVariantName(variant)) + ", channel " +
                    std::string(StoreChannelName(Version::Channel())));
    if (variant == SdkVariant::Default) game.scene.Add<AdPlaceholders>();

    AdHooks& ads = game.services.ads;
    const Strings* strings = &game.strings;
    const auto facade = [strings]() -> SDKManager& {
        SDKManager& sdk = SDKManager::Instance();
        sdk.strings = strings;
        return sdk;
    };
    ads.ShowBanner = [facade](std::string_view msg) { facade().ShowBanner(std::string(msg)); };
    ads.HideBanner = [facade] { facade().HidenBanner(); };
    ads.ShowInterstitial = [facade] { facade().ShowInters(); };
    ads.HoldBack = [facade] { facade().HoldBack(); };
    ads.ShowReward = [facade](std::function<void()> onReward) {
        SDKManager& sdk = facade();
        PublisherSdkInterface::Instance().OnRewardVideo = [onReward = std::move(onReward)](const std::string&) {
            if (onReward) onReward();
        };
        sdk.ShowReward();
    };

    // The boot's sign-in, set-up, splash and banners; its answers become the SDK's callbacks.
    SdkHooks& boot = game.services.sdk;
    boot.LoginState = []() -> SdkLoginState* { return PublisherSdkCallback::InitCallback(); };
    boot.SetCallbacks = [](const SdkCallbacks& callbacks) {
        PublisherSdkInterface& sdk = PublisherSdkInterface::Instance();
        sdk.OnLoginSuccess = callbacks.loginSuccess;
        sdk.OnLoginFail = callbacks.loginFailed;
        sdk.OnInitSDKSuccessful = callbacks.initSuccess;
        sdk.OnInitSDKFail = callbacks.initFailed;
    };
    boot.Login = [facade] { facade().Login(); };
    boot.Init = [facade] { facade().Init(); };
    boot.ShowSplash = [facade] { facade().ShowSplash(); };
    boot.ShowBanner = [facade](std::string_view id) { facade().ShowBanner(std::string(id)); };
}
