#pragma once
// Timed tasks for code that has no behaviour of its own to run routines on: delayed calls in game
// or real time, next-frame calls, calls once a condition holds or stops holding. They all run on
// one runner behaviour, so a delayed call still fires after the object that scheduled it is gone.
//
//   CoroutineHelper::DelayInvoke([this] { ShowBanner(); }, 3, true);
//
// Contract with the Game: the facade is static, but its pools, its count, its runner and the scene
// it runs on are one State per Game. The static members are references into `live_`, the state of
// the current Game, which the Game trades for its own with SwapState() as it is made current (see
// src/game/SingletonBinding.h); with no Game current it is the loose state of code running outside
// any Game. References rather than accessors keep the field syntax of every caller and stay valid
// for good; a task reads them only while its Game is current, as it runs only in that Game's frame.
// A Game starts with its own scene bound and calls CoroutineRunner::Unbind() before that scene is
// destroyed; code outside a Game binds a scene with CoroutineRunner::Bind(&scene) the same way.
// Unbinding stops every task and refills the pools. With no scene bound nothing runs and the
// calls give an invalid handle. Main thread only.
#include <cassert>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>

#include "engine/Behaviour.h"
#include "engine/Routine.h"

namespace engine {
class Scene;
struct Time;
}

// Finished once more than mWaitSecondsTime seconds of game time have passed since mBeginTime.
class CoroutineHelper_WaitForSeconds {
public:
    // Starts the wait now; returns the object itself.
    CoroutineHelper_WaitForSeconds& Reset(float waitSecondsTime);
    [[nodiscard]] bool keepWaiting() const;

    float mBeginTime = 0;
    float mWaitSecondsTime = 0;
};

// As CoroutineHelper_WaitForSeconds, in real time: a time scale of 0 does not hold it.
class CoroutineHelper_WaitForSecondsRealtime {
public:
    CoroutineHelper_WaitForSecondsRealtime& Reset(float waitSecondsTime);
    [[nodiscard]] bool keepWaiting() const;

    float mBeginTime = 0;
    float mWaitSecondsTime = 0;
};

// Keeps waiting while the condition is false; an empty condition counts as met.
class CoroutineHelper_WaitUntil {
public:
    CoroutineHelper_WaitUntil& Reset(std::function<bool()> waitUntilFunc);
    [[nodiscard]] bool keepWaiting() const;

    std::function<bool()> mWaitUntilFunc;
};

// Keeps waiting while the condition is true; an empty condition counts as false.
class CoroutineHelper_WaitWhile {
public:
    CoroutineHelper_WaitWhile& Reset(std::function<bool()> waitWhileFunc);
    [[nodiscard]] bool keepWaiting() const;

    std::function<bool()> mWaitWhileFunc;
};

// A first-in first-out pool of idle objects that never holds more than its default size.
// Spawned objects belong to the caller; one that is never handed back is simply freed.
template <class T>
class CoroutineHelper_SimplePool {
public:
    using CreateInstanceFunc = std::function<std::unique_ptr<T>()>;

    CoroutineHelper_SimplePool(int defaultSize, CreateInstanceFunc createInstanceFunc)
        : mDefaultSize(defaultSize), mCreateInstanceFunc(std::move(createInstanceFunc)) {
        assert(defaultSize >= 0 && "a pool cannot hold a negative number of objects");
        assert(mCreateInstanceFunc && "a pool needs a way to make its objects");
        for (int i = 0; i < defaultSize; ++i) mSource.push_back(mCreateInstanceFunc());
    }

    // The oldest idle object; a new one when none is idle.
    [[nodiscard]] std::unique_ptr<T> Spawn() {
        if (mSource.empty()) mSource.push_back(mCreateInstanceFunc());
        std::unique_ptr<T> item = std::move(mSource.front());
        mSource.pop_front();
        return item;
    }

    // Keeps `item` for later unless the pool already holds its default size; then it is dropped.
    void Despawn(std::unique_ptr<T> item) {
        if (!item || QueueCount() >= mDefaultSize) return;
        mSource.push_back(std::move(item));
    }

    [[nodiscard]] int QueueCount() const { return static_cast<int>(mSource.size()); }

    // Trades contents with `other` without allocating.
    void Swap(CoroutineHelper_SimplePool& other) noexcept {
        std::swap(mDefaultSize, other.mDefaultSize);
        mCreateInstanceFunc.swap(other.mCreateInstanceFunc);
        mSource.swap(other.mSource);
    }

    std::int32_t mDefaultSize;
    CreateInstanceFunc mCreateInstanceFunc;
    std::deque<std::unique_ptr<T>> mSource;
};

