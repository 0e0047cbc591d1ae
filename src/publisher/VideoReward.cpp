#include "publisher/VideoReward.h"

#include <memory>
#include <string>

#include "publisher/PublisherSdkInterface.h"
#include "publisher/SDKManager.h"

void VideoReward::Ask(Kind kind, std::function<void()> pay) {
    auto paid = std::make_shared<bool>(false);
    PublisherSdkInterface::Instance().OnRewardVideo = [paid, pay = std::move(pay)](const std::string& code) {
        if (code != "1" || *paid) return;
        *paid = true;
        // The reward may ask for the next video, which replaces this callback while it runs.
        const std::function<void()> reward = pay;
        if (reward) reward();
    };
    SDKManager& sdk = SDKManager::Instance();
    if (kind == Kind::Hidden) {
        sdk.ShowHiddenVideo();
    } else {
        sdk.ShowReward();
    }
}
