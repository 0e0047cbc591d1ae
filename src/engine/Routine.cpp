/*
 * Runs coroutines in steps driven by the frame loop. A co_await goes through await_transform,
 * which writes into the promise what the wait needs to end; Step asks WaitIsOver about the
 * innermost coroutine of a task and hands it to Advance when due. Stopping or finishing a task
 * only marks it, since it may be the one running; Collect frees marked tasks once depth_ is back
 * at 0. Until then positions in tasks_ stay fixed, which Step and Advance rely on.
 */
#include "engine/Routine.h"

#include <algorithm>
#include <cassert>

namespace engine {

// Stamps both counters, so WaitIsOver can hold a wait back in the frame or fixed step it began in.
// Dropping the previous condition frees whatever it captured.
void Routine::promise_type::Begin(WaitKind kind) {
    assert(time && "a routine awaited outside the scheduler");
    wait = kind;
    issuedFrame = time->frameCount;
    issuedFixed = time->fixedStepCount;
    condition = nullptr;
}

Routine::promise_type::Suspend Routine::promise_type::await_transform(WaitForSeconds w) {
    Begin(WaitKind::GameTime);
    // With the game clock at 10.0, a wait of 0.5 seconds ends in the first later frame whose clock
    // reads at least 10.5.
    deadline = time->time + w.seconds;
    return {};
}

Routine::promise_type::Suspend Routine::promise_type::await_transform(WaitForSecondsRealtime w) {
    Begin(WaitKind::RealTime);
    deadline = time->unscaledTime + w.seconds;
    return {};
}

Routine::promise_type::Suspend Routine::promise_type::await_transform(NextFrame) {
    Begin(WaitKind::NextFrame);
    return {};
}

Routine::promise_type::Suspend Routine::promise_type::await_transform(WaitForFixedUpdate) {
    Begin(WaitKind::FixedUpdate);
    return {};
}

Routine::promise_type::Suspend Routine::promise_type::await_transform(WaitUntil w) {
    // An empty or already true condition gives a ready awaiter: the coroutine runs on without
    // suspending, and the promise is left as it was.
    if (!w.condition || w.condition()) return {true};
    Begin(WaitKind::Until);
    condition = std::move(w.condition);
    return {};
}

Routine::promise_type::Suspend Routine::promise_type::await_transform(WaitWhile w) {
    if (!w.condition || !w.condition()) return {true};
    Begin(WaitKind::While);
    // Stored negated, so WaitIsOver handles Until and While with one test.
    condition = [c = std::move(w.condition)] { return !c(); };
    return {};
}

Routine::promise_type::Suspend Routine::promise_type::await_transform(Routine&& nested) {
    if (!nested.Valid()) return {true};
    Begin(WaitKind::Nested);
    // The promise owns the child from here until Advance moves it onto the task's stack.
    child = nested.Release();
    return {};
}

RoutineScheduler::~RoutineScheduler() {
    for (Task& t : tasks_) Destroy(t);
}

void RoutineScheduler::Destroy(Task& task) {
    // Innermost first: a child may hold references to locals of the parent awaiting it.
    for (auto it = task.stack.rbegin(); it != task.stack.rend(); ++it) {
        // A nested child handed over but not yet pushed belongs to its parent's promise.
        if (it->promise().child) it->promise().child.destroy();
        it->destroy();
    }
    task.stack.clear();
}

RoutineHandle RoutineScheduler::Start(Behaviour* owner, Routine routine, std::string_view name) {
    if (!routine.Valid()) return {};
    Task task;
    task.id = nextId_++;
    // Id 0 marks an invalid handle, so the counter skips it on wrapping.
    if (nextId_ == 0) nextId_ = 1;
    task.owner = owner;
    task.name = std::string(name);
    task.stack.push_back(routine.Release());
    tasks_.push_back(std::move(task));
    // Read before Advance, as the first step may start further routines and back() would then be
    // another task.
    const RoutineHandle handle{tasks_.back().id};
    ++depth_;
    Advance(tasks_.size() - 1);
    --depth_;
    if (depth_ == 0) Collect();
    return handle;
}

bool RoutineScheduler::Advance(std::size_t index) {
    for (;;) {
        // The wait condition tested just before may itself have stopped this task.
        if (tasks_[index].stopped) return false;
        Routine::Handle top = tasks_[index].stack.back();
        top.promise().time = &time_;
        top.resume();
        // Resuming may have started other routines and grown tasks_: index again.
        Task& task = tasks_[index];
        if (task.stopped) return false;
        if (top.done()) {
            top.destroy();
            task.stack.pop_back();
            if (task.stack.empty()) {
                task.stopped = true;
                return false;
            }
            continue;  // the parent resumes in the same step its child ended
        }
        Routine::promise_type& p = top.promise();
        if (p.wait == WaitKind::Nested) {
            // Emptying p.child keeps Destroy from destroying the child twice, through the promise
            // and through the stack.
            task.stack.push_back(std::exchange(p.child, {}));
            continue;
        }
        return true;
    }
}

bool RoutineScheduler::WaitIsOver(const Routine::promise_type& p, Phase phase) const {
    // A wait begun at fixed step 7 ends once the count reaches 8; the other kinds of wait do not
    // end in this phase.
    if (phase == Phase::Fixed) return p.wait == WaitKind::FixedUpdate && time_.fixedStepCount > p.issuedFixed;
    // Even a wait of 0 seconds lasts until the next frame, and a condition just tested by
    // await_transform is not called again in the same frame.
    if (time_.frameCount <= p.issuedFrame) return false;
    switch (p.wait) {
        case WaitKind::NextFrame: return true;
        case WaitKind::GameTime: return time_.time >= p.deadline;
        case WaitKind::RealTime: return time_.unscaledTime >= p.deadline;
        case WaitKind::Until:
        case WaitKind::While: return p.condition();
        default: return false;
    }
}

void RoutineScheduler::Step(Phase phase) {
    ++depth_;
    // Routines started during this pass have had their first step already.
    const std::size_t count = tasks_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Checked first because a finished task has an empty stack until Collect, and back() needs
        // an element.
        if (tasks_[i].stopped) continue;
        if (!WaitIsOver(tasks_[i].stack.back().promise(), phase)) continue;
        Advance(i);
    }
    --depth_;
    if (depth_ == 0) Collect();
}

