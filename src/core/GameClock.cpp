/*
 * Converts seconds of scene time into calendar dates by adding them, as ticks, to startDate; the
 * static readers use `instance` and have a fallback when it is null.
 */
#include "core/GameClock.h"

#include <cmath>

#include "engine/Scene.h"

GameClock::GameClock()
    : Behaviour("[GameClock]"),
      startDate(std::chrono::time_point_cast<Ticks>(std::chrono::system_clock::now())) {}

GameClock::~GameClock() = default;

namespace {

// Rounds to the nearest tick, halves away from zero: 0.00000016 s is 1.6 ticks and becomes 2.
Ticks SecondsToTicks(double seconds) { return Ticks(static_cast<std::int64_t>(std::llround(seconds * kTicksPerSecond))); }

} // namespace

DateTime GameClock::Now() const { return At(GetScene().time.realtimeSinceStartup()); }

DateTime GameClock::At(double realtime) const { return startDate + SecondsToTicks(realtime); }

DateTime GameClock::DateAt(double realtime) {
    if (instance != nullptr) return instance->At(realtime);
    return DateTime(SecondsToTicks(realtime));
}

DateTime GameClock::TimeNow() {
    if (instance != nullptr) return instance->Now();
    return std::chrono::time_point_cast<Ticks>(std::chrono::system_clock::now());
}
