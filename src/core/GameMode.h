/*
 * Gives match kinds and team sizes fixed 32-bit values, and names a match kind, with "?" for a
 * value outside the enumeration.
 */
#pragma once
// The kinds of match and the team sizes.
#include <cstdint>

enum class GameMode : std::int32_t { Normal = 0, DuelMode = 1, TeamMode = 2 };
enum class TeamMode : std::int32_t { _2x2 = 0, _3x3 = 1 };

[[nodiscard]] constexpr const char* GameModeName(GameMode mode) {
    switch (mode) {
        case GameMode::Normal: return "Normal";
        case GameMode::DuelMode: return "DuelMode";
        case GameMode::TeamMode: return "TeamMode";
    }
    return "?";
}
