#include "progress/LocalGameService.h"

#include <algorithm>
#include <utility>

#include "engine/Scene.h"

void LocalGameService::OnDestroy() { pending_.clear(); }

void LocalGameService::Authenticate(std::function<void(bool success)> done) {
    pending_.push_back({GetScene().time.frameCount + std::max(answerDelayFrames, 1), std::move(done)});
}

void LocalGameService::Update() {
    const std::int64_t frame = GetScene().time.frameCount;
    // An answer may ask again; that request waits for a later frame.
    std::vector<Pending> due, waiting;
    for (Pending& p : pending_) (p.dueFrame <= frame ? due : waiting).push_back(std::move(p));
    pending_ = std::move(waiting);
    for (Pending& p : due) {
        signedIn_ = signInSucceeds;
        if (p.done) p.done(signedIn_);
    }
}