void RoutineScheduler::Collect() {
    // Handles do not free their coroutine frames, so Destroy must run before the tasks are erased.
    for (Task& t : tasks_)
        if (t.stopped) Destroy(t);
    std::erase_if(tasks_, [](const Task& t) { return t.stopped; });
}

void RoutineScheduler::Stop(RoutineHandle handle) {
    if (!handle.Valid()) return;
    for (Task& t : tasks_)
        if (t.id == handle.id) t.stopped = true;
    if (depth_ == 0) Collect();
}

void RoutineScheduler::Stop(const Behaviour* owner, std::string_view name) {
    for (Task& t : tasks_)
        if (t.owner == owner && t.name == name) t.stopped = true;
    if (depth_ == 0) Collect();
}

void RoutineScheduler::StopAll(const Behaviour* owner) {
    for (Task& t : tasks_)
        if (t.owner == owner) t.stopped = true;
    if (depth_ == 0) Collect();
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
    return std::any_of(tasks_.begin(), tasks_.end(),
                       [&](const Task& t) { return t.id == handle.id && !t.stopped; });
}

std::size_t RoutineScheduler::Count() const {
    return static_cast<std::size_t>(
        std::count_if(tasks_.begin(), tasks_.end(), [](const Task& t) { return !t.stopped; }));
}

std::size_t RoutineScheduler::Count(const Behaviour* owner) const {
    return static_cast<std::size_t>(std::count_if(
        tasks_.begin(), tasks_.end(), [&](const Task& t) { return t.owner == owner && !t.stopped; }));
}

std::vector<std::string> RoutineScheduler::Names() const {
    std::vector<std::string> names;
    for (const Task& t : tasks_)
        if (!t.stopped) names.push_back(t.name.empty() ? "(routine)" : t.name);
    return names;
}

} // namespace engine
