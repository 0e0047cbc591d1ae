#pragma once
// The game's music: one tune in A minor at 120 beats a minute, 36 bars (72 seconds) that loop
// without a seam. An intro of pads and arpeggio, the theme, a second theme over a climbing
// progression, a break where a bell recalls the theme, the theme again with a harmony voice and new
// turns, and a drum fill that leads back to the start. Bass, lead, bell, pads, arpeggio and drums
// are voices of the synthesiser in Synth.h; the score is the tables in Theme.cpp.
#include <cstdint>
#include <vector>

#include "sound/Synth.h"

namespace sound {

inline constexpr int kThemeBars = 36;
inline constexpr double kThemeBeatsPerMinute = 120;
// The tune's length in seconds: 36 bars of four beats.
[[nodiscard]] double ThemeSeconds();

// Renders the whole loop at `sampleRate`, before any levelling.
[[nodiscard]] StereoBuffer RenderTheme(int sampleRate);

// Levels a rendered buffer into 16-bit samples: brought to a steady loudness, the few peaks above
// it rounded off by a soft limiter, so nothing clips.
[[nodiscard]] std::vector<std::int16_t> ToPcm16(const StereoBuffer& buffer, float targetRms);
// The same samples from a buffer that is used up: its memory goes back to the system as the
// samples are made, so the two copies never stand whole side by side.
[[nodiscard]] std::vector<std::int16_t> ToPcm16(StereoBuffer&& buffer, float targetRms);

// The music as it is played: RenderTheme levelled at the game's music loudness.
[[nodiscard]] std::vector<std::int16_t> RenderThemePcm(int sampleRate);

} // namespace sound
