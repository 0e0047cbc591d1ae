#pragma once
// The local stand-in for the platform game service: it always signs the player in, unless
// `signInSucceeds` says otherwise, and answers at the start of a later frame (the next one unless
// `answerDelayFrames` says otherwise, to play a slow service).
//
// One per Game (BuildBots adds it before the snake manager, so its answers are there before the
// manager's next Update); GameService::current points at it while it lives.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Behaviour.h"
#include "progress/GameService.h"

class LocalGameService final : public engine::Behaviour, public GameService {
public:
    LocalGameService() : Behaviour("LocalGameService") {}

    void OnDestroy() override;
    // Delivers the answers asked for in an earlier frame.
    void Update() override;

    void Authenticate(std::function<void(bool success)> done) override;
    [[nodiscard]] bool IsSignedIn() const override { return signedIn_; }

    // The answer the next sign-ins get, and how many frames after the request it comes (at least 1).
    bool signInSucceeds = true;
    int answerDelayFrames = 1;

private:
    struct Pending {
        std::int64_t dueFrame = 0;  // the first frame that may answer it
        std::function<void(bool)> done;
    };
    std::vector<Pending> pending_;
    bool signedIn_ = false;
};
