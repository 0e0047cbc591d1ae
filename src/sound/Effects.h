#pragma once
// The game's sound effects, made by the synthesiser: each a short mono sound, rendered once when
// the sound device opens.
#include <cstdint>
#include <vector>

#include "core/SoundCue.h"

namespace sound {

// Successive orbs eaten in a run climb a pentatonic scale; this many steps, then it stays on top.
inline constexpr int kEatSteps = 5;

// The effect of `cue` as 16-bit mono samples at `sampleRate`. For SoundCue::Eat, `step`
// (0 … kEatSteps - 1) picks the pitch; other cues ignore it.
[[nodiscard]] std::vector<std::int16_t> RenderEffect(SoundCue cue, int sampleRate, int step = 0);

// How loud each effect plays at full volume, 0 … 1: the eating is the softest, being the most often.
[[nodiscard]] float EffectLevel(SoundCue cue);

} // namespace sound
