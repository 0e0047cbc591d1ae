#pragma once
// The game's calendar clock: the date and time of day the game code reads as 'now'. It is the start
// date plus the real time the scene has run, so on the virtual clock of a test or a headless run
// 'now' moves with the simulated frames and the same run gives the same dates.
//
// Contract: one clock per Game, added to its scene first by BuildMatch; `instance` points at it
// while it lives. Set `startDate` before the first frame to fix the calendar (tests do).
#include <chrono>
#include <cstdint>

#include "engine/Behaviour.h"

// 100 ns ticks, the unit of the times kept across launches.
using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
using DateTime = std::chrono::time_point<std::chrono::system_clock, Ticks>;

inline constexpr std::int64_t kTicksPerSecond = 10'000'000;

// The tick count of a span of time, rounded towards zero to whole ticks.
template <class Rep, class Period>
[[nodiscard]] constexpr std::int64_t ToTicks(std::chrono::duration<Rep, Period> d) {
    return std::chrono::duration_cast<Ticks>(d).count();
}

class GameClock : public engine::Behaviour {
public:
    // Starts at the system's date; a test or a headless run may set another before the first frame.
    GameClock();
    ~GameClock() override;

    // The start date plus the scene's real time since start-up.
    [[nodiscard]] DateTime Now() const;

    // The date of a reading of the scene's real time (Time::unscaledTime).
    [[nodiscard]] DateTime At(double realtime) const;

    // 'now' of the current Game's clock; the system clock when there is none (no Game running).
    [[nodiscard]] static DateTime TimeNow();
    // At() on the current Game's clock; with none, that reading taken as seconds since the epoch.
    [[nodiscard]] static DateTime DateAt(double realtime);

    // Moves the calendar by `by` (a scripted session's "clock +HOURS"): 'now' and every date read
    // from the scene's time move together, so spans measured within the run keep their length.
    void Advance(Ticks by) { startDate += by; }

    DateTime startDate;

    inline static GameClock* instance = nullptr;
};
