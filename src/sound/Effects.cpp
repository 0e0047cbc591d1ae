/*
 * Turns a sound cue into a finished 16-bit mono buffer. A cue picks its recipe: a formula over
 * time sampled by Render, or notes mixed by Arpeggio, with Kill laying a thump under such a mix.
 * The recipes all end in Normalised, which brings them to the same peak, so how loud they are
 * against each other is left to EffectLevel when they play. Oscillators, filters and noise are
 * made anew in each call, so equal arguments give equal samples.
 */
#include "sound/Effects.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "sound/Synth.h"

namespace sound {
namespace {

// A mono sound of `seconds`, each sample asked of `voice` at its time in seconds.
std::vector<float> Render(float seconds, int rate, const std::function<float(float t)>& voice) {
    // `voice` is called once per sample in rising order; the oscillators and filters inside the
    // voices carry state from call to call and rely on that.
    std::vector<float> out(static_cast<std::size_t>(seconds * static_cast<float>(rate)));
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = voice(static_cast<float>(i) / static_cast<float>(rate));
    return out;
}

// Notes one after the other, each its own oscillator; `notes` in MIDI, `gap` seconds apart.
std::vector<float> Arpeggio(std::initializer_list<float> notes, float gap, float ring, Wave wave, int rate) {
    // The last note starts after all the gaps and then rings: five notes 0.09 s apart with a ring
    // of 0.5 s take 4 × 0.09 + 0.5 = 0.86 s.
    const float total = gap * static_cast<float>(notes.size() - 1) + ring;
    std::vector<float> out(static_cast<std::size_t>(total * static_cast<float>(rate)), 0.0f);
    int k = 0;
    for (float note : notes) {
        Oscillator osc(wave), shimmer(Wave::Sine);
        Filter filter;
        const auto first = static_cast<std::size_t>(gap * static_cast<float>(k) * static_cast<float>(rate));
        const float hz = NoteHz(note);
        // A note sounds to the end of the buffer, not for `ring` seconds, so earlier notes fade
        // out beneath later ones.
        for (std::size_t i = first; i < out.size(); ++i) {
            const float t = static_cast<float>(i - first) / static_cast<float>(rate);
            // The level climbs for 4 ms to avoid a click, then falls to e^-4, about 2 %, once
            // `ring` seconds have passed.
            const float env = std::min(1.0f, t / 0.004f) * std::exp(-t * 4.0f / ring);
            const float v = 0.7f * osc.Next(hz, static_cast<float>(rate)) + 0.3f * shimmer.Next(hz * 2.0f, static_cast<float>(rate));
            out[i] += filter.Process(v, 5000.0f, 0.1f, static_cast<float>(rate)) * env;
        }
        ++k;
    }
    return out;
}

// Scales the loudest sample to 0.9 of full range: a peak of 1.8 gets a gain of 0.5. Pure silence
// gets gain 0 instead of a division by zero.
std::vector<std::int16_t> Normalised(std::vector<float> in) {
    float peak = 0;
    for (float s : in) peak = std::max(peak, std::fabs(s));
    const float gain = peak > 0 ? 0.9f / peak : 0.0f;
    std::vector<std::int16_t> out(in.size());
    // A few milliseconds of fade at the end, so no sound stops with a click.
    const std::size_t fade = std::min<std::size_t>(in.size(), 120);
    for (std::size_t i = 0; i < in.size(); ++i) {
        float v = in[i] * gain;
        // Written as a sum because `in.size() - fade` style differences are easy to get wrong
        // unsigned. Over the last 120 samples the factor goes from 120/120 to 1/120; a shorter
        // sound fades over its whole length.
        if (i + fade >= in.size()) v *= static_cast<float>(in.size() - i) / static_cast<float>(fade);
        out[i] = static_cast<std::int16_t>(std::lround(v * 32767.0f));
    }
    return out;
}

constexpr float kEatScale[kEatSteps] = {81, 84, 86, 88, 91};  // A major pentatonic, from A5

} // namespace

float EffectLevel(SoundCue cue) {
    switch (cue) {
    case SoundCue::Eat: return 0.22f;
    case SoundCue::Button: return 0.35f;
    case SoundCue::Sprint: return 0.35f;
    case SoundCue::DuelCount: return 0.5f;
    case SoundCue::Kill:
    case SoundCue::Death:
    case SoundCue::DuelGo:
    case SoundCue::DuelWon:
    case SoundCue::DuelLost:
    case SoundCue::Reward: return 0.6f;
    }
    return 0.5f;
}

std::vector<std::int16_t> RenderEffect(SoundCue cue, int sampleRate, int step) {
    const auto rate = static_cast<float>(sampleRate);
    // The cue is part of the seed, so Sprint, Death and Button get different noise, yet the same
    // noise at each rendering.
    Noise noise(0xC0FFEEu + static_cast<std::uint32_t>(cue));
    switch (cue) {
    case SoundCue::Eat: {
        // A soft round blip that bends up a little.
        const float base = NoteHz(kEatScale[std::clamp(step, 0, kEatSteps - 1)]);
        Oscillator osc(Wave::Sine);
        return Normalised(Render(0.09f, sampleRate, [&](float t) {
            // The pitch rises by up to a quarter, most of it in the first 17 ms or so: step 0
            // starts at 880 Hz and heads for 1100 Hz.
            const float hz = base * (1.0f + 0.25f * (1.0f - std::exp(-t * 60.0f)));
            return osc.Next(hz, rate) * std::min(1.0f, t / 0.003f) * std::exp(-t * 40.0f);
        }));
    }
    case SoundCue::Sprint: {
        // A rush of air rising in pitch.
        Filter band(Filter::Mode::BandPass);
        return Normalised(Render(0.32f, sampleRate, [&](float t) {
            const float cutoff = 400.0f + 2600.0f * (t / 0.32f);
            const float env = std::min(1.0f, t / 0.06f) * std::exp(-t * 7.0f);
            return band.Process(noise.Next(), cutoff, 0.6f, rate) * env;
        }));
    }
    case SoundCue::Kill: {
        // A thump under a quick bright rising chord.
        std::vector<float> out = Arpeggio({81, 85, 88, 93}, 0.045f, 0.25f, Wave::Square, sampleRate);
        for (std::size_t i = 0; i < out.size(); ++i) {
            const float t = static_cast<float>(i) / rate;
            // The sine's argument is the sweep already integrated: 60t + 3(1 - e^-25t) has the
            // slope 60 + 75e^-25t, so the thump falls from 135 Hz towards 60 Hz without a jump in
            // phase.
            out[i] = 0.5f * out[i] + 1.2f * std::sin(2.0f * kPi * (60.0f * t + 3.0f * (1.0f - std::exp(-t * 25.0f)))) * std::exp(-t * 14.0f);
        }
        return Normalised(std::move(out));
    }
    case SoundCue::Death: {
        // A falling, darkening growl with a burst of noise.
        Oscillator saw(Wave::Saw), sub(Wave::Square);
        Filter low;
        return Normalised(Render(0.8f, sampleRate, [&](float t) {
            // Falls from 370 Hz to about 97 Hz at the end; the square below it follows an octave
            // lower.
            const float hz = 330.0f * std::exp(-t * 2.2f) + 40.0f;
            const float v = 0.6f * saw.Next(hz, rate) + 0.4f * sub.Next(hz * 0.5f, rate) + 0.5f * noise.Next() * std::exp(-t * 12.0f);
            const float env = std::min(1.0f, t / 0.005f) * std::exp(-t * 3.5f);
            return low.Process(v, 3000.0f * std::exp(-t * 3.0f) + 150.0f, 0.4f, rate) * env;
        }));
    }
    case SoundCue::DuelCount: {
        Oscillator osc(Wave::Triangle);
        return Normalised(Render(0.16f, sampleRate, [&](float t) {
            return osc.Next(NoteHz(76), rate) * std::min(1.0f, t / 0.003f) * std::exp(-t * 22.0f);
        }));
    }
    // With no gap both notes start together, as a fifth.
    case SoundCue::DuelGo: return Normalised(Arpeggio({81, 88}, 0.0f, 0.45f, Wave::Square, sampleRate));
    case SoundCue::DuelWon: return Normalised(Arpeggio({72, 76, 79, 84, 88}, 0.09f, 0.5f, Wave::Pulse25, sampleRate));
    case SoundCue::DuelLost: return Normalised(Arpeggio({69, 67, 64, 57}, 0.14f, 0.5f, Wave::Triangle, sampleRate));
    case SoundCue::Button: {
        // A short wooden tick.
        Filter band(Filter::Mode::BandPass);
        return Normalised(Render(0.045f, sampleRate, [&](float t) {
            const float tone = std::sin(2.0f * kPi * 1400.0f * t) * std::exp(-t * 110.0f);
            return tone + 0.4f * band.Process(noise.Next(), 3000.0f, 0.5f, rate) * std::exp(-t * 200.0f);
        }));
    }
    case SoundCue::Reward: return Normalised(Arpeggio({88, 91, 95, 100}, 0.07f, 0.6f, Wave::Sine, sampleRate));
    }
    // Reached only by a value outside the enumeration, which gives an empty sound.
    return {};
}

} // namespace sound
