/*
 * Runs the phases of a frame over the scene's behaviours. BeginFrame sets the clocks that the
 * later phases and the routines read, so it must come first. Callbacks may add behaviours, so a
 * pass stops at the count it began with; destroyed ones are skipped and stay in the list until
 * EndFrame takes them out.
 */
#include "engine/Scene.h"

#include <algorithm>

namespace engine {

Scene::~Scene() { Clear(); }

void Scene::Clear() {
    // Tear down in reverse order of creation, as objects were built on each other.
    for (auto it = behaviours_.rbegin(); it != behaviours_.rend(); ++it) {
        Behaviour& b = **it;
        routines.StopAll(&b);
        if (b.active_) b.OnDisable();
        b.OnDestroy();
        if (observer_) observer_->OnRemoved(b);
    }
    // Freed only after the loop, so a behaviour's callbacks can still reach the others.
    behaviours_.clear();
}

// The cap applies to game time alone and before scaling: a delta above it at timeScale 0.5 adds
// half the cap to time, but its full length to unscaledTime.
void Scene::BeginFrame(double realDelta) {
    assert(realDelta >= 0 && "a frame cannot last a negative time");
    ++time.frameCount;
    // The clocks add up in double precision, so an hour of frames keeps whole seconds whole.
    const double scaled = std::min(realDelta, static_cast<double>(Time::kMaximumDeltaTime)) * time.timeScale;
    time.unscaledDeltaTime = static_cast<float>(realDelta);
    time.unscaledTime += realDelta;
    time.deltaTime = static_cast<float>(scaled);
    time.time += scaled;
    scaledDelta_ = scaled;
}

void Scene::StartPending(Behaviour& b) {
    if (b.started_) return;
    b.started_ = true;
    b.OnStart();
}

void Scene::FixedSteps() {
    accumulator_ += scaledDelta_;
    const double fixed = time.fixedDeltaTime;
    time.inFixedStep = true;
    // With steps of 0.02 and 0.05 accumulated, two steps run and 0.01 is carried to the next
    // frame. The tolerance keeps rounding from delaying a step that is due.
    while (accumulator_ >= fixed - 1e-9) {
        accumulator_ -= fixed;
        time.fixedTime += fixed;
        ++time.fixedStepCount;
        // Behaviours created during the step wait for the next one.
        const std::size_t count = behaviours_.size();
        for (std::size_t i = 0; i < count; ++i) {
            Behaviour& b = *behaviours_[i];
            if (!b.active_ || b.destroyed_) continue;
            StartPending(b);
            // OnStart may have deactivated or destroyed the behaviour.
            if (b.active_ && !b.destroyed_) b.FixedUpdate();
        }
        routines.Step(RoutineScheduler::Phase::Fixed);
    }
    time.inFixedStep = false;
}

void Scene::UpdatePass() {
    const std::size_t count = behaviours_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour& b = *behaviours_[i];
        if (!b.active_ || b.destroyed_) continue;
        StartPending(b);
        if (b.active_ && !b.destroyed_) b.Update();
    }
    routines.Step(RoutineScheduler::Phase::Frame);
}

void Scene::LatePass() {
    const std::size_t count = behaviours_.size();
    for (std::size_t i = 0; i < count; ++i) {
        Behaviour& b = *behaviours_[i];
        // A behaviour added during UpdatePass has not had OnStart yet and is passed over this
        // frame.
        if (b.active_ && !b.destroyed_ && b.started_) b.LateUpdate();
    }
}

void Scene::EndFrame() {
    // OnDestroy may destroy further behaviours; keep going until none is left marked.
    for (;;) {
        auto it = std::find_if(behaviours_.begin(), behaviours_.end(),
                               [](const auto& b) { return b->destroyed_; });
        if (it == behaviours_.end()) break;
        std::unique_ptr<Behaviour> doomed = std::move(*it);
        // Leaves the list before its callbacks run, since those may add behaviours and so
        // invalidate the iterator.
        behaviours_.erase(it);
        routines.StopAll(doomed.get());
        if (doomed->active_) {
            doomed->active_ = false;
            doomed->OnDisable();
        }
        doomed->OnDestroy();
        if (observer_) observer_->OnRemoved(*doomed);
    }
}

void Scene::Frame(double realDelta) {
    BeginFrame(realDelta);
    FixedSteps();
    UpdatePass();
    LatePass();
    EndFrame();
}

} // namespace engine
