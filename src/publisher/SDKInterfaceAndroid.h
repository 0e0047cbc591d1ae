#pragma once
// The SDK of the phone build: every operation but the flag queries is one call of the activity's
// method "ReciveMessageFromKaven" with a message type and a text; each flag query calls the
// activity's argument-less method of the same name. A call that fails is logged as an error and
// otherwise ignored; a failed query answers false. Without an activity every call fails.
#include "publisher/AndroidActivity.h"
#include "publisher/PublisherSdkInterface.h"

class SDKInterfaceAndroid : public PublisherSdkInterface {
public:
    // The message types the game sends.
    enum MessageType : int {
        kLogin = 1,
        kShowInters = 3,
        kShowBanner = 4,
        kShowReward = 5,
        kExit = 8,
        kShowSplash = 11,
        kQueryGameData = 12,
        kOpenforum = 13,
        kHideBanner = 14,
        kHideBigNative = 16,
        kCheckBigNative = 17,
        kOpenMoreGame = 18,
        kShowBigNative = 19,
        kUmCustomEvent = 20,
        kUmCustomEvents = 21,
        kSwitchAccount = 22,
        kUmRegisterEvent = 24,
        kSetGameArchive = 25,
        kGetGameArchive = 26,
        kShowNativeInters = 27,
        kSetVibrator = 28,
        kShowHiddenVideo = 32,
    };
    static constexpr const char* kMessageMethod = "ReciveMessageFromKaven";

    // `activity` is not owned and must outlive this object; null: no activity.
    explicit SDKInterfaceAndroid(AndroidActivity* activity) : activity_(activity) {}

    void Login() override;
    void ShowBanner(const std::string& msg) override;
    void HideBanner() override;
    void ShowSplash() override;
    void ShowInters() override;
    void ShowReward() override;
    void Exit() override;
    void queryGameData(const std::string& Url) override;
    void Openforum() override;
    [[nodiscard]] bool getBigNativeFlag() override;
    [[nodiscard]] bool getIntersFlag() override;
    [[nodiscard]] bool getVideoFlag() override;
    void showBigNative() override;
    void hideBigNative() override;
    void checkBigNative() override;
    void OpenMoreGame() override;
    [[nodiscard]] bool isSupportExit() override;
    void UmCustomEvent(const std::string& eventName) override;
    [[nodiscard]] bool getNativeIntersFlag() override;
    void showNativeInters() override;
    void switchAccount() override;
    void setVibrator(int vibratorTime) override;
    void UmRegisterEvent(const std::string& eventName) override;
    void UmCustomEvents(const std::string& eventData) override;
    void setGameArchive(const std::string& GameArchiveVersion, const std::string& data) override;
    void getGameArchive(const std::string& GameArchiveVersion) override;
    [[nodiscard]] bool getHiddenVideoFlag() override;
    void ShowHiddenVideo() override;

private:
    void Send(int type, const std::string& text);
    [[nodiscard]] bool Query(const char* method);

    AndroidActivity* activity_;
};
