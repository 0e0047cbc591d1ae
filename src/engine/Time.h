#pragma once
// The game's clocks. Game time follows the time scale; real time does not.
#include <cstdint>

namespace engine {

struct Time {
    static constexpr float kFixedDeltaTime = 0.02f;
    // Longest step game time takes in one frame, so a stall does not run hundreds of fixed steps.
    static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

    double time = 0;               // game time at the start of this frame, seconds
    float deltaTime = 0;           // scaled length of this frame
    double unscaledTime = 0;       // real time since start-up, seconds
    float unscaledDeltaTime = 0;   // real length of this frame
    double fixedTime = 0;          // game time of the latest fixed step
    float fixedDeltaTime = kFixedDeltaTime;
    float timeScale = 1;           // 0 stops game time, fixed steps and game-time waits
    std::int64_t frameCount = 0;   // frames begun so far
    std::int64_t fixedStepCount = 0;
    bool inFixedStep = false;      // true while the fixed steps of a frame run

    // Real time since start-up; the same clock as unscaledTime.
    [[nodiscard]] double realtimeSinceStartup() const { return unscaledTime; }
};

} // namespace engine
