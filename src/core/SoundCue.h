#pragma once
// The sound effects the game asks for. Subsystems raise them through MatchServices::sound and never
// include the sound code; the sound layer decides whether and how loud each one plays.
#include <array>
#include <cstddef>
#include <string_view>

enum class SoundCue {
    Eat,        // the player's snake swallows an orb
    Sprint,     // the player starts a sprint
    Kill,       // a snake dies against the player's body
    Death,      // the player's snake dies
    DuelCount,  // one step of the duel's ready countdown
    DuelGo,     // the duel starts
    DuelWon,
    DuelLost,
    Button,     // any control pressed on a screen
    Reward,     // something is given to the player
};

inline constexpr std::size_t kSoundCueCount = 10;

inline constexpr std::array<std::string_view, kSoundCueCount> kSoundCueNames = {
    "eat", "sprint", "kill", "death", "duel-count", "duel-go", "duel-won", "duel-lost", "button", "reward",
};

[[nodiscard]] constexpr std::string_view SoundCueName(SoundCue cue) {
    const auto i = static_cast<std::size_t>(cue);
    return i < kSoundCueNames.size() ? kSoundCueNames[i] : "?";
}
