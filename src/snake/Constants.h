#pragma once
// Small fixed values shared by the snake world.
#include <string_view>

struct Constants {
    static constexpr std::string_view prefstr_Username = "PlayerName";
    static constexpr int MaxPopulation = 20;  // the population manager keeps its own limit
    static constexpr int ReliableCount = 5;

    // An angle in degrees brought into [0, 360) from [-360, 360).
    [[nodiscard]] static constexpr float GetPlusAngle(float a) { return a < 0 ? a + 360 : a; }
    [[nodiscard]] static constexpr bool IsBig(float a1, float a2, float start) {
        return GetPlusAngle(a1 - start) >= GetPlusAngle(a2 - start);
    }
    [[nodiscard]] static constexpr bool IsSmall(float a1, float a2, float start) {
        return GetPlusAngle(start - a1) >= GetPlusAngle(start - a2);
    }
};
