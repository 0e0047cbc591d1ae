/*
 * Chooses, makes and holds the SDK variant the program talks to. The choice maps the build's flags
 * to an enum value, the factory turns that value into an object, and one shared slot owns it. Use
 * replaces the slot's object, which Instance otherwise fills on first need.
 */
#include "publisher/PublisherSdkInterface.h"

#include <utility>

#include "core/Version.h"
#include "publisher/SDKInterfaceAndroid.h"
#include "publisher/SDKInterfaceDefault.h"
#include "publisher/SDKInterfaceIOS.h"
#include "publisher/SDKInterfaceNoAd.h"

PublisherSdkInterface& PublisherSdkInterface::Instance() {
    PublisherSdkSlot& slot = PublisherSdkSlot::Instance();
    // This path passes false for noAds whatever the game's options say, so NoAd has to be
    // installed through Use.
    if (!slot.sdk)
        slot.sdk = MakeSdkVariant(ChooseSdkVariant(false, Version::IsAndroid(), Version::IsIPhone()));
    return *slot.sdk;
}

void PublisherSdkInterface::Use(std::unique_ptr<PublisherSdkInterface> sdk) {
    // References obtained earlier from Instance dangle after this; a null `sdk` makes the next
    // Instance build the platform's variant.
    PublisherSdkSlot::Instance().sdk = std::move(sdk);
}

SdkVariant ChooseSdkVariant(bool noAds, bool isAndroid, bool isIPhone) {
    // Tested first, so noAds wins on a phone too: (true, true, false) gives NoAd.
    if (noAds) return SdkVariant::NoAd;
    if (isAndroid) return SdkVariant::Android;
    if (isIPhone) return SdkVariant::IOS;
    return SdkVariant::Default;
}

std::string_view SdkVariantName(SdkVariant variant) {
    switch (variant) {
        case SdkVariant::NoAd: return "SDKInterfaceNoAd";
        case SdkVariant::IOS: return "SDKInterfaceIOS";
        case SdkVariant::Android: return "SDKInterfaceAndroid";
        case SdkVariant::Default: break;
    }
    return "SDKInterfaceDefault";
}

std::unique_ptr<PublisherSdkInterface> MakeSdkVariant(SdkVariant variant) {
    switch (variant) {
        case SdkVariant::NoAd: return std::make_unique<SDKInterfaceNoAd>();
        case SdkVariant::IOS: return std::make_unique<SDKInterfaceIOS>();
        case SdkVariant::Android: return std::make_unique<SDKInterfaceAndroid>(nullptr);
        case SdkVariant::Default: break;
    }
    return std::make_unique<SDKInterfaceDefault>();
}
