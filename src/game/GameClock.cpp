/*
 * Tells the date as the wall-clock time read at construction plus the scene's real time since
 * startup, so a later change of the system clock does not shift it while an instance exists.
 */
#include "game/GameClock.h"

#include <cmath>

#include "engine/Scene.h"

GameClock::GameClock()
    : Behaviour("[GameClock]"),
      startDate(std::chrono::time_point_cast<Ticks>(std::chrono::system_clock::now())) {
    instance = this;
}

GameClock::~GameClock() {
    if (instance == this) instance = nullptr;
}

DateTime GameClock::Now() const {
    const double seconds = GetScene().time.realtimeSinceStartup();
    return startDate + Ticks(static_cast<std::int64_t>(std::llround(seconds * kTicksPerSecond)));
}

DateTime GameClock::TimeNow() {
    if (instance != nullptr) return instance->Now();
    return std::chrono::time_point_cast<Ticks>(std::chrono::system_clock::now());
}
