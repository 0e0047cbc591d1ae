#include "sound/AudioOutput.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "engine/Platform.h"
#include "sound/Theme.h"
#include "sound/Wav.h"

namespace sound {
namespace {

Mix_Chunk* LoadChunk(const std::vector<std::int16_t>& samples) {
    const std::vector<std::uint8_t> wav = WavBytes(samples, 1, AudioOutput::kSampleRate);
    // The mixer converts the WAV to the device's format and keeps its own copy.
    return Mix_LoadWAV_RW(SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size())), 1);
}

} // namespace

AudioOutput::~AudioOutput() { Close(); }

bool AudioOutput::Open(std::string& why) {
    if (open_) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        why = SDL_GetError();
        return false;
    }
    audioInitialised_ = true;
    // No format changes allowed: the device gets 16-bit stereo at our rate, converted by SDL if it
    // wants another, so the music can be copied as it is.
    if (Mix_OpenAudioDevice(kSampleRate, AUDIO_S16SYS, 2, 1024, nullptr, 0) != 0) {
        why = Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audioInitialised_ = false;
        return false;
    }
    open_ = true;
    Mix_AllocateChannels(16);
    for (std::size_t i = 0; i < kSoundCueCount; ++i)
        effects_[i] = LoadChunk(RenderEffect(static_cast<SoundCue>(i), kSampleRate));
    for (int step = 0; step < kEatSteps; ++step) eats_[step] = LoadChunk(RenderEffect(SoundCue::Eat, kSampleRate, step));

    stopRendering_.store(false);
    if constexpr (!engine::platform::kWorkerThreads) {
        // Without a thread the same two passes go a few blocks a frame, by Pump().
        music_.assign(ThemeSamples(kSampleRate), 0);
        pendingMusic_ = std::make_unique<ThemePcmSteps>(kSampleRate, kThemeMusicRms, music_);
    } else {
        renderer_ = std::thread([this] {
            // The tune is rendered twice a block at a time: once for its loudness, then straight into
            // the 16-bit samples the device plays, which start playing as soon as the first block is
            // in (the render runs far ahead of the playing).
            const PcmLevels levels = ThemeLevels(kSampleRate, kThemeMusicRms, &stopRendering_);
            if (stopRendering_.load()) return;
            music_.resize(ThemeSamples(kSampleRate));
            RenderThemePcm(
                kSampleRate, levels, music_,
                [this](std::size_t samples) { musicSamples_.store(samples, std::memory_order_release); }, &stopRendering_);
            if (stopRendering_.load()) return;
            musicReady_.store(true, std::memory_order_release);
            // Give back the pages of the render's working memory (the score and its blocks).
            engine::platform::TrimHeap();
        });
    }
    Mix_HookMusic(&AudioOutput::MixMusic, this);
    return true;
}

void AudioOutput::Close() {
    // A render still going is cut short: closing does not wait for the rest of the tune.
    stopRendering_.store(true);
    if (open_) {
        Mix_HookMusic(nullptr, nullptr);
        Mix_HaltChannel(-1);
        for (Mix_Chunk*& c : effects_) {
            if (c != nullptr) Mix_FreeChunk(c);
            c = nullptr;
        }
        for (Mix_Chunk*& c : eats_) {
            if (c != nullptr) Mix_FreeChunk(c);
            c = nullptr;
        }
        Mix_CloseAudio();
        open_ = false;
    }
    if (renderer_.joinable()) renderer_.join();
    pendingMusic_.reset();
    if (audioInitialised_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        audioInitialised_ = false;
    }
}

void AudioOutput::WaitForMusic() {
    if (renderer_.joinable()) renderer_.join();
    while (pendingMusic_) Pump();
}

void AudioOutput::Pump() {
    if (!pendingMusic_) return;
    // About a quarter of a frame's time: the levels pass (half a second of work on a desktop) is
    // over a few seconds after the first tap, and the samples then run far ahead of the playing,
    // a block being about a tenth of a second of the tune.
    constexpr auto kBudget = std::chrono::microseconds(4000);
    const auto from = std::chrono::steady_clock::now();
    do {
        if (pendingMusic_->Step()) break;
    } while (std::chrono::steady_clock::now() - from < kBudget);
    musicSamples_.store(pendingMusic_->Written(), std::memory_order_release);
    if (!pendingMusic_->Done()) return;
    pendingMusic_.reset();
    musicReady_.store(true, std::memory_order_release);
    engine::platform::TrimHeap();
}

Mix_Chunk* AudioOutput::ChunkFor(SoundCue cue, int step) const {
    if (cue == SoundCue::Eat) return eats_[static_cast<std::size_t>(std::clamp(step, 0, kEatSteps - 1))];
    const auto i = static_cast<std::size_t>(cue);
    return i < effects_.size() ? effects_[i] : nullptr;
}

void AudioOutput::PlayEffect(SoundCue cue, int step, float volume) {
    if (!open_) return;
    Mix_Chunk* chunk = ChunkFor(cue, step);
    if (chunk == nullptr) return;
    Mix_VolumeChunk(chunk, static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    // All channels busy: the effect is skipped rather than cutting another one off.
    Mix_PlayChannel(-1, chunk, 0);
}

void AudioOutput::MixMusic(void* self, std::uint8_t* stream, int bytes) {
    auto& out = *static_cast<AudioOutput*>(self);
    auto* samples = reinterpret_cast<std::int16_t*>(stream);
    const auto count = static_cast<std::size_t>(bytes) / sizeof(std::int16_t);
    // Only the samples already rendered are read; before the first of them there is silence.
    const std::size_t ready = out.musicSamples_.load(std::memory_order_acquire);
    if (ready == 0) {
        std::memset(stream, 0, static_cast<std::size_t>(bytes));
        return;
    }
    const float target = std::clamp(out.musicVolume_.load(std::memory_order_relaxed), 0.0f, 1.0f);
    const float from = out.appliedVolume_;
    const std::int16_t* music = out.music_.data();
    const std::size_t size = out.music_.size();
    std::size_t played = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (out.position_ >= ready) {
            // The render is behind (it never should be): wait in silence where the music stands.
            samples[i] = 0;
            continue;
        }
        // The volume moves to its new value over this one buffer.
        const float gain = from + (target - from) * static_cast<float>(i) / static_cast<float>(count);
        samples[i] = static_cast<std::int16_t>(static_cast<float>(music[out.position_]) * gain);
        ++played;
        if (++out.position_ == size) out.position_ = 0;
    }
    out.appliedVolume_ = target;
    out.framesPlayed_.fetch_add(played / 2, std::memory_order_relaxed);
}

} // namespace sound
