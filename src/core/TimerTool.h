#pragma once
// The publisher layer's splash and interstitial bookkeeping: which first shows have happened and
// when the last splash was asked for. Never saved.
//
// Contract with the Game: the fields are one State per Game. The static members are references
// into `live_`, the state of the current Game, which the Game trades for its own with SwapState()
// as it is made current (see src/game/SingletonBinding.h); with no Game current it is the loose
// state of code running outside any Game. References rather than accessors keep the field syntax
// of every caller (TimerTool::IsFirstShowInters = false) and stay valid for good. 'now' comes from
// the state's clock (the Game's clock); with none set it is the system clock. Main thread only.
#include <chrono>
#include <functional>
#include <optional>
#include <utility>

class TimerTool {
public:
    using DateTime = std::chrono::system_clock::time_point;
    using Clock = std::function<DateTime()>;

    // Everything the class keeps, at its start-up values.
    struct State {
        bool IsHaveShowSplash = false;
        bool IsFirstShowSplash = false;
        bool IsFirstShowInters = true;
        std::optional<DateTime> LastDateTime;
        Clock clock;  // empty: the system clock
    };

    // Sets LastDateTime to now.
    static void SetLastDateTime();
    // Whole seconds from LastDateTime to now (truncated); sets LastDateTime to now first if unset.
    [[nodiscard]] static int GetSpawn();

    // Where 'now' comes from; an empty clock restores the system clock.
    static void SetClock(Clock clock) { live_.clock = std::move(clock); }
    [[nodiscard]] static DateTime Now() { return live_.clock ? live_.clock() : std::chrono::system_clock::now(); }
    // The start-up values: both splash flags clear, IsFirstShowInters set, LastDateTime unset, system clock.
    static void Reset() { live_ = State{}; }
    // Trades the current state for `other`; twice gives both back.
    static void SwapState(State& other) { std::swap(live_, other); }

private:
    static State live_;  // defined with the class's code

public:
    inline static bool& IsHaveShowSplash = live_.IsHaveShowSplash;
    inline static bool& IsFirstShowSplash = live_.IsFirstShowSplash;
    inline static bool& IsFirstShowInters = live_.IsFirstShowInters;
    inline static std::optional<DateTime>& LastDateTime = live_.LastDateTime;
};
