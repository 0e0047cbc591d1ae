#pragma once
// The game's one source of random numbers: seeded, so the same seed plays the same match.
#include <cstdint>

#include "engine/Math.h"

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) { SetSeed(seed); }

    void SetSeed(std::uint64_t seed);
    [[nodiscard]] std::uint64_t Seed() const { return seed_; }

    // Uniform integer in [a, b) when a < b; a when a == b; (b, a] when a > b.
    [[nodiscard]] int Range(int a, int b);
    // Uniform float in [a, b], both ends included.
    [[nodiscard]] float Range(float a, float b);
    // Uniform float in [0, 1], both ends included.
    [[nodiscard]] float Value();
    // Uniform point inside the unit disc (x, y).
    [[nodiscard]] float2 InsideUnitCircle();
    // Uniform point inside the unit ball.
    [[nodiscard]] float3 InsideUnitSphere();

    // The raw 32-bit draw everything above is made from.
    [[nodiscard]] std::uint32_t Next();

private:
    std::uint64_t seed_ = 1;
    std::uint32_t s_[4] = {};
};

} // namespace engine
