/*
 * Stands in for a real SDK by writing each call to the log and, for some advertising requests,
 * raising a client event through the shared EventManager. Say() builds the log line and Raise()
 * sends the event, always in that order, so the log shows the request ahead of whatever the
 * listeners do. The flags are constant, which lets callers that ask before showing an ad go on to
 * the request.
 */
#include "publisher/SDKInterfaceDefault.h"

#include <string>

#include "core/EventManager.h"
#include "engine/Log.h"

namespace {

// Builds one line in the form of a call: "ShowBanner" with text "top" gives
// SDKInterfaceDefault.ShowBanner(top), and an operation without text ends in empty brackets.
void Say(std::string_view op, std::string_view text = {}) {
    std::string line = "SDKInterfaceDefault.";
    line += op;
    line += '(';
    line += text;
    line += ')';
    engine::Log(line);
}

void Raise(ClientEventType type) { GlobalObject<EventManager>::Instance().DispatchClientEvent(type); }

} // namespace

void SDKInterfaceDefault::Login() {
    Say("Login");
}

// The message reaches the log only; the event carries no text.
void SDKInterfaceDefault::ShowBanner(const std::string& msg) {
    Say("ShowBanner", msg);
    Raise(ClientEventType::OpenBanner);
}

void SDKInterfaceDefault::HideBanner() {
    Say("HideBanner");
    Raise(ClientEventType::HiddenBanner);
}

void SDKInterfaceDefault::ShowSplash() {
    Say("ShowSplash");
}

void SDKInterfaceDefault::ShowInters() {
    Say("ShowInters");
    Raise(ClientEventType::OpenInters);
}

void SDKInterfaceDefault::ShowReward() {
    Say("ShowReward");
    Raise(ClientEventType::OpenRewardVideo);
}

void SDKInterfaceDefault::Exit() {
    Say("Exit");
}

void SDKInterfaceDefault::queryGameData(const std::string& Url) {
    Say("queryGameData", Url);
}

void SDKInterfaceDefault::Openforum() {
    Say("Openforum");
}

bool SDKInterfaceDefault::getBigNativeFlag() {
    Say("getBigNativeFlag");
    return true;
}

bool SDKInterfaceDefault::getIntersFlag() {
    Say("getIntersFlag");
    return true;
}

// True takes SDKManager::ShowReward() to the video request instead of the OpenNoAdTip event.
bool SDKInterfaceDefault::getVideoFlag() {
    Say("getVideoFlag");
    return true;
}

void SDKInterfaceDefault::showBigNative() {
    Say("showBigNative");
}

void SDKInterfaceDefault::hideBigNative() {
    Say("hideBigNative");
}

void SDKInterfaceDefault::checkBigNative() {
    Say("checkBigNative");
}

void SDKInterfaceDefault::OpenMoreGame() {
    Say("OpenMoreGame");
}

bool SDKInterfaceDefault::isSupportExit() {
    Say("isSupportExit");
    return true;
}

void SDKInterfaceDefault::UmCustomEvent(const std::string& eventName) {
    Say("UmCustomEvent", eventName);
}

bool SDKInterfaceDefault::getNativeIntersFlag() {
    Say("getNativeIntersFlag");
    return true;
}

void SDKInterfaceDefault::showNativeInters() {
    Say("showNativeInters");
}

void SDKInterfaceDefault::switchAccount() {
    Say("switchAccount");
}

void SDKInterfaceDefault::setVibrator(int vibratorTime) {
    Say("setVibrator", std::to_string(vibratorTime));
}

void SDKInterfaceDefault::UmRegisterEvent(const std::string& eventName) {
    Say("UmRegisterEvent", eventName);
}

void SDKInterfaceDefault::UmCustomEvents(const std::string& eventData) {
    Say("UmCustomEvents", eventData);
}

// Logs the two values joined in the same way as SDKInterfaceAndroid sends them, so the lines can
// be compared.
void SDKInterfaceDefault::setGameArchive(const std::string& GameArchiveVersion, const std::string& data) {
    Say("setGameArchive", GameArchiveVersion + "_" + data);
}

void SDKInterfaceDefault::getGameArchive(const std::string& GameArchiveVersion) {
    Say("getGameArchive", GameArchiveVersion);
}

bool SDKInterfaceDefault::getHiddenVideoFlag() {
    Say("getHiddenVideoFlag");
    return true;
}

// Raises the same event as ShowReward(), so listeners cannot tell the two kinds of video apart by
// it.
void SDKInterfaceDefault::ShowHiddenVideo() {
    Say("ShowHiddenVideo");
    Raise(ClientEventType::OpenRewardVideo);
}
