#include "sound/Theme.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <span>

#include <sys/mman.h>
#include <unistd.h>

namespace sound {
namespace {

constexpr int kStepsPerBar = 16;  // sixteenth notes
constexpr double kStepSeconds = 60.0 / kThemeBeatsPerMinute / 4.0;

struct Note {
    int step;   // sixteenth within the bar
    int len;    // in sixteenths
    int pitch;  // MIDI note
};

struct Chord {
    std::array<int, 3> tones;  // the pad's voicing, around middle C
    int root;                  // the bass note
};

// A minor and its neighbours, voiced so that the pads move as little as possible.
constexpr Chord kAm{{57, 60, 64}, 45};
constexpr Chord kF{{57, 60, 65}, 41};
constexpr Chord kC{{55, 60, 64}, 48};
constexpr Chord kG{{55, 59, 62}, 43};
constexpr Chord kE{{56, 59, 64}, 40};  // the major dominant: G sharp leads home to A
constexpr Chord kDm{{57, 62, 65}, 38};
constexpr Chord kEm{{55, 59, 64}, 40};

enum class Drums { None, Hats, Intro, Main, Drive, Break, Fill };
enum class Bass { None, Long, Eighths, Syncopated };

struct Bar {
    Chord chord;
    std::span<const Note> lead;
    std::span<const Note> bell;
    Drums drums;
    Bass bass;
    float arp;        // arpeggio level, 0 = silent
    bool harmony;     // a second lead voice a chord tone below the melody
};

// ---- The score ---------------------------------------------------------------------------------

constexpr Note kA1[] = {{0, 4, 76}, {4, 2, 81}, {6, 2, 79}, {8, 4, 76}, {12, 2, 72}, {14, 2, 74}};
constexpr Note kA2[] = {{0, 4, 72}, {4, 2, 69}, {6, 2, 72}, {8, 6, 77}, {14, 2, 76}};
constexpr Note kA3[] = {{0, 6, 79}, {6, 2, 76}, {8, 2, 74}, {10, 2, 72}, {12, 4, 76}};
constexpr Note kA4[] = {{0, 6, 74}, {6, 2, 71}, {8, 4, 67}, {12, 2, 71}, {14, 2, 74}};
constexpr Note kA6[] = {{0, 4, 72}, {4, 2, 77}, {6, 2, 76}, {8, 4, 74}, {12, 2, 72}, {14, 2, 74}};
constexpr Note kA7[] = {{0, 4, 71}, {4, 2, 74}, {6, 2, 79}, {8, 4, 77}, {12, 4, 74}};
constexpr Note kA8[] = {{0, 4, 76}, {4, 2, 68}, {6, 2, 71}, {8, 8, 76}};

constexpr Note kB1[] = {{0, 8, 81}, {8, 4, 79}, {12, 4, 77}};
constexpr Note kB2[] = {{0, 8, 79}, {8, 4, 77}, {12, 4, 74}};
constexpr Note kB3[] = {{0, 6, 76}, {6, 2, 74}, {8, 4, 76}, {12, 4, 79}};
constexpr Note kB4[] = {{0, 12, 81}, {12, 2, 79}, {14, 2, 76}};
constexpr Note kB5[] = {{0, 6, 77}, {6, 2, 76}, {8, 4, 74}, {12, 4, 69}};
constexpr Note kB6[] = {{0, 4, 71}, {4, 4, 74}, {8, 4, 79}, {12, 4, 77}};
constexpr Note kB7[] = {{0, 6, 76}, {6, 2, 74}, {8, 4, 72}, {12, 4, 76}};
constexpr Note kB8[] = {{0, 8, 76}, {8, 4, 71}, {12, 4, 68}};

// The theme again, with quicker turns.
constexpr Note kC1[] = {{0, 3, 76}, {3, 1, 79}, {4, 2, 81}, {6, 2, 79}, {8, 2, 76}, {10, 2, 79}, {12, 2, 72}, {14, 2, 74}};
constexpr Note kC4[] = {{0, 2, 74}, {2, 2, 76}, {4, 2, 74}, {6, 2, 71}, {8, 2, 67}, {10, 2, 69}, {12, 2, 71}, {14, 2, 74}};
constexpr Note kC5[] = {{0, 4, 76}, {4, 2, 81}, {6, 2, 83}, {8, 4, 84}, {12, 2, 83}, {14, 2, 81}};
constexpr Note kC7[] = {{0, 2, 71}, {2, 2, 72}, {4, 2, 74}, {6, 2, 79}, {8, 2, 77}, {10, 2, 76}, {12, 4, 74}};
constexpr Note kC8[] = {{0, 2, 76}, {2, 2, 77}, {4, 2, 76}, {6, 2, 74}, {8, 4, 71}, {12, 4, 68}};

// The turn back to the start.
constexpr Note kT1[] = {{0, 4, 81}, {4, 4, 79}, {8, 4, 77}, {12, 4, 76}};
constexpr Note kT2[] = {{0, 4, 74}, {4, 4, 76}, {8, 4, 77}, {12, 4, 79}};
constexpr Note kT3[] = {{0, 8, 80}, {8, 8, 76}};
constexpr Note kT4[] = {{0, 4, 71}};

// The bell in the break, recalling the theme's first notes.
constexpr Note kR1[] = {{0, 4, 76}, {4, 4, 81}, {8, 4, 79}, {12, 4, 76}};
constexpr Note kR2[] = {{0, 8, 72}, {8, 8, 77}};
constexpr Note kR3[] = {{0, 4, 76}, {4, 4, 79}, {8, 8, 72}};
constexpr Note kR4[] = {{0, 16, 74}};

constexpr std::span<const Note> kRest{};

// clang-format off
constexpr Bar kScore[kThemeBars] = {
    // Intro: pads and arpeggio, the hats, then the bass and kick.
    {kAm, kRest, kRest, Drums::None,  Bass::None, 1.0f, false},
    {kF,  kRest, kRest, Drums::Hats,  Bass::None, 1.0f, false},
    {kC,  kRest, kRest, Drums::Intro, Bass::Long, 1.0f, false},
    {kG,  kRest, kRest, Drums::Intro, Bass::Long, 1.0f, false},
    // The theme.
    {kAm, kA1, kRest, Drums::Main, Bass::Eighths, 0.45f, false},
    {kF,  kA2, kRest, Drums::Main, Bass::Eighths, 0.45f, false},
    {kC,  kA3, kRest, Drums::Main, Bass::Eighths, 0.45f, false},
    {kG,  kA4, kRest, Drums::Main, Bass::Eighths, 0.45f, false},
    {kAm, kA1, kRest, Drums::Main, Bass::Eighths, 0.45f, false},
    {kF,  kA6, kRest, Drums::Main, Bass::Eighths, 0.45f, false},
    {kG,  kA7, kRest, Drums::Main, Bass::Eighths, 0.45f, false},
    {kE,  kA8, kRest, Drums::Fill, Bass::Eighths, 0.45f, false},
    // The second theme.
    {kF,  kB1, kRest, Drums::Drive, Bass::Syncopated, 0.35f, false},
    {kG,  kB2, kRest, Drums::Drive, Bass::Syncopated, 0.35f, false},
    {kEm, kB3, kRest, Drums::Drive, Bass::Syncopated, 0.35f, false},
    {kAm, kB4, kRest, Drums::Drive, Bass::Syncopated, 0.35f, false},
    {kDm, kB5, kRest, Drums::Drive, Bass::Syncopated, 0.35f, false},
    {kG,  kB6, kRest, Drums::Drive, Bass::Syncopated, 0.35f, false},
    {kC,  kB7, kRest, Drums::Drive, Bass::Syncopated, 0.35f, false},
    {kE,  kB8, kRest, Drums::Fill,  Bass::Syncopated, 0.35f, false},
    // The break.
    {kAm, kRest, kR1, Drums::Break, Bass::Long, 1.0f, false},
    {kF,  kRest, kR2, Drums::Break, Bass::Long, 1.0f, false},
    {kC,  kRest, kR3, Drums::Break, Bass::Long, 1.0f, false},
    {kG,  kRest, kR4, Drums::Intro, Bass::Long, 1.0f, false},
    // The theme with a harmony and new turns.
    {kAm, kC1, kRest, Drums::Main, Bass::Eighths, 0.5f, true},
    {kF,  kA2, kRest, Drums::Main, Bass::Eighths, 0.5f, true},
    {kC,  kA3, kRest, Drums::Main, Bass::Eighths, 0.5f, true},
    {kG,  kC4, kRest, Drums::Main, Bass::Eighths, 0.5f, true},
    {kAm, kC5, kRest, Drums::Main, Bass::Eighths, 0.5f, true},
    {kF,  kA6, kRest, Drums::Main, Bass::Eighths, 0.5f, true},
    {kG,  kC7, kRest, Drums::Main, Bass::Eighths, 0.5f, true},
    {kE,  kC8, kRest, Drums::Main, Bass::Eighths, 0.5f, true},
    // The turn.
    {kF,  kT1, kRest, Drums::Drive, Bass::Eighths, 0.5f, false},
    {kG,  kT2, kRest, Drums::Drive, Bass::Eighths, 0.5f, false},
    {kE,  kT3, kRest, Drums::Drive, Bass::Eighths, 0.5f, false},
    {kE,  kT4, kRest, Drums::Fill,  Bass::Long,    0.5f, false},
};
// clang-format on

// ---- Voices ------------------------------------------------------------------------------------

std::size_t FrameAt(double seconds, int rate) { return static_cast<std::size_t>(seconds * rate + 0.5); }

void Lead(StereoBuffer& out, double start, float length, int pitch, float level, float pan) {
    const float rate = static_cast<float>(out.sampleRate);
    const Envelope env{0.012f, 0.25f, 0.65f, 0.14f};
    Oscillator pulse(Wave::Pulse25), saw(Wave::Saw, 0.3f);
    Filter filter;
    const std::size_t first = FrameAt(start, out.sampleRate);
    const auto frames = static_cast<std::size_t>(env.Total(length) * rate);
    EnvelopeReader gain(env, length, rate);
    // Pitch and cutoff move slowly: they are worked out every few samples.
    float hz = 0, cutoff = 0;
    for (std::size_t i = 0; i < frames; ++i) {
        if (i % EnvelopeReader::kBlock == 0) {
            const float t = static_cast<float>(i) / rate;
            // The vibrato comes in once the note has settled.
            const float depth = std::clamp((t - 0.18f) * 4.0f, 0.0f, 1.0f) * 0.12f;
            hz = NoteHz(static_cast<float>(pitch) + depth * std::sin(2.0f * kPi * 5.5f * t));
            cutoff = 1300.0f + 2200.0f * std::exp(-t * 6.0f);
        }
        const float raw = 0.6f * pulse.Next(hz, rate) + 0.4f * saw.Next(hz * 1.003f, rate);
        out.Add(first + i, filter.Process(raw, cutoff, 0.2f, rate) * gain.Next() * level, pan);
    }
}

void Bell(StereoBuffer& out, double start, int pitch, float level, float pan) {
    const float rate = static_cast<float>(out.sampleRate);
    const float hz = NoteHz(static_cast<float>(pitch));
    const std::size_t first = FrameAt(start, out.sampleRate);
    const auto frames = static_cast<std::size_t>(1.8f * rate);
    for (std::size_t i = 0; i < frames; ++i) {
        const float t = static_cast<float>(i) / rate;
        const float index = 2.2f * std::exp(-t * 5.0f);
        const float mod = std::sin(2.0f * kPi * hz * 3.5f * t) * index;
        const float v = std::sin(2.0f * kPi * hz * t + mod) * std::exp(-t * 2.6f);
        const float attack = std::min(1.0f, t / 0.003f);
        out.Add(first + i, v * attack * level, pan);
    }
}

void Pad(StereoBuffer& out, double start, float length, int pitch, float level, float pan) {
    const float rate = static_cast<float>(out.sampleRate);
    const Envelope env{0.35f, 0.6f, 0.8f, 0.7f};
    Oscillator a(Wave::Saw, 0.0f), b(Wave::Saw, 0.33f), c(Wave::Saw, 0.66f);
    Filter filter;
    const float hz = NoteHz(static_cast<float>(pitch));
    const std::size_t first = FrameAt(start, out.sampleRate);
    const auto frames = static_cast<std::size_t>(env.Total(length) * rate);
    EnvelopeReader gain(env, length, rate);
    float cutoff = 0;
    for (std::size_t i = 0; i < frames; ++i) {
        if (i % EnvelopeReader::kBlock == 0) cutoff = 700.0f + 250.0f * std::sin(2.0f * kPi * 0.25f * static_cast<float>(i) / rate);
        const float raw = (a.Next(hz * 0.996f, rate) + b.Next(hz, rate) + c.Next(hz * 1.004f, rate)) / 3.0f;
        out.Add(first + i, filter.Process(raw, cutoff, 0.1f, rate) * gain.Next() * level, pan);
    }
}

void Pluck(StereoBuffer& out, double start, int pitch, float level, float pan) {
    const float rate = static_cast<float>(out.sampleRate);
    const Envelope env{0.002f, 0.11f, 0.0f, 0.05f};
    Oscillator tri(Wave::Triangle), sq(Wave::Square);
    Filter filter;
    const float hz = NoteHz(static_cast<float>(pitch));
    const std::size_t first = FrameAt(start, out.sampleRate);
    const auto frames = static_cast<std::size_t>(0.3f * rate);
    EnvelopeReader gain(env, 0.12f, rate);
    float cutoff = 0;
    for (std::size_t i = 0; i < frames; ++i) {
        if (i % EnvelopeReader::kBlock == 0) cutoff = 3000.0f * std::exp(-static_cast<float>(i) / rate * 12.0f) + 400.0f;
        const float raw = 0.8f * tri.Next(hz, rate) + 0.2f * sq.Next(hz, rate);
        out.Add(first + i, filter.Process(raw, cutoff, 0.1f, rate) * gain.Next() * level, pan);
    }
}

void BassNote(StereoBuffer& out, double start, float length, int pitch, float level) {
    const float rate = static_cast<float>(out.sampleRate);
    const Envelope env{0.004f, 0.18f, 0.55f, 0.06f};
    Oscillator saw(Wave::Saw), sub(Wave::Sine);
    Filter filter;
    const float hz = NoteHz(static_cast<float>(pitch));
    const std::size_t first = FrameAt(start, out.sampleRate);
    const auto frames = static_cast<std::size_t>(env.Total(length) * rate);
    EnvelopeReader gain(env, length, rate);
    float cutoff = 0;
    for (std::size_t i = 0; i < frames; ++i) {
        if (i % EnvelopeReader::kBlock == 0) cutoff = 260.0f + 1100.0f * std::exp(-static_cast<float>(i) / rate * 14.0f);
        const float raw = 0.7f * saw.Next(hz, rate) + 0.35f * sub.Next(hz, rate);
        out.Add(first + i, filter.Process(raw, cutoff, 0.3f, rate) * gain.Next() * level, 0.0f);
    }
}

void Kick(StereoBuffer& out, double start, float level) {
    const float rate = static_cast<float>(out.sampleRate);
    const std::size_t first = FrameAt(start, out.sampleRate);
    const auto frames = static_cast<std::size_t>(0.4f * rate);
    float phase = 0;
    for (std::size_t i = 0; i < frames; ++i) {
        const float t = static_cast<float>(i) / rate;
        const float hz = 52.0f + 120.0f * std::exp(-t * 35.0f);
        phase += hz / rate;
        const float v = std::sin(2.0f * kPi * phase) * std::exp(-t * 11.0f);
        out.Add(first + i, v * level, 0.0f);
    }
}

void Snare(StereoBuffer& out, double start, float level, Noise& noise) {
    const float rate = static_cast<float>(out.sampleRate);
    const std::size_t first = FrameAt(start, out.sampleRate);
    const auto frames = static_cast<std::size_t>(0.25f * rate);
    Filter band(Filter::Mode::BandPass);
    for (std::size_t i = 0; i < frames; ++i) {
        const float t = static_cast<float>(i) / rate;
        const float tone = std::sin(2.0f * kPi * 185.0f * t) * std::exp(-t * 30.0f);
        const float hiss = band.Process(noise.Next(), 2200.0f, 0.3f, rate) * std::exp(-t * 18.0f);
        out.Add(first + i, (0.5f * tone + 1.4f * hiss) * level, 0.1f);
    }
}

void Hat(StereoBuffer& out, double start, float level, float decay, Noise& noise) {
    const float rate = static_cast<float>(out.sampleRate);
    const std::size_t first = FrameAt(start, out.sampleRate);
    const auto frames = static_cast<std::size_t>(decay * 5.0f * rate);
    Filter high(Filter::Mode::HighPass);
    for (std::size_t i = 0; i < frames; ++i) {
        const float t = static_cast<float>(i) / rate;
        out.Add(first + i, high.Process(noise.Next(), 7500.0f, 0.2f, rate) * std::exp(-t / decay) * level, -0.25f);
    }
}

// ---- Parts -------------------------------------------------------------------------------------

double StepTime(int bar, int step) { return (bar * kStepsPerBar + step) * kStepSeconds; }
float Steps(int n) { return static_cast<float>(n * kStepSeconds); }

// The highest tone of `chord` (in any octave) at least a minor third below `pitch`.
int HarmonyBelow(const Chord& chord, int pitch) {
    int best = pitch - 12;
    for (int tone : chord.tones)
        for (int octave = -24; octave <= 24; octave += 12) {
            const int p = tone + octave;
            if (p <= pitch - 3 && p > best) best = p;
        }
    return best;
}

void PlayDrums(StereoBuffer& out, int bar, Drums drums, Noise& noise) {
    auto at = [bar](int step) { return StepTime(bar, step); };
    switch (drums) {
    case Drums::None: return;
    case Drums::Hats:
        for (int s = 0; s < 16; s += 2) Hat(out, at(s), 0.10f, 0.03f, noise);
        return;
    case Drums::Intro:
        Kick(out, at(0), 0.5f);
        Kick(out, at(8), 0.45f);
        for (int s = 0; s < 16; s += 2) Hat(out, at(s), 0.12f, 0.03f, noise);
        return;
    case Drums::Break:
        Kick(out, at(0), 0.45f);
        for (int s = 2; s < 16; s += 4) Hat(out, at(s), 0.09f, 0.05f, noise);
        return;
    case Drums::Main:
    case Drums::Drive:
    case Drums::Fill:
        break;
    }
    Kick(out, at(0), 0.55f);
    Kick(out, at(8), 0.5f);
    if (drums == Drums::Drive) Kick(out, at(6), 0.35f);
    if (drums == Drums::Main && bar % 2 == 1) Kick(out, at(10), 0.35f);
    Snare(out, at(4), 0.5f, noise);
    const int lastSnare = drums == Drums::Fill ? 8 : 12;
    if (drums != Drums::Fill) Snare(out, at(12), 0.5f, noise);
    for (int s = 0; s < 16; ++s) {
        if (drums == Drums::Fill && s >= lastSnare) break;
        if (s == 14) {
            Hat(out, at(s), 0.13f, 0.12f, noise);  // the open hat
        } else {
            Hat(out, at(s), s % 2 == 0 ? 0.13f : 0.06f, 0.025f, noise);
        }
    }
    if (drums == Drums::Fill) {
        constexpr int kFill[] = {8, 10, 12, 13, 14, 15};
        float level = 0.28f;
        for (int s : kFill) {
            Snare(out, at(s), level, noise);
            level += 0.06f;
        }
    }
}

void PlayBass(StereoBuffer& out, int bar, const Chord& chord, Bass bass) {
    const int r = chord.root;
    switch (bass) {
    case Bass::None: return;
    case Bass::Long: BassNote(out, StepTime(bar, 0), Steps(15), r, 0.35f); return;
    case Bass::Eighths:
        for (int s = 0; s < 16; s += 2) {
            const bool octave = s == 4 || s == 12;
            BassNote(out, StepTime(bar, s), Steps(1) * 1.3f, octave ? r + 12 : r, s % 4 == 0 ? 0.36f : 0.3f);
        }
        return;
    case Bass::Syncopated: {
        constexpr Note kPattern[] = {{0, 3, 0}, {3, 3, 0}, {6, 2, 12}, {8, 3, 0}, {11, 3, 0}, {14, 2, 12}};
        for (const Note& n : kPattern) BassNote(out, StepTime(bar, n.step), Steps(n.len) * 0.8f, r + n.pitch, 0.34f);
        return;
    }
    }
}

void PlayArp(StereoBuffer& out, int bar, const Chord& chord, float level) {
    if (level <= 0) return;
    const int tones[4] = {chord.tones[0] + 12, chord.tones[1] + 12, chord.tones[2] + 12, chord.tones[0] + 24};
    constexpr int kOrder[16] = {0, 1, 2, 3, 2, 1, 2, 3, 0, 1, 2, 3, 2, 3, 1, 2};
    for (int s = 0; s < 16; ++s) {
        const float accent = s % 4 == 0 ? 1.0f : 0.7f;
        Pluck(out, StepTime(bar, s), tones[kOrder[s]], 0.16f * level * accent, s % 2 == 0 ? -0.6f : 0.6f);
    }
}

void PlayLead(StereoBuffer& out, int bar, const Bar& b) {
    for (const Note& n : b.lead) {
        const double start = StepTime(bar, n.step);
        const float length = Steps(n.len) * 0.92f;
        Lead(out, start, length, n.pitch, 0.3f, 0.05f);
        // Two echoes, three sixteenths apart, left then right.
        Lead(out, start + 3 * kStepSeconds, length, n.pitch, 0.09f, -0.7f);
        Lead(out, start + 6 * kStepSeconds, length, n.pitch, 0.045f, 0.7f);
        if (b.harmony) Lead(out, start, length, HarmonyBelow(b.chord, n.pitch), 0.14f, -0.4f);
    }
    for (const Note& n : b.bell) {
        const double start = StepTime(bar, n.step);
        Bell(out, start, n.pitch, 0.3f, 0.2f);
        Bell(out, start + 3 * kStepSeconds, n.pitch, 0.1f, -0.6f);
    }
}

} // namespace

double ThemeSeconds() { return kThemeBars * kStepsPerBar * kStepSeconds; }

StereoBuffer RenderTheme(int sampleRate) {
    StereoBuffer out(FrameAt(ThemeSeconds(), sampleRate), sampleRate);
    Noise noise(0x51ED2705u);
    for (int bar = 0; bar < kThemeBars; ++bar) {
        const Bar& b = kScore[bar];
        constexpr float kPans[3] = {-0.6f, 0.0f, 0.6f};
        for (int i = 0; i < 3; ++i) Pad(out, StepTime(bar, 0), Steps(16) * 0.98f, b.chord.tones[i], 0.12f, kPans[i]);
        PlayArp(out, bar, b.chord, b.arp);
        PlayBass(out, bar, b.chord, b.bass);
        PlayDrums(out, bar, b.drums, noise);
        PlayLead(out, bar, b);
    }
    return out;
}

namespace {

// What levelling takes from the whole buffer: each channel's mean and the gain to the loudness.
struct Levels {
    double mean[2] = {0, 0};
    float gain = 0;
};

Levels LevelsOf(const StereoBuffer& buffer, float targetRms) {
    Levels levels;
    double sum = 0;
    for (std::size_t i = 0; i < buffer.samples.size(); ++i) levels.mean[i % 2] += buffer.samples[i];
    for (double& m : levels.mean) m /= std::max<double>(1.0, static_cast<double>(buffer.Frames()));
    for (std::size_t i = 0; i < buffer.samples.size(); ++i) {
        const double s = buffer.samples[i] - levels.mean[i % 2];
        sum += s * s;
    }
    const double rms = buffer.samples.empty() ? 0.0 : std::sqrt(sum / static_cast<double>(buffer.samples.size()));
    levels.gain = rms > 1e-9 ? static_cast<float>(targetRms / rms) : 0.0f;
    return levels;
}

// Linear below the knee; above it the level bends smoothly towards full scale without reaching it.
std::int16_t Levelled(float sample, double mean, float gain) {
    constexpr float kKnee = 0.6f, kRoom = 0.98f - kKnee;
    float v = (sample - static_cast<float>(mean)) * gain;
    const float a = std::fabs(v);
    if (a > kKnee) v = std::copysign(kKnee + kRoom * std::tanh((a - kKnee) / kRoom), v);
    return static_cast<std::int16_t>(std::lround(v * 32767.0f));
}

} // namespace

std::vector<std::int16_t> ToPcm16(const StereoBuffer& buffer, float targetRms) {
    const Levels levels = LevelsOf(buffer, targetRms);
    std::vector<std::int16_t> pcm(buffer.samples.size());
    for (std::size_t i = 0; i < pcm.size(); ++i) pcm[i] = Levelled(buffer.samples[i], levels.mean[i % 2], levels.gain);
    return pcm;
}

std::vector<std::int16_t> ToPcm16(StereoBuffer&& buffer, float targetRms) {
    const Levels levels = LevelsOf(buffer, targetRms);
    // The same samples, made a piece at a time: the 16-bit samples are written as the float ones
    // they come from are given back to the system, so the two never take their full room at once.
    const std::size_t count = buffer.samples.size();
    std::vector<std::int16_t> pcm;
    pcm.reserve(count);
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const float* base = buffer.samples.data();
    std::uintptr_t released = (reinterpret_cast<std::uintptr_t>(base) + page - 1) & ~(page - 1);
    constexpr std::size_t kPiece = 1 << 18;  // samples: a megabyte of floats
    for (std::size_t from = 0; from < count; from += kPiece) {
        const std::size_t to = std::min(count, from + kPiece);
        pcm.resize(to);
        for (std::size_t i = from; i < to; ++i) pcm[i] = Levelled(buffer.samples[i], levels.mean[i % 2], levels.gain);
        // Whole pages of floats already read, short of the buffer's end.
        const std::uintptr_t done = reinterpret_cast<std::uintptr_t>(base + to) & ~(page - 1);
        if (to < count && done > released) {
            madvise(reinterpret_cast<void*>(released), done - released, MADV_DONTNEED);
            released = done;
        }
    }
    buffer.samples.clear();
    buffer.samples.shrink_to_fit();
    return pcm;
}

std::vector<std::int16_t> RenderThemePcm(int sampleRate) {
    // About -18 dBFS: loud enough under the effects, quiet enough to leave them room.
    return ToPcm16(RenderTheme(sampleRate), 0.125f);  // the rvalue overload: float samples go as they are used
}

} // namespace sound
