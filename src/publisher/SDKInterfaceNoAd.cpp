/*
 * Shows no advertising: requests do nothing and every flag is true, so callers that ask first
 * carry on as if an ad were ready. The one request with an effect is the reward video, which pays
 * out at once through the OnRewardVideo callback.
 */
#include "publisher/SDKInterfaceNoAd.h"

void SDKInterfaceNoAd::Login() {
}

void SDKInterfaceNoAd::ShowBanner(const std::string&) {
}

void SDKInterfaceNoAd::HideBanner() {
}

void SDKInterfaceNoAd::ShowSplash() {
}

void SDKInterfaceNoAd::ShowInters() {
}

// The callback runs before this method returns, so a caller must have its state ready beforehand.
// With no callback set nothing happens.
void SDKInterfaceNoAd::ShowReward() {
    if (OnRewardVideo) OnRewardVideo("1");
}

void SDKInterfaceNoAd::Exit() {
}

void SDKInterfaceNoAd::queryGameData(const std::string&) {
}

void SDKInterfaceNoAd::Openforum() {
}

bool SDKInterfaceNoAd::getBigNativeFlag() {
    return true;
}

bool SDKInterfaceNoAd::getIntersFlag() {
    return true;
}

bool SDKInterfaceNoAd::getVideoFlag() {
    return true;
}

void SDKInterfaceNoAd::showBigNative() {
}

void SDKInterfaceNoAd::hideBigNative() {
}

void SDKInterfaceNoAd::checkBigNative() {
}

void SDKInterfaceNoAd::OpenMoreGame() {
}

bool SDKInterfaceNoAd::isSupportExit() {
    return true;
}

void SDKInterfaceNoAd::UmCustomEvent(const std::string&) {
}

bool SDKInterfaceNoAd::getNativeIntersFlag() {
    return true;
}

void SDKInterfaceNoAd::showNativeInters() {
}

void SDKInterfaceNoAd::switchAccount() {
}

void SDKInterfaceNoAd::setVibrator(int) {
}

void SDKInterfaceNoAd::UmRegisterEvent(const std::string&) {
}

void SDKInterfaceNoAd::UmCustomEvents(const std::string&) {
}

void SDKInterfaceNoAd::setGameArchive(const std::string&, const std::string&) {
}

void SDKInterfaceNoAd::getGameArchive(const std::string&) {
}

bool SDKInterfaceNoAd::getHiddenVideoFlag() {
    return true;
}

void SDKInterfaceNoAd::ShowHiddenVideo() {
}