class CoroutineRunner;

class CoroutineHelper {
public:
    using Action = std::function<void()>;
    using Condition = std::function<bool()>;

    static constexpr int kPoolDefaultSize = 100;

    // Everything the facade keeps: full pools, no task, no runner and no scene at first.
    struct State {
        State();
        CoroutineHelper_SimplePool<CoroutineHelper_WaitForSecondsRealtime> poolWaitForSecondsRealtime;
        CoroutineHelper_SimplePool<CoroutineHelper_WaitForSeconds> poolWaitForSeconds;
        CoroutineHelper_SimplePool<CoroutineHelper_WaitUntil> poolWaitUntil;
        CoroutineHelper_SimplePool<CoroutineHelper_WaitWhile> poolWaitWhile;
        std::int64_t coroutineCount = 0;
        CoroutineRunner* runner = nullptr;
        engine::Scene* scene = nullptr;  // where the runner lives
    };
    // Trades the current state for `other` without allocating; twice gives both back.
    static void SwapState(State& other) noexcept;

    // Runs `routine` on the runner, its first steps at once inside this call. While it runs it is
    // counted in CoroutineCount().
    static engine::RoutineHandle StartCoroutine(engine::Routine routine);
    // Stops the task: it gets no further steps and the count drops by one (also for a task that had
    // already ended). A wait object it held is not returned to its pool. An invalid handle does nothing.
    static void StopCoroutine(engine::RoutineHandle handle);

    // Calls `action` in the next frame, after Update.
    static engine::RoutineHandle DelayNextFrameInvoke(Action action);
    // Calls `action` once more than `seconds` have passed, in real time if `ignoreTimeScale`, else in
    // game time. Tested at once and then once per frame: 0 seconds waits for a later frame, a
    // negative delay calls inside this call.
    static engine::RoutineHandle DelayInvoke(Action action, float seconds, bool ignoreTimeScale);
    // Calls `action` once `condition` holds; inside this call if it holds already.
    static engine::RoutineHandle WaitUntil(Condition condition, Action action);
    // Calls `action` once `condition` stops holding; inside this call if it does not hold now.
    static engine::RoutineHandle WaitWhile(Condition condition, Action action);

    // Tasks started through the facade and not yet finished or stopped.
    [[nodiscard]] static std::int64_t CoroutineCount() { return mCoroutineCount; }
    // Idle wait objects in the four pools together.
    [[nodiscard]] static int PoolTotalSize();

private:
    friend class CoroutineRunner;
    static State live_;  // defined with the class's code

public:
    inline static CoroutineHelper_SimplePool<CoroutineHelper_WaitForSecondsRealtime>& mPool_WaitForSecondsRealtime =
        live_.poolWaitForSecondsRealtime;
    inline static CoroutineHelper_SimplePool<CoroutineHelper_WaitForSeconds>& mPool_WaitForSeconds =
        live_.poolWaitForSeconds;
    inline static CoroutineHelper_SimplePool<CoroutineHelper_WaitUntil>& mPool_WaitUntil = live_.poolWaitUntil;
    inline static CoroutineHelper_SimplePool<CoroutineHelper_WaitWhile>& mPool_WaitWhile = live_.poolWaitWhile;
    inline static std::int64_t& mCoroutineCount = live_.coroutineCount;

private:
    static engine::RoutineHandle Start(engine::Routine routine, std::string_view name);
    // Full pools and a zero count, as at start-up.
    static void ResetState();
};

// The behaviour every facade task runs on, named "[CoroutineRunner]", living in the bound scene.
class CoroutineRunner : public engine::Behaviour {
public:
    CoroutineRunner() : Behaviour("[CoroutineRunner]") {}

    // The runner of the bound scene, created there on first use; null while no scene is bound.
    [[nodiscard]] static CoroutineRunner* Instance();

    // Makes `scene` the one the facade runs on, after unbinding the previous one.
    static void Bind(engine::Scene* scene);
    // Destroys the runner (stopping its tasks), forgets the scene and resets the pools and the count.
    // Call it before the bound scene is destroyed.
    static void Unbind();

    [[nodiscard]] static engine::Scene* BoundScene() { return boundScene_; }
    // The clocks the wait objects read; null while no scene is bound.
    [[nodiscard]] static const engine::Time* Clock();

    // The runner made by Instance() and forgotten by Unbind(), its only owner's two ends.
    inline static CoroutineRunner*& mInstance = CoroutineHelper::live_.runner;

private:
    inline static engine::Scene*& boundScene_ = CoroutineHelper::live_.scene;
};
