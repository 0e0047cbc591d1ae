#pragma once
// The sound device: the music looping through the mixer's music hook, the effects on the mixer's
// channels. Only a game in a window (and the tests of this class) open one; headless runs, pictures
// and scripted sessions never do.
//
// Opening renders the effects at once (a few milliseconds) and starts rendering the music on a
// worker thread: a first pass for its loudness (about a second), then its samples, which start
// playing by themselves with the first block. Where there are no threads (the browser) the same
// passes go a few blocks a frame instead, by Pump(). Nothing here ever
// makes a frame wait: the audio thread only copies samples that are ready, and the game's thread
// only stores a volume or starts a channel.
#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/SoundCue.h"
#include "sound/Effects.h"
#include "sound/Theme.h"

struct Mix_Chunk;

namespace sound {

class AudioOutput {
public:
    static constexpr int kSampleRate = 44100;

    AudioOutput() = default;
    ~AudioOutput();
    AudioOutput(const AudioOutput&) = delete;
    AudioOutput& operator=(const AudioOutput&) = delete;

    // Opens the default device; false, with `why` set, when there is none (the game plays silent).
    bool Open(std::string& why);
    [[nodiscard]] bool IsOpen() const { return open_; }
    // Stops the music, frees the effects and closes the device; a rendering of the music still going
    // stops after its block in hand.
    void Close();

    // 0 … 1, read by the audio thread at its next buffer and reached smoothly, without a click.
    void SetMusicVolume(float volume) { musicVolume_.store(volume, std::memory_order_relaxed); }
    // Starts `cue` (for the eating, its pitch `step`) at `volume` (0 … 1) on a free channel.
    void PlayEffect(SoundCue cue, int step, float volume);

    // True once the whole music is rendered (it plays from its first block on).
    [[nodiscard]] bool MusicReady() const { return musicReady_.load(std::memory_order_acquire); }
    // Waits for the rendering of the music (tests, and closing).
    void WaitForMusic();
    // Once a frame: without a worker thread, renders the next few blocks of the music (its levels,
    // then its samples, which play as they come). Nothing with one.
    void Pump();
    // Sample frames of music handed to the device so far (read by tests).
    [[nodiscard]] std::uint64_t MusicFramesPlayed() const { return framesPlayed_.load(std::memory_order_relaxed); }

private:
    static void MixMusic(void* self, std::uint8_t* stream, int bytes);
    Mix_Chunk* ChunkFor(SoundCue cue, int step) const;

    bool open_ = false;
    bool audioInitialised_ = false;
    std::array<Mix_Chunk*, kSoundCueCount> effects_{};
    std::array<Mix_Chunk*, kEatSteps> eats_{};

    std::thread renderer_;
    std::unique_ptr<ThemePcmSteps> pendingMusic_;  // the block-by-block render, without a thread
    // Sized and written by the renderer; the audio thread reads only the first `musicSamples_`.
    std::vector<std::int16_t> music_;
    std::atomic<std::size_t> musicSamples_{0};
    std::atomic<bool> stopRendering_{false};
    std::atomic<bool> musicReady_{false};
    std::atomic<float> musicVolume_{1.0f};
    // The audio thread's own state.
    std::size_t position_ = 0;  // in samples, interleaved
    float appliedVolume_ = 0.0f;  // from silence: the music fades in over its first buffer
    std::atomic<std::uint64_t> framesPlayed_{0};
};

} // namespace sound
