/*
 * Accepts every request without doing anything and answers the flag queries with constants. Those
 * answers differ from flag to flag, and through SDKManager they decide how far a request gets
 * before it ends in an empty method here.
 */
#include "publisher/SDKInterfaceIOS.h"

void SDKInterfaceIOS::Login() {
}

void SDKInterfaceIOS::ShowBanner(const std::string&) {
}

void SDKInterfaceIOS::HideBanner() {
}

void SDKInterfaceIOS::ShowSplash() {
}

void SDKInterfaceIOS::ShowInters() {
}

void SDKInterfaceIOS::ShowReward() {
}

void SDKInterfaceIOS::Exit() {
}

void SDKInterfaceIOS::queryGameData(const std::string&) {
}

void SDKInterfaceIOS::Openforum() {
}

// False makes SDKManager::ShowBigNative() stop before it asks for the ad.
bool SDKInterfaceIOS::getBigNativeFlag() {
    return false;
}

bool SDKInterfaceIOS::getIntersFlag() {
    return true;
}

bool SDKInterfaceIOS::getVideoFlag() {
    return true;
}

void SDKInterfaceIOS::showBigNative() {
}

void SDKInterfaceIOS::hideBigNative() {
}

void SDKInterfaceIOS::checkBigNative() {
}

void SDKInterfaceIOS::OpenMoreGame() {
}

bool SDKInterfaceIOS::isSupportExit() {
    return true;
}

void SDKInterfaceIOS::UmCustomEvent(const std::string&) {
}

bool SDKInterfaceIOS::getNativeIntersFlag() {
    return false;
}

void SDKInterfaceIOS::showNativeInters() {
}

void SDKInterfaceIOS::switchAccount() {
}

void SDKInterfaceIOS::setVibrator(int) {
}

void SDKInterfaceIOS::UmRegisterEvent(const std::string&) {
}

void SDKInterfaceIOS::UmCustomEvents(const std::string&) {
}

void SDKInterfaceIOS::setGameArchive(const std::string&, const std::string&) {
}

void SDKInterfaceIOS::getGameArchive(const std::string&) {
}

// False makes SDKManager::ShowHiddenVideo() return before it raises PauseGame.
bool SDKInterfaceIOS::getHiddenVideoFlag() {
    return false;
}

void SDKInterfaceIOS::ShowHiddenVideo() {
}
