#pragma once
// The scene: owns the behaviours, the clocks and the routines, and runs the phases of a frame.
// The owner of the scene (the Game) calls the phases in frame order:
//   BeginFrame(dt) -> FixedSteps() -> UpdatePass() -> [entity systems] -> LatePass() -> [draw] -> EndFrame()
#include <cassert>
#include <memory>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Random.h"
#include "engine/Routine.h"
#include "engine/Time.h"

namespace engine {

// Told of every behaviour as it joins and leaves a scene. The Game binds its named singletons
// through one (see src/game/SingletonBinding.h); a scene without one binds nothing.
class SceneObserver {
public:
    virtual ~SceneObserver() = default;
    // Called before the behaviour's OnCreate.
    virtual void OnAdded(Behaviour& b) = 0;
    // Called after its OnDestroy, while the behaviour still exists.
    virtual void OnRemoved(Behaviour& b) = 0;
};

class Scene {
public:
    explicit Scene(std::uint64_t seed = 1) : random(seed), routines(time) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // Creates a behaviour in this scene, calls OnCreate and, if `active`, OnEnable.
    // The reference stays valid until the end of the frame in which it is destroyed.
    template <class T, class... Args>
    T& Add(bool active, Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T& b = *owned;
        b.scene_ = this;
        b.active_ = false;
        behaviours_.push_back(std::move(owned));
        if (observer_) observer_->OnAdded(b);
        b.OnCreate();
        if (active && !b.destroyed_) b.SetActive(true);
        return b;
    }
    template <class T, class... Args>
    T& Add(Args&&... args) { return Add<T>(true, std::forward<Args>(args)...); }

    // The first live behaviour of type T, or null.
    template <class T>
    [[nodiscard]] T* Find() const {
        for (const auto& b : behaviours_)
            if (auto* t = dynamic_cast<T*>(b.get()); t && !b->destroyed_) return t;
        return nullptr;
    }

    // Starts a frame of `realDelta` seconds of real time: advances both clocks.
    void BeginFrame(double realDelta);
    // Runs as many fixed steps as the scaled time has accumulated: FixedUpdate, then the routines
    // waiting for a fixed step.
    void FixedSteps();
    // Update of every active behaviour, then the routines waiting for a frame or for time.
    void UpdatePass();
    void LatePass();
    // Destroys the behaviours marked this frame.
    void EndFrame();

    // Disables and destroys every behaviour at once, newest first (the scene's teardown).
    void Clear();

    // One whole frame with nothing between the phases (tests and simple scenes).
    void Frame(double realDelta);

    [[nodiscard]] std::size_t BehaviourCount() const { return behaviours_.size(); }

    // One observer at most; null removes it. It must outlive the scene or be removed first.
    void SetObserver(SceneObserver* observer) { observer_ = observer; }

    Time time;
    Random random;
    RoutineScheduler routines;

private:
    void StartPending(Behaviour& b);

    std::vector<std::unique_ptr<Behaviour>> behaviours_;
    SceneObserver* observer_ = nullptr;
    double accumulator_ = 0;
    double scaledDelta_ = 0;  // this frame's game time, unrounded
};

} // namespace engine
