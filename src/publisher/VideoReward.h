#pragma once
// A reward for a video watched to the end. The SDK has one rewarded-video callback for every
// caller; Ask sets it immediately before it asks for the video, so the last request is the one
// answered. The reward runs inside that callback, only for the result code "1", and at most once
// however often the SDK answers.
#include <functional>

class VideoReward {
public:
    enum class Kind {
        Rewarded,  // the player asked for it (SDKManager::ShowReward)
        Hidden,    // shown on a close, unasked (SDKManager::ShowHiddenVideo)
    };
    // `pay` must stay callable until the Game goes.
    static void Ask(Kind kind, std::function<void()> pay);
};
