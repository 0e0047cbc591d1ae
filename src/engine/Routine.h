#pragma once
// Routines: C++20 coroutines that run in steps inside the frame loop.
//
//   engine::Routine Blink(Lamp& lamp) {
//       for (;;) { lamp.on = !lamp.on; co_await engine::WaitForSeconds{0.5f}; }
//   }
//   behaviour.StartCoroutine(Blink(lamp), "Blink");
//
// A started routine runs at once up to its first wait, inside the start call. Awaiting another
// Routine runs it as a nested step at once and resumes the caller in the step the child ends in.
// Every routine belongs to a behaviour; stopping that behaviour's routines (or deactivating or
// destroying it) stops the routine, which then gets no further steps.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Time.h"

namespace engine {

class Behaviour;

// Resumes once `seconds` of game time have passed (a time scale of 0 holds it); at least a frame.
struct WaitForSeconds { float seconds = 0; };
// Resumes once `seconds` of real time have passed, whatever the time scale; at least a frame.
struct WaitForSecondsRealtime { float seconds = 0; };
// Resumes in the next frame, after Update.
struct NextFrame {};
// Resumes after the next fixed step.
struct WaitForFixedUpdate {};
// Resumes once the condition holds; tested at once, then once per frame.
struct WaitUntil { std::function<bool()> condition; };
// Resumes once the condition stops holding; tested at once, then once per frame.
struct WaitWhile { std::function<bool()> condition; };

enum class WaitKind : std::uint8_t { None, NextFrame, FixedUpdate, GameTime, RealTime, Until, While, Nested };

class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct promise_type {
        WaitKind wait = WaitKind::None;
        double deadline = 0;           // clock reading a timed wait must reach
        std::int64_t issuedFrame = 0;  // frame in which the wait began
        std::int64_t issuedFixed = 0;  // fixed step in which the wait began
        std::function<bool()> condition;
        Handle child;                  // a nested routine waiting to be run
        const Time* time = nullptr;    // set by the scheduler before every step

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }

        struct Suspend {
            bool ready = false;
            [[nodiscard]] bool await_ready() const noexcept { return ready; }
            void await_suspend(std::coroutine_handle<>) const noexcept {}
            void await_resume() const noexcept {}
        };

        Suspend await_transform(WaitForSeconds w);
        Suspend await_transform(WaitForSecondsRealtime w);
        Suspend await_transform(NextFrame);
        Suspend await_transform(WaitForFixedUpdate);
        Suspend await_transform(WaitUntil w);
        Suspend await_transform(WaitWhile w);
        Suspend await_transform(Routine&& nested);

    private:
        void Begin(WaitKind kind);
    };

    Routine() = default;
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    [[nodiscard]] bool Valid() const { return static_cast<bool>(handle_); }
    // Hands the coroutine over to whoever runs it; the Routine is empty afterwards.
    [[nodiscard]] Handle Release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(Handle h) : handle_(h) {}
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Names a started routine; stays safe to use after the routine has ended (stopping it does nothing).
struct RoutineHandle {
    std::uint32_t id = 0;
    [[nodiscard]] bool Valid() const { return id != 0; }
    bool operator==(const RoutineHandle&) const = default;
};

// Runs all routines of one scene. Owned by the Scene; behaviours reach it through their scene.
class RoutineScheduler {
public:
    enum class Phase { Fixed, Frame };

    explicit RoutineScheduler(const Time& time) : time_(time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Starts a routine owned by `owner` and runs its first step at once. An empty routine gives
    // an invalid handle.
    RoutineHandle Start(Behaviour* owner, Routine routine, std::string_view name = {});
    void Stop(RoutineHandle handle);
    // Stops every routine of `owner` started under `name`.
    void Stop(const Behaviour* owner, std::string_view name);
    void StopAll(const Behaviour* owner);

    // Gives one step to every routine whose wait is over in this phase.
    void Step(Phase phase);

    [[nodiscard]] bool IsRunning(RoutineHandle handle) const;
    [[nodiscard]] std::size_t Count() const;
    [[nodiscard]] std::size_t Count(const Behaviour* owner) const;
    // The names of the running routines, for the debug overlay.
    [[nodiscard]] std::vector<std::string> Names() const;

private:
    struct Task {
        std::uint32_t id = 0;
        const Behaviour* owner = nullptr;
        std::string name;
        std::vector<Routine::Handle> stack;  // innermost nested routine last
        bool stopped = false;
    };

    // Runs the task until it waits or ends; false when it has ended.
    bool Advance(std::size_t index);
    [[nodiscard]] bool WaitIsOver(const Routine::promise_type& p, Phase phase) const;
    void Collect();
    static void Destroy(Task& task);

    const Time& time_;
    std::vector<Task> tasks_;
    std::uint32_t nextId_ = 1;
    int depth_ = 0;  // nesting of Advance calls; tasks are only erased at depth 0
};

} // namespace engine
