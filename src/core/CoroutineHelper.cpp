/*
 * Runs delayed and conditional calls as coroutines on one runner behaviour. DelayInvoke, WaitUntil
 * and WaitWhile each build a WaitThenInvoke routine around a wait object borrowed from a pool;
 * Start wraps it in Counted and gives it to the runner. The pools, the count, the runner and the
 * scene live in live_, which the static members refer to. A scene has to be bound before the first
 * task, and Unbind puts everything back to the starting state.
 */
#include "core/CoroutineHelper.h"

#include "engine/Scene.h"
#include "engine/Time.h"

namespace {

// Readings are kept as 32-bit floats, like the wait objects' fields.
float GameTimeNow() {
    const engine::Time* time = CoroutineRunner::Clock();
    return time ? static_cast<float>(time->time) : 0.0f;
}

float RealTimeNow() {
    const engine::Time* time = CoroutineRunner::Clock();
    return time ? static_cast<float>(time->unscaledTime) : 0.0f;
}

template <class T>
CoroutineHelper_SimplePool<T> MakePool() {
    return CoroutineHelper_SimplePool<T>(CoroutineHelper::kPoolDefaultSize, [] { return std::make_unique<T>(); });
}

// Keeps the count around the whole life of a routine. The parameter is taken by value so that this
// coroutine's frame owns the routine while it is suspended.
engine::Routine Counted(engine::Routine routine) {
    ++CoroutineHelper::mCoroutineCount;
    co_await std::move(routine);
    --CoroutineHelper::mCoroutineCount;
}

engine::Routine NextFrameThenInvoke(CoroutineHelper::Action action) {
    co_await engine::NextFrame{};
    if (action) action();
}

// Takes a wait object from `pool`, waits until it is finished (tested at once, then once per frame),
// calls the action and hands the object back. A stopped task frees its object instead.
template <class Wait, class Arg>
engine::Routine WaitThenInvoke(CoroutineHelper_SimplePool<Wait>& pool, Arg arg, CoroutineHelper::Action action) {
    std::unique_ptr<Wait> wait = pool.Spawn();
    const Wait& w = wait->Reset(std::move(arg));
    // w refers to an object owned by this coroutine's frame, so it stays valid between frames.
    co_await engine::WaitWhile{[&w] { return w.keepWaiting(); }};
    if (action) action();
    // Handed back only after the action, so an action that schedules another wait is given a
    // different object.
    pool.Despawn(std::move(wait));
}

} // namespace

CoroutineHelper_WaitForSeconds& CoroutineHelper_WaitForSeconds::Reset(float waitSecondsTime) {
    mBeginTime = GameTimeNow();
    mWaitSecondsTime = waitSecondsTime;
    return *this;
}

// The comparison is strict: a wait of 3 begun at 10 still holds at a reading of 13 and ends at the
// first later one.
bool CoroutineHelper_WaitForSeconds::keepWaiting() const { return !(GameTimeNow() - mBeginTime > mWaitSecondsTime); }

CoroutineHelper_WaitForSecondsRealtime& CoroutineHelper_WaitForSecondsRealtime::Reset(float waitSecondsTime) {
    mBeginTime = RealTimeNow();
    mWaitSecondsTime = waitSecondsTime;
    return *this;
}

bool CoroutineHelper_WaitForSecondsRealtime::keepWaiting() const {
    return !(RealTimeNow() - mBeginTime > mWaitSecondsTime);
}

CoroutineHelper_WaitUntil& CoroutineHelper_WaitUntil::Reset(std::function<bool()> waitUntilFunc) {
    // An object back in the pool keeps its last condition, with all that it captured, until it is
    // reused or freed.
    mWaitUntilFunc = std::move(waitUntilFunc);
    return *this;
}

bool CoroutineHelper_WaitUntil::keepWaiting() const { return mWaitUntilFunc && !mWaitUntilFunc(); }

CoroutineHelper_WaitWhile& CoroutineHelper_WaitWhile::Reset(std::function<bool()> waitWhileFunc) {
    mWaitWhileFunc = std::move(waitWhileFunc);
    return *this;
}

bool CoroutineHelper_WaitWhile::keepWaiting() const { return mWaitWhileFunc && mWaitWhileFunc(); }

// The constructor fills four pools of 100, so this definition creates 400 wait objects.
CoroutineHelper::State CoroutineHelper::live_;

CoroutineHelper::State::State()
    : poolWaitForSecondsRealtime(MakePool<CoroutineHelper_WaitForSecondsRealtime>()),
      poolWaitForSeconds(MakePool<CoroutineHelper_WaitForSeconds>()),
      poolWaitUntil(MakePool<CoroutineHelper_WaitUntil>()),
      poolWaitWhile(MakePool<CoroutineHelper_WaitWhile>()) {}

