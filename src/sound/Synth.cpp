/*
 * Produces pitches, waveforms, envelope levels and filtered samples, one value a call. Oscillator
 * and Filter carry state from one sample to the next, so a voice needs its own objects and has to
 * ask for its samples in order; Envelope::At depends on its arguments alone and can be read at any
 * time.
 */
#include "sound/Synth.h"

#include <algorithm>
#include <cmath>

namespace sound {

float NoteHz(float note) { return 440.0f * std::exp2((note - 69.0f) / 12.0f); }

namespace {

// The correction that takes the step out of a naive saw or pulse edge at phase `t`.
float PolyBlep(float t, float dt) {
    // Acts only within one sample of the wrap, here just after it and below just before. At phase
    // 0 a naive saw gives -1 and the correction is -1, so the result is 0, the middle of the jump.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0f;
    }
    if (t > 1.0f - dt) {
        t = (t - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

float Pulse(float phase, float dt, float width) {
    float v = phase < width ? 1.0f : -1.0f;
    v += PolyBlep(phase, dt);
    // Moves the falling edge to phase 0, where PolyBlep expects one: with width 0.25, phase 0.25
    // becomes 0.
    float shifted = phase + (1.0f - width);
    if (shifted >= 1.0f) shifted -= 1.0f;
    v -= PolyBlep(shifted, dt);
    // Centred on zero whatever the width.
    return v - (2.0f * width - 1.0f);
}

} // namespace

float Oscillator::Next(float hz, float rate) {
    // A step of at most half a cycle also means that one subtraction is enough to wrap the phase.
    const float dt = std::min(hz / rate, 0.5f);
    float v = 0;
    switch (wave_) {
    case Wave::Sine: v = std::sin(2.0f * kPi * phase_); break;
    case Wave::Saw: v = 2.0f * phase_ - 1.0f - PolyBlep(phase_, dt); break;
    case Wave::Square: v = Pulse(phase_, dt, 0.5f); break;
    case Wave::Pulse25: v = Pulse(phase_, dt, 0.25f); break;
    case Wave::Triangle:
        // Its harmonics fall fast enough that the naive wave does not whistle.
        v = 4.0f * std::fabs(phase_ - 0.5f) - 1.0f;
        break;
    }
    phase_ += dt;
    if (phase_ >= 1.0f) phase_ -= 1.0f;
    return v;
}

float Envelope::At(float t, float length) const {
    if (t < 0) return 0;
    auto held = [this](float s) {
        if (s < attack) return s / attack;
        const float d = s - attack;
        return sustain + (1.0f - sustain) * std::exp(-d / std::max(decay, 1e-4f));
    };
    if (t < length) return held(t);
    const float r = t - length;
    if (r >= release) return 0;
    // Starts from the level reached at release, so a note let go during its attack does not jump.
    return held(length) * (1.0f - r / release) * std::exp(-3.0f * r / release);
}

float Filter::Process(float in, float cutoffHz, float resonance, float rate) {
    const float fc = std::clamp(cutoffHz, 20.0f, rate * 0.45f);
    // `cutoff_` starts at -1, which makes the first call compute the coefficients. Later, at 1000
    // Hz, a drift of up to 2 Hz from the last computed cutoff is ignored.
    if (std::fabs(fc - cutoff_) > cutoff_ * 0.002f || resonance != resonance_ || rate != rate_) {
        cutoff_ = fc;
        resonance_ = resonance;
        rate_ = rate;
        const float g = std::tan(kPi * fc / rate);
        k_ = 2.0f - 2.0f * std::clamp(resonance, 0.0f, 0.95f);
        a1_ = 1.0f / (1.0f + g * (g + k_));
        a2_ = g * a1_;
        a3_ = g * a2_;
    }
    const float k = k_, a1 = a1_, a2 = a2_, a3 = a3_;
    const float v3 = in - ic2_;
    const float v1 = a1 * ic1_ + a2 * v3;
    const float v2 = ic2_ + a2 * ic1_ + a3 * v3;
    ic1_ = 2.0f * v1 - ic1_;
    ic2_ = 2.0f * v2 - ic2_;
    switch (mode_) {
    case Mode::LowPass: return v2;
    case Mode::BandPass: return v1;
    case Mode::HighPass: return in - k * v1 - v2;
    }
    return v2;
}

} // namespace sound
