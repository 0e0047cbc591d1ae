#pragma once
// The publisher layer's splash and interstitial bookkeeping: which first shows have happened and
// when the last splash was asked for. Lives for the process, never saved.
//
// Contract with the Game: 'now' comes from the clock set with SetClock (the Game's clock); with none
// set it is the system clock. TimerTool::Reset() puts everything back as at start-up, for a new Game.
#include <chrono>
#include <functional>
#include <optional>
#include <utility>

class TimerTool {
public:
    using DateTime = std::chrono::system_clock::time_point;
    using Clock = std::function<DateTime()>;

    // Sets LastDateTime to now.
    static void SetLastDateTime();
    // Whole seconds from LastDateTime to now (truncated); sets LastDateTime to now first if unset.
    [[nodiscard]] static int GetSpawn();

    // Where 'now' comes from; an empty clock restores the system clock.
    static void SetClock(Clock clock) { clock_ = std::move(clock); }
    [[nodiscard]] static DateTime Now() { return clock_ ? clock_() : std::chrono::system_clock::now(); }
    // The start-up values: both splash flags clear, IsFirstShowInters set, LastDateTime unset, system clock.
    static void Reset();

    inline static bool IsHaveShowSplash = false;
    inline static bool IsFirstShowSplash = false;
    inline static bool IsFirstShowInters = true;
    inline static std::optional<DateTime> LastDateTime;

private:
    inline static Clock clock_;
};