// Trades the contents member by member, so the static references stay tied to live_ and see the
// new values. A field added to State needs its own line here, or it would carry over from one Game
// to the next.
void CoroutineHelper::SwapState(State& other) noexcept {
    live_.poolWaitForSecondsRealtime.Swap(other.poolWaitForSecondsRealtime);
    live_.poolWaitForSeconds.Swap(other.poolWaitForSeconds);
    live_.poolWaitUntil.Swap(other.poolWaitUntil);
    live_.poolWaitWhile.Swap(other.poolWaitWhile);
    std::swap(live_.coroutineCount, other.coroutineCount);
    std::swap(live_.runner, other.runner);
    std::swap(live_.scene, other.scene);
}

engine::RoutineHandle CoroutineHelper::Start(engine::Routine routine, std::string_view name) {
    CoroutineRunner* runner = CoroutineRunner::Instance();
    // Leaves before Counted is created, so a refused task does not touch the count.
    if (!runner) return {};
    return runner->StartCoroutine(Counted(std::move(routine)), name);
}

engine::RoutineHandle CoroutineHelper::StartCoroutine(engine::Routine routine) {
    return Start(std::move(routine), "CoroutineHelper.StartCoroutine");
}

void CoroutineHelper::StopCoroutine(engine::RoutineHandle handle) {
    if (!handle.Valid()) return;
    // A stopped routine never reaches the decrement at the end of Counted, so it is made here.
    --mCoroutineCount;
    // Uses mInstance rather than Instance(), which could create a runner just to stop something.
    if (CoroutineRunner::mInstance) CoroutineRunner::mInstance->StopCoroutine(handle);
}

engine::RoutineHandle CoroutineHelper::DelayNextFrameInvoke(Action action) {
    return Start(NextFrameThenInvoke(std::move(action)), "CoroutineHelper.DelayNextFrameInvoke");
}

engine::RoutineHandle CoroutineHelper::DelayInvoke(Action action, float seconds, bool ignoreTimeScale) {
    if (ignoreTimeScale)
        return Start(WaitThenInvoke(mPool_WaitForSecondsRealtime, seconds, std::move(action)),
                     "CoroutineHelper.DelayInvoke");
    return Start(WaitThenInvoke(mPool_WaitForSeconds, seconds, std::move(action)), "CoroutineHelper.DelayInvoke");
}

engine::RoutineHandle CoroutineHelper::WaitUntil(Condition condition, Action action) {
    return Start(WaitThenInvoke(mPool_WaitUntil, std::move(condition), std::move(action)), "CoroutineHelper.WaitUntil");
}

engine::RoutineHandle CoroutineHelper::WaitWhile(Condition condition, Action action) {
    return Start(WaitThenInvoke(mPool_WaitWhile, std::move(condition), std::move(action)), "CoroutineHelper.WaitWhile");
}

// Gives 400 when full; three running delays bring it to 397, and each one that finishes puts its
// object back.
int CoroutineHelper::PoolTotalSize() {
    return mPool_WaitForSecondsRealtime.QueueCount() + mPool_WaitForSeconds.QueueCount() +
           mPool_WaitUntil.QueueCount() + mPool_WaitWhile.QueueCount();
}

void CoroutineHelper::ResetState() {
    // Assigning keeps the pool itself in place, so references to it remain valid while its idle
    // objects are replaced.
    mPool_WaitForSecondsRealtime = MakePool<CoroutineHelper_WaitForSecondsRealtime>();
    mPool_WaitForSeconds = MakePool<CoroutineHelper_WaitForSeconds>();
    mPool_WaitUntil = MakePool<CoroutineHelper_WaitUntil>();
    mPool_WaitWhile = MakePool<CoroutineHelper_WaitWhile>();
    mCoroutineCount = 0;
}

CoroutineRunner* CoroutineRunner::Instance() {
    // A runner destroyed by other means is replaced by a new one. The old pointer is read to find
    // that out, so it must not outlive the runner's memory.
    if (mInstance && !mInstance->IsDestroyed()) return mInstance;
    if (!boundScene_) return nullptr;
    mInstance = &boundScene_->Add<CoroutineRunner>();
    return mInstance;
}

void CoroutineRunner::Bind(engine::Scene* scene) {
    // Also runs when the same scene is bound again, which stops the tasks already on it. The new
    // runner is made on first use, not here.
    Unbind();
    boundScene_ = scene;
}

void CoroutineRunner::Unbind() {
    // The exchange empties mInstance as it takes the runner, so a second Unbind finds nothing to
    // destroy.
    if (CoroutineRunner* runner = std::exchange(mInstance, nullptr)) runner->Destroy();
    boundScene_ = nullptr;
    // Comes after Destroy, since tasks stopped there do not count themselves down; the count is
    // set to 0 instead.
    CoroutineHelper::ResetState();
}

const engine::Time* CoroutineRunner::Clock() { return boundScene_ ? &boundScene_->time : nullptr; }
