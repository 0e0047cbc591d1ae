#pragma once
// The game's music: one tune in A minor at 120 beats a minute, 36 bars (72 seconds) that loop
// without a seam. An intro of pads and arpeggio, the theme, a second theme over a climbing
// progression, a break where a bell recalls the theme, the theme again with a harmony voice and new
// turns, and a drum fill that leads back to the start. Bass, lead, bell, pads, arpeggio and drums
// are voices of the synthesiser in Synth.h; the score is the tables in Theme.cpp.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

#include "sound/Synth.h"

namespace sound {

inline constexpr int kThemeBars = 36;
inline constexpr double kThemeBeatsPerMinute = 120;
// The tune's length in seconds: 36 bars of four beats.
[[nodiscard]] double ThemeSeconds();

// The loudness the music is levelled to: about -18 dBFS, loud enough under the effects, quiet
// enough to leave them room.
inline constexpr float kThemeMusicRms = 0.125f;

// The loop rendered a block at a time from its start, before any levelling: only the notes
// sounding in a block are alive, each carrying on where it stopped, and the notes that ring past
// the end sound at the start, so the blocks put together are the whole loop, sample for sample.
class ThemeStream {
public:
    explicit ThemeStream(int sampleRate);
    ~ThemeStream();
    ThemeStream(ThemeStream&&) noexcept;
    ThemeStream& operator=(ThemeStream&&) noexcept;

    // The frames of the whole loop, and of those already rendered.
    [[nodiscard]] std::size_t Frames() const;
    [[nodiscard]] std::size_t Position() const;
    // Renders the next frames, as many as `out` holds (interleaved stereo) or are left; returns
    // how many; 0 at the end.
    std::size_t Next(std::span<float> out);
    // Back to the loop's first frame, keeping the score: the frames that follow are those of a
    // new stream.
    void Rewind();

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Renders the whole loop at `sampleRate`, before any levelling.
[[nodiscard]] StereoBuffer RenderTheme(int sampleRate);

// What levelling takes from the whole tune: each channel's mean and the gain to the loudness.
struct PcmLevels {
    double mean[2] = {0, 0};
    float gain = 0;
};
[[nodiscard]] PcmLevels LevelsOf(const StereoBuffer& buffer, float targetRms);
// The same from the tune rendered a block at a time, without keeping it. A `stop` that turns true
// ends the render early (the levels are then of no use).
[[nodiscard]] PcmLevels ThemeLevels(int sampleRate, float targetRms, const std::atomic<bool>* stop = nullptr);

// Levels a rendered buffer into 16-bit samples: brought to a steady loudness, the few peaks above
// it rounded off by a soft limiter, so nothing clips.
[[nodiscard]] std::vector<std::int16_t> ToPcm16(const StereoBuffer& buffer, float targetRms);

// The samples of the whole loop at `sampleRate`, interleaved stereo.
[[nodiscard]] std::size_t ThemeSamples(int sampleRate);
// Renders the loop levelled by `levels` straight into `out` (ThemeSamples long), a block of float
// samples at a time; `written`, when given, hears after each block how many samples are done. A
// `stop` that turns true ends it after the block in hand.
void RenderThemePcm(int sampleRate, const PcmLevels& levels, std::span<std::int16_t> out,
                    const std::function<void(std::size_t samples)>& written = {},
                    const std::atomic<bool>* stop = nullptr);
// The same two passes as ThemeLevels and RenderThemePcm, a block when asked, for a build with no
// thread to render on: each Step() is one block of the levels pass, then one of the samples, which
// go into `out` (ThemeSamples long) and may be played as far as Written(). The samples are those
// of RenderThemePcm(sampleRate, ThemeLevels(sampleRate, targetRms), out).
class ThemePcmSteps {
public:
    ThemePcmSteps(int sampleRate, float targetRms, std::span<std::int16_t> out);
    // Renders the next block; true once the last sample is in.
    bool Step();
    [[nodiscard]] bool Done() const { return levelled_ && (ended_ || written_ >= out_.size()); }
    // The samples of `out` rendered so far (none until the levels pass is over).
    [[nodiscard]] std::size_t Written() const { return written_; }

private:
    float targetRms_;
    std::span<std::int16_t> out_;
    ThemeStream stream_;
    std::vector<float> block_;
    double sum_[2] = {0, 0}, squares_[2] = {0, 0};
    bool levelled_ = false, ended_ = false;
    PcmLevels levels_;
    std::size_t written_ = 0;
};

// The music as it is played: the loop levelled at the game's music loudness, rendered twice a
// block at a time (once for its levels, once for its samples), so it never stands whole in float.
[[nodiscard]] std::vector<std::int16_t> RenderThemePcm(int sampleRate);

} // namespace sound
