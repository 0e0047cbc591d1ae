#pragma once
// The small synthesiser the game's music and effects are made with: band-limited oscillators, an
// envelope, a filter, and a stereo float buffer that notes are added into. Everything is rendered
// ahead of playing, never in the audio callback, and draws its noise from its own seeded
// generator, so the same call always gives the same samples.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace sound {

inline constexpr float kPi = 3.14159265358979f;

// The frequency of MIDI note `note` (69 = A above middle C = 440 Hz).
[[nodiscard]] float NoteHz(float note);

// Adds `value` into a stereo frame (left, right) at `pan`: constant-power-ish, -1 left, 0 centre,
// 1 right.
inline void AddPanned(float* frame, float value, float pan) {
    frame[0] += value * (0.5f - 0.5f * pan) * 1.4142f;
    frame[1] += value * (0.5f + 0.5f * pan) * 1.4142f;
}

// Interleaved stereo samples, nominally in -1 … 1. Writes past the end wrap to the start, so a
// note that rings past the end of a loop sounds at its beginning and the loop joins without a seam.
struct StereoBuffer {
    std::vector<float> samples;  // left, right, left, right, ...
    int sampleRate = 44100;

    StereoBuffer(std::size_t frames, int rate) : samples(frames * 2, 0.0f), sampleRate(rate) {}
    [[nodiscard]] std::size_t Frames() const { return samples.size() / 2; }
    void Add(std::size_t frame, float value, float pan) {
        const std::size_t n = Frames();
        AddPanned(&samples[(frame < n ? frame : frame % n) * 2], value, pan);
    }
};

// A repeatable white-noise source in -1 … 1.
class Noise {
public:
    explicit Noise(std::uint32_t seed = 0x9E3779B9u) : state_(seed ? seed : 1) {}
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_) * (2.0f / 4294967295.0f) - 1.0f;
    }

private:
    std::uint32_t state_;
};

enum class Wave { Sine, Triangle, Saw, Square, Pulse25 };

// One oscillator with a phase in 0 … 1; the saw and pulse waves are band-limited (polyBLEP), so
// high notes do not whistle, and every wave is centred on zero.
class Oscillator {
public:
    explicit Oscillator(Wave wave, float phase = 0) : wave_(wave), phase_(phase) {}
    // The next sample at `hz` for a sample rate of `rate`.
    float Next(float hz, float rate);

private:
    Wave wave_;
    float phase_;
};

// Attack, decay to a sustain level, release after the note's length; times in seconds.
struct Envelope {
    float attack = 0.005f;
    float decay = 0.1f;
    float sustain = 0.7f;
    float release = 0.1f;
    // The level `t` seconds after the note starts, for a note held `length` seconds.
    [[nodiscard]] float At(float t, float length) const;
    // How long the note sounds in all, release included.
    [[nodiscard]] float Total(float length) const { return length + release; }
};

// An envelope read sample by sample at a fraction of the cost: worked out every kBlock samples and
// drawn straight between those points.
class EnvelopeReader {
public:
    static constexpr int kBlock = 16;
    EnvelopeReader(const Envelope& env, float length, float rate)
        : env_(env), length_(length), rate_(rate), to_(env.At(0, length)) {}
    // The level of the next sample.
    float Next() {
        if (left_ == 0) {
            from_ = to_;
            block_ += kBlock;
            to_ = env_.At(block_ / rate_, length_);
            left_ = kBlock;
        }
        const float v = from_ + (to_ - from_) * static_cast<float>(kBlock - left_) / kBlock;
        --left_;
        return v;
    }

private:
    Envelope env_;
    float length_, rate_;
    float from_ = 0, to_;
    float block_ = 0;  // the sample at which `to_` holds, as a float
    int left_ = 0;
};

// A two-pole state-variable filter (topology-preserving transform), stable at any cutoff.
class Filter {
public:
    enum class Mode { LowPass, BandPass, HighPass };
    explicit Filter(Mode mode = Mode::LowPass) : mode_(mode) {}
    float Process(float in, float cutoffHz, float resonance, float rate);

private:
    Mode mode_;
    float ic1_ = 0, ic2_ = 0;
    // The coefficients, worked out again only when the cutoff or resonance has moved noticeably.
    float cutoff_ = -1, resonance_ = -1, rate_ = 0;
    float k_ = 0, a1_ = 0, a2_ = 0, a3_ = 0;
};

} // namespace sound
