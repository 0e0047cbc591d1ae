#pragma once
// The SDK of builds without the publisher's library (the desktop): each operation writes one log
// line, and the advertising requests raise the events that open the placeholder panels, which mark
// the place where the publisher's advertising would show. Every flag answers true.
#include "publisher/PublisherSdkInterface.h"

class SDKInterfaceDefault : public PublisherSdkInterface {
public:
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
};
