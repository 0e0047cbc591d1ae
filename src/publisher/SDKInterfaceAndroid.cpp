/*
 * Forwards the SDK operations to the Android activity over two routes. Requests go through Send()
 * as a message number and one text, so whatever an operation carries is first turned into a single
 * string. Flag queries go through Query(), which calls an activity method by name and wants a yes
 * or no back. Failures on both routes end in a warning in the log and are not reported to the
 * caller.
 */
#include "publisher/SDKInterfaceAndroid.h"

#include <string>

#include "engine/Log.h"

// A null activity and a call that returns false end in the same warning; only the first adds "no
// activity" to it.
void SDKInterfaceAndroid::Send(int type, const std::string& text) {
    if (activity_ != nullptr && activity_->Call(kMessageMethod, type, text)) return;
    engine::Warn(std::string("SDK call failed: ") + kMessageMethod + "(" + std::to_string(type) + ", \"" + text + "\")" +
                 (activity_ == nullptr ? ": no activity" : ""));
}

bool SDKInterfaceAndroid::Query(const char* method) {
    if (activity_ != nullptr) {
        // The optional keeps a real "no" apart from a call that failed: an answer of false returns
        // here without a warning, while an empty one falls through to it.
        if (const std::optional<bool> answer = activity_->Query(method)) return *answer;
    }
    engine::Warn(std::string("SDK query failed: ") + method + "()" + (activity_ == nullptr ? ": no activity" : ""));
    return false;
}

void SDKInterfaceAndroid::Login() {
    Send(kLogin, "");
}

void SDKInterfaceAndroid::ShowBanner(const std::string& msg) {
    Send(kShowBanner, msg);
}

void SDKInterfaceAndroid::HideBanner() {
    Send(kHideBanner, "");
}

void SDKInterfaceAndroid::ShowSplash() {
    Send(kShowSplash, "");
}

void SDKInterfaceAndroid::ShowInters() {
    Send(kShowInters, "");
}

void SDKInterfaceAndroid::ShowReward() {
    Send(kShowReward, "");
}

void SDKInterfaceAndroid::Exit() {
    Send(kExit, "");
}

void SDKInterfaceAndroid::queryGameData(const std::string& Url) {
    Send(kQueryGameData, Url);
}

void SDKInterfaceAndroid::Openforum() {
    Send(kOpenforum, "");
}

bool SDKInterfaceAndroid::getBigNativeFlag() {
    return Query("getBigNativeFlag");
}

bool SDKInterfaceAndroid::getIntersFlag() {
    return Query("getIntersFlag");
}

bool SDKInterfaceAndroid::getVideoFlag() {
    return Query("getVideoFlag");
}

void SDKInterfaceAndroid::showBigNative() {
    Send(kShowBigNative, "");
}

void SDKInterfaceAndroid::hideBigNative() {
    Send(kHideBigNative, "");
}

void SDKInterfaceAndroid::checkBigNative() {
    Send(kCheckBigNative, "");
}

void SDKInterfaceAndroid::OpenMoreGame() {
    Send(kOpenMoreGame, "");
}

bool SDKInterfaceAndroid::isSupportExit() {
    return Query("isSupportExit");
}

void SDKInterfaceAndroid::UmCustomEvent(const std::string& eventName) {
    Send(kUmCustomEvent, eventName);
}

bool SDKInterfaceAndroid::getNativeIntersFlag() {
    return Query("getNativeIntersFlag");
}

void SDKInterfaceAndroid::showNativeInters() {
    Send(kShowNativeInters, "");
}

void SDKInterfaceAndroid::switchAccount() {
    Send(kSwitchAccount, "");
}

// The number travels as decimal text, 30 as "30", because a message has room for one string only.
void SDKInterfaceAndroid::setVibrator(int vibratorTime) {
    Send(kSetVibrator, std::to_string(vibratorTime));
}

void SDKInterfaceAndroid::UmRegisterEvent(const std::string& eventName) {
    Send(kUmRegisterEvent, eventName);
}

void SDKInterfaceAndroid::UmCustomEvents(const std::string& eventData) {
    Send(kUmCustomEvents, eventData);
}

// Version and data share the one text, joined by an underscore: "3" and "abc" go out as "3_abc".
void SDKInterfaceAndroid::setGameArchive(const std::string& GameArchiveVersion, const std::string& data) {
    Send(kSetGameArchive, GameArchiveVersion + "_" + data);
}

void SDKInterfaceAndroid::getGameArchive(const std::string& GameArchiveVersion) {
    Send(kGetGameArchive, GameArchiveVersion);
}

bool SDKInterfaceAndroid::getHiddenVideoFlag() {
    return Query("getHiddenVideoFlag");
}

void SDKInterfaceAndroid::ShowHiddenVideo() {
    Send(kShowHiddenVideo, "");
}
