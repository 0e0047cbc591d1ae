/*
 * Holds a looping tune as data, one chord and melody per bar, and turns it into samples.
 * ScheduleTheme expands the score into timed notes; ThemeStream cuts these into stretches inside
 * the loop and adds up those sounding in a block, in an order that does not depend on the block
 * size. Conversion to 16 bits plays the stream twice, first for mean and loudness, then for the
 * samples, since the gain must be known before the first one is written. ThemeLevels and
 * RenderThemePcm do this a pass at a time, ThemePcmSteps a block a call.
 */
#include "sound/Theme.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <memory>
#include <span>
#include <variant>

namespace sound {
namespace {

constexpr int kStepsPerBar = 16;  // sixteenth notes
// A beat is a quarter note, so it holds four steps. Kept in double because it is multiplied up to
// the length of the whole tune.
constexpr double kStepSeconds = 60.0 / kThemeBeatsPerMinute / 4.0;

// PlayBass reuses this type for its pattern, where `pitch` holds semitones above the chord's root
// instead of a MIDI note.
struct Note {
    int step;   // sixteenth within the bar
    int len;    // in sixteenths
    int pitch;  // MIDI note
};

// `tones` runs from low to high. The pad plays them as written, the arpeggio an octave up, and
// HarmonyBelow looks for them in any octave near the melody.
struct Chord {
    std::array<int, 3> tones;  // the pad's voicing, around middle C
    int root;                  // the bass note
};

// A minor and its neighbours, voiced so that the pads move as little as possible.
constexpr Chord kAm{{57, 60, 64}, 45};
// Against A minor only one voice moves, from 64 to 65.
constexpr Chord kF{{57, 60, 65}, 41};
constexpr Chord kC{{55, 60, 64}, 48};
constexpr Chord kG{{55, 59, 62}, 43};
constexpr Chord kE{{56, 59, 64}, 40};  // the major dominant: G sharp leads home to A
constexpr Chord kDm{{57, 62, 65}, 38};
constexpr Chord kEm{{55, 59, 64}, 40};

// Main, Drive and Fill share one groove in PlayDrums and differ in extra kicks and in the second
// half of the bar; the others have patterns of their own.
enum class Drums { None, Hats, Intro, Main, Drive, Break, Fill };
enum class Bass { None, Long, Eighths, Syncopated };

// One row of the score. The spans view the constant arrays below, so a bar owns no notes, and an
// empty span is a rest for that voice.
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
// Steps and lengths fill the bar without overlapping: 0+4, 4+2, 6+2, 8+6 and 14+2 end at 16. A
// note reaching past 16 would sound over the next bar.
constexpr Note kA2[] = {{0, 4, 72}, {4, 2, 69}, {6, 2, 72}, {8, 6, 77}, {14, 2, 76}};
constexpr Note kA3[] = {{0, 6, 79}, {6, 2, 76}, {8, 2, 74}, {10, 2, 72}, {12, 4, 76}};
constexpr Note kA4[] = {{0, 6, 74}, {6, 2, 71}, {8, 4, 67}, {12, 2, 71}, {14, 2, 74}};
constexpr Note kA6[] = {{0, 4, 72}, {4, 2, 77}, {6, 2, 76}, {8, 4, 74}, {12, 2, 72}, {14, 2, 74}};
constexpr Note kA7[] = {{0, 4, 71}, {4, 2, 74}, {6, 2, 79}, {8, 4, 77}, {12, 4, 74}};
// 68 is the G sharp of the E major chord below it, an octave above the pad's 56.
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
// One short note, which leaves the rest of the last bar to its echoes and the drum fill.
constexpr Note kT4[] = {{0, 4, 71}};

// The bell in the break, recalling the theme's first notes.
constexpr Note kR1[] = {{0, 4, 76}, {4, 4, 81}, {8, 4, 79}, {12, 4, 76}};
constexpr Note kR2[] = {{0, 8, 72}, {8, 8, 77}};
constexpr Note kR3[] = {{0, 4, 76}, {4, 4, 79}, {8, 8, 72}};
constexpr Note kR4[] = {{0, 16, 74}};

// The loops over a bar's notes in PlayLead run zero times for this one.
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
//
// The score is first written down as a list of notes; each note is then played by a tone that
// gives its samples one after the other, so the tune can be rendered a block at a time: only the
// notes sounding in a block are alive, and each carries on where it stopped.

std::size_t FrameAt(double seconds, int rate) { return static_cast<std::size_t>(seconds * rate + 0.5); }

// ToneFor maps each of these to its tone class. Snare and Hat are the two whose notes also carry a
// state of the noise generator, see Schedule::Add.
enum class Voice : std::uint8_t { Lead, Bell, Pad, Pluck, Bass, Kick, Snare, Hat };

// The fields are attack, decay, sustain and release. Attack, decay and release are in seconds,
// sustain is a level.
constexpr Envelope kLeadEnvelope{0.012f, 0.25f, 0.65f, 0.14f};
// The slow attack and the 0.7 s release make one bar's chord fade out under the next one.
constexpr Envelope kPadEnvelope{0.35f, 0.6f, 0.8f, 0.7f};
// With a sustain of 0 the note dies away however long it is held.
constexpr Envelope kPluckEnvelope{0.002f, 0.11f, 0.0f, 0.05f};
constexpr Envelope kBassEnvelope{0.004f, 0.18f, 0.55f, 0.06f};

// One note of the score: which voice, where it starts on the tune's own time line (it may run past
// the end, and then sounds at the start) and how many frames it lasts.
struct ScoreNote {
    Voice voice = Voice::Lead;
    // The drums leave it at 0, and their tones do not read it.
    int pitch = 0;
    float length = 0;  // held, in seconds; for the hat its decay
    float level = 0;
    float pan = 0;
    std::size_t first = 0;
    // The whole sounding time, release included; the tone is cut off here whatever its level.
    std::size_t frames = 0;
    Noise noise;  // the snare's and hat's noise where this note starts
};

// The notes of the whole tune in the order they are added up: a sample is the sum of its notes
// in this order, however the tune is cut into blocks.
struct Schedule {
    // Has to be set before the first Add, which turns seconds into frames with it.
    int sampleRate = 44100;
    std::vector<ScoreNote> notes;
    Noise noise{0x51ED2705u};  // drawn by the drums in the order they are written down

    [[nodiscard]] float Rate() const { return static_cast<float>(sampleRate); }
    // The order of the calls matters twice: it is the order in which notes are summed, and it
    // decides which stretch of noise a drum gets.
    void Add(Voice voice, double start, std::size_t frames, int pitch, float length, float level, float pan) {
        ScoreNote note;
        note.voice = voice;
        note.pitch = pitch;
        note.length = length;
        note.level = level;
        note.pan = pan;
        // Rounded from the absolute time, so rounding errors do not pile up from note to note.
        note.first = FrameAt(start, sampleRate);
        note.frames = frames;
        if (voice == Voice::Snare || voice == Voice::Hat) {
            // The note keeps a copy of the generator and the shared one is moved on by the one
            // draw per frame that the note will use. The tone can thus be built later, or twice
            // for a note that wraps, and still hiss the same way. Changing a drum's length changes
            // the noise of the drums after it.
            note.noise = noise;
            for (std::size_t i = 0; i < frames; ++i) noise.Next();
        }
        notes.push_back(note);
    }
};

void Lead(Schedule& out, double start, float length, int pitch, float level, float pan) {
    // A held length of 0.2 s gives 0.34 s of frames, since the release of 0.14 s comes after it.
    out.Add(Voice::Lead, start, static_cast<std::size_t>(kLeadEnvelope.Total(length) * out.Rate()), pitch, length, level, pan);
}
void Bell(Schedule& out, double start, int pitch, float level, float pan) {
    // The tone's own decay is down to e^-4.68, below 1 %, after 1.8 s, so the cut is not heard as
    // a click.
    out.Add(Voice::Bell, start, static_cast<std::size_t>(1.8f * out.Rate()), pitch, 0, level, pan);
}
void Pad(Schedule& out, double start, float length, int pitch, float level, float pan) {
    out.Add(Voice::Pad, start, static_cast<std::size_t>(kPadEnvelope.Total(length) * out.Rate()), pitch, length, level, pan);
}
void Pluck(Schedule& out, double start, int pitch, float level, float pan) {
    // Held for 0.12 s and released over 0.05 s, the note is silent before its 0.3 s are over.
    out.Add(Voice::Pluck, start, static_cast<std::size_t>(0.3f * out.Rate()), pitch, 0.12f, level, pan);
}
void BassNote(Schedule& out, double start, float length, int pitch, float level) {
    out.Add(Voice::Bass, start, static_cast<std::size_t>(kBassEnvelope.Total(length) * out.Rate()), pitch, length, level, 0.0f);
}
void Kick(Schedule& out, double start, float level) {
    out.Add(Voice::Kick, start, static_cast<std::size_t>(0.4f * out.Rate()), 0, 0, level, 0.0f);
}
void Snare(Schedule& out, double start, float level) {
    out.Add(Voice::Snare, start, static_cast<std::size_t>(0.25f * out.Rate()), 0, 0, level, 0.1f);
}
void Hat(Schedule& out, double start, float level, float decay) {
    // Five decay times bring the level to e^-5, under 1 %. A decay of 0.03 s lasts 0.15 s in all;
    // it travels in the note's `length`.
    out.Add(Voice::Hat, start, static_cast<std::size_t>(decay * 5.0f * out.Rate()), 0, decay, level, -0.25f);
}

// The tones: each gives the note's next mono sample, before panning.

class LeadTone {
public:
    LeadTone(const ScoreNote& n, float rate)
        : rate_(rate), pitch_(n.pitch), level_(n.level), gain_(kLeadEnvelope, n.length, rate) {}
    float Next() {
        // Pitch and cutoff move slowly: they are worked out every few samples.
        if (i_ % EnvelopeReader::kBlock == 0) {
            const float t = static_cast<float>(i_) / rate_;
            // The vibrato comes in once the note has settled.
            const float depth = std::clamp((t - 0.18f) * 4.0f, 0.0f, 1.0f) * 0.12f;
            // The depth grows from nothing at 0.18 s to 0.12 of a semitone at 0.43 s, swinging 5.5
            // times a second. Short notes end before it is noticed.
            hz_ = NoteHz(static_cast<float>(pitch_) + depth * std::sin(2.0f * kPi * 5.5f * t));
            // From 3500 Hz down towards 1300 Hz: a bright start that mellows.
            cutoff_ = 1300.0f + 2200.0f * std::exp(-t * 6.0f);
        }
        ++i_;
        // The saw is 0.3 % sharp, about 5 cents, so the two waves drift against each other and
        // sound thicker than one.
        const float raw = 0.6f * pulse_.Next(hz_, rate_) + 0.4f * saw_.Next(hz_ * 1.003f, rate_);
        return filter_.Process(raw, cutoff_, 0.2f, rate_) * gain_.Next() * level_;
    }

private:
    float rate_;
    int pitch_;
    float level_;
    // The saw starts at phase 0.3 so that the two waves do not begin in step.
    Oscillator pulse_{Wave::Pulse25}, saw_{Wave::Saw, 0.3f};
    Filter filter_;
    EnvelopeReader gain_;
    float hz_ = 0, cutoff_ = 0;
    std::size_t i_ = 0;
};

// Phase modulation of one sine by another, with no oscillator objects: both phases are computed
// from the sample count, so `i_` is the tone's whole state.
class BellTone {
public:
    BellTone(const ScoreNote& n, float rate) : rate_(rate), hz_(NoteHz(static_cast<float>(n.pitch))), level_(n.level) {}
    float Next() {
        const float t = static_cast<float>(i_++) / rate_;
        const float index = 2.2f * std::exp(-t * 5.0f);
        // The modulator runs at 3.5 times the note, which puts partials between the harmonics, as
        // in struck metal. Its depth dies faster than the loudness, so the ring ends close to a
        // plain sine.
        const float mod = std::sin(2.0f * kPi * hz_ * 3.5f * t) * index;
        const float v = std::sin(2.0f * kPi * hz_ * t + mod) * std::exp(-t * 2.6f);
        const float attack = std::min(1.0f, t / 0.003f);
        return v * attack * level_;
    }

private:
    float rate_, hz_, level_;
    std::size_t i_ = 0;
};

class PadTone {
public:
    PadTone(const ScoreNote& n, float rate)
        : rate_(rate), hz_(NoteHz(static_cast<float>(n.pitch))), level_(n.level), gain_(kPadEnvelope, n.length, rate) {}
    float Next() {
        // Swings between 450 and 950 Hz once every four seconds, starting from 700 Hz. Computed
        // once per block of samples, in step with the envelope reader.
        if (i_ % EnvelopeReader::kBlock == 0) cutoff_ = 700.0f + 250.0f * std::sin(2.0f * kPi * 0.25f * static_cast<float>(i_) / rate_);
        ++i_;
        // Three saws, the outer two 0.4 % flat and sharp, beat slowly against each other; dividing
        // by three keeps the sum in the range of one.
        const float raw = (a_.Next(hz_ * 0.996f, rate_) + b_.Next(hz_, rate_) + c_.Next(hz_ * 1.004f, rate_)) / 3.0f;
        return filter_.Process(raw, cutoff_, 0.1f, rate_) * gain_.Next() * level_;
    }

private:
    float rate_, hz_, level_;
    // Starting a third of a cycle apart, the saws do not jump together at the first wrap.
    Oscillator a_{Wave::Saw, 0.0f}, b_{Wave::Saw, 0.33f}, c_{Wave::Saw, 0.66f};
    Filter filter_;
    EnvelopeReader gain_;
    float cutoff_ = 0;
    std::size_t i_ = 0;
};

class PluckTone {
public:
    PluckTone(const ScoreNote& n, float rate)
        : rate_(rate), hz_(NoteHz(static_cast<float>(n.pitch))), level_(n.level), gain_(kPluckEnvelope, n.length, rate) {}
    float Next() {
        // Closes from 3400 Hz towards 400 Hz, which gives the plucked edge at the start of the
        // note.
        if (i_ % EnvelopeReader::kBlock == 0) cutoff_ = 3000.0f * std::exp(-static_cast<float>(i_) / rate_ * 12.0f) + 400.0f;
        ++i_;
        const float raw = 0.8f * tri_.Next(hz_, rate_) + 0.2f * sq_.Next(hz_, rate_);
        return filter_.Process(raw, cutoff_, 0.1f, rate_) * gain_.Next() * level_;
    }

private:
    float rate_, hz_, level_;
    Oscillator tri_{Wave::Triangle}, sq_{Wave::Square};
    Filter filter_;
    EnvelopeReader gain_;
    float cutoff_ = 0;
    std::size_t i_ = 0;
};

class BassTone {
public:
    BassTone(const ScoreNote& n, float rate)
        : rate_(rate), hz_(NoteHz(static_cast<float>(n.pitch))), level_(n.level), gain_(kBassEnvelope, n.length, rate) {}
    float Next() {
        // Closes from 1360 Hz towards 260 Hz, so the attack is heard and the rest of the note
        // stays dark.
        if (i_ % EnvelopeReader::kBlock == 0) cutoff_ = 260.0f + 1100.0f * std::exp(-static_cast<float>(i_) / rate_ * 14.0f);
        ++i_;
        // The sine runs at the saw's own pitch, not an octave below, and strengthens its
        // fundamental.
        const float raw = 0.7f * saw_.Next(hz_, rate_) + 0.35f * sub_.Next(hz_, rate_);
        return filter_.Process(raw, cutoff_, 0.3f, rate_) * gain_.Next() * level_;
    }

private:
    float rate_, hz_, level_;
    Oscillator saw_{Wave::Saw}, sub_{Wave::Sine};
    Filter filter_;
    EnvelopeReader gain_;
    float cutoff_ = 0;
    std::size_t i_ = 0;
};

class KickTone {
public:
    KickTone(const ScoreNote& n, float rate) : rate_(rate), level_(n.level) {}
    float Next() {
        const float t = static_cast<float>(i_++) / rate_;
        const float hz = 52.0f + 120.0f * std::exp(-t * 35.0f);
        // The frequency falls from 172 Hz towards 52 Hz, so the phase has to be summed sample by
        // sample; multiplying the current frequency by `t` would give a different sweep. It is not
        // wrapped, since a kick of 0.4 s runs through only about 24 cycles.
        phase_ += hz / rate_;
        const float v = std::sin(2.0f * kPi * phase_) * std::exp(-t * 11.0f);
        return v * level_;
    }

private:
    float rate_, level_;
    float phase_ = 0;
    std::size_t i_ = 0;
};

class SnareTone {
public:
    // Starts from the generator state saved in the note, so a second tone for the same note
    // repeats it exactly.
    SnareTone(const ScoreNote& n, float rate) : rate_(rate), level_(n.level), noise_(n.noise) {}
    float Next() {
        const float t = static_cast<float>(i_++) / rate_;
        const float tone = std::sin(2.0f * kPi * 185.0f * t) * std::exp(-t * 30.0f);
        // The hiss decays more slowly than the 185 Hz tone, so the drum's body is heard first and
        // the rattle after it.
        const float hiss = band_.Process(noise_.Next(), 2200.0f, 0.3f, rate_) * std::exp(-t * 18.0f);
        return (0.5f * tone + 1.4f * hiss) * level_;
    }

private:
    float rate_, level_;
    Noise noise_;
    Filter band_{Filter::Mode::BandPass};
    std::size_t i_ = 0;
};

class HatTone {
public:
    HatTone(const ScoreNote& n, float rate) : rate_(rate), level_(n.level), decay_(n.length), noise_(n.noise) {}
    float Next() {
        const float t = static_cast<float>(i_++) / rate_;
        // `decay_` divides, so it must not be zero. It is the time in which the level falls to
        // about 37 %.
        return high_.Process(noise_.Next(), 7500.0f, 0.2f, rate_) * std::exp(-t / decay_) * level_;
    }

private:
    float rate_, level_, decay_;
    Noise noise_;
    Filter high_{Filter::Mode::HighPass};
    std::size_t i_ = 0;
};

using Tone = std::variant<LeadTone, BellTone, PadTone, PluckTone, BassTone, KickTone, SnareTone, HatTone>;

// The tone is held by value inside the variant, and its type is looked up once per stretch of
// samples instead of at each one.
Tone ToneFor(const ScoreNote& n, float rate) {
    switch (n.voice) {
    case Voice::Lead: return LeadTone(n, rate);
    case Voice::Bell: return BellTone(n, rate);
    case Voice::Pad: return PadTone(n, rate);
    case Voice::Pluck: return PluckTone(n, rate);
    case Voice::Bass: return BassTone(n, rate);
    case Voice::Kick: return KickTone(n, rate);
    case Voice::Snare: return SnareTone(n, rate);
    case Voice::Hat: return HatTone(n, rate);
    }
    // Not reached for the values above, which all return; it gives the function a result for any
    // other value.
    return KickTone(n, rate);
}

// ---- Parts -------------------------------------------------------------------------------------

double StepTime(int bar, int step) { return (bar * kStepsPerBar + step) * kStepSeconds; }
// A duration; places on the time line come from StepTime, in double so that late bars stay exact.
float Steps(int n) { return static_cast<float>(n * kStepSeconds); }

// The highest tone of `chord` (in any octave) at least a minor third below `pitch`.
int HarmonyBelow(const Chord& chord, int pitch) {
    // The fallback is an octave below, and since a candidate has to be higher than this, the
    // harmony stays within an octave of the melody.
    int best = pitch - 12;
    for (int tone : chord.tones)
        for (int octave = -24; octave <= 24; octave += 12) {
            const int p = tone + octave;
            // For pitch 76 over A minor the limit is 73. Of 57, 60 and 64 in their octaves, 72 is
            // the highest that fits, so it is chosen over 69.
            if (p <= pitch - 3 && p > best) best = p;
        }
    return best;
}

// The snares and hats draw their noise in the order written here, so swapping two calls changes
// the sound even if their times stay the same.
void PlayDrums(Schedule& out, int bar, Drums drums) {
    auto at = [bar](int step) { return StepTime(bar, step); };
    switch (drums) {
    case Drums::None: return;
    case Drums::Hats:
        for (int s = 0; s < 16; s += 2) Hat(out, at(s), 0.10f, 0.03f);
        return;
    case Drums::Intro:
        Kick(out, at(0), 0.5f);
        Kick(out, at(8), 0.45f);
        for (int s = 0; s < 16; s += 2) Hat(out, at(s), 0.12f, 0.03f);
        return;
    case Drums::Break:
        Kick(out, at(0), 0.45f);
        for (int s = 2; s < 16; s += 4) Hat(out, at(s), 0.09f, 0.05f);
        return;
    case Drums::Main:
    case Drums::Drive:
    case Drums::Fill:
        break;
    }
    // The groove shared by Main, Drive and Fill starts here: kicks on the first and third beats,
    // snares on the second and, outside a fill, the fourth.
    Kick(out, at(0), 0.55f);
    Kick(out, at(8), 0.5f);
    if (drums == Drums::Drive) Kick(out, at(6), 0.35f);
    // An extra kick in every second bar of Main, those with an odd number counting from 0, keeps
    // the pattern from repeating bar by bar.
    if (drums == Drums::Main && bar % 2 == 1) Kick(out, at(10), 0.35f);
    Snare(out, at(4), 0.5f);
    const int lastSnare = drums == Drums::Fill ? 8 : 12;
    if (drums != Drums::Fill) Snare(out, at(12), 0.5f);
    for (int s = 0; s < 16; ++s) {
        // In a fill the hats stop after step 7 and leave the second half of the bar to the snares,
        // so the open hat is not reached.
        if (drums == Drums::Fill && s >= lastSnare) break;
        if (s == 14) {
            Hat(out, at(s), 0.13f, 0.12f);  // the open hat
        } else {
            Hat(out, at(s), s % 2 == 0 ? 0.13f : 0.06f, 0.025f);
        }
    }
    if (drums == Drums::Fill) {
        constexpr int kFill[] = {8, 10, 12, 13, 14, 15};
        float level = 0.28f;
        for (int s : kFill) {
            Snare(out, at(s), level);
            // The six strokes grow from 0.28 to 0.58, leading into the next bar.
            level += 0.06f;
        }
    }
}

void PlayBass(Schedule& out, int bar, const Chord& chord, Bass bass) {
    const int r = chord.root;
    switch (bass) {
    case Bass::None: return;
    // One step short of the bar, so the release is over or nearly so when the next root starts.
    case Bass::Long: BassNote(out, StepTime(bar, 0), Steps(15), r, 0.35f); return;
    case Bass::Eighths:
        for (int s = 0; s < 16; s += 2) {
            const bool octave = s == 4 || s == 12;
            // The notes start two steps apart but are held for 1.3, which leaves them detached.
            // Steps 4 and 12 jump an octave up, and the notes on the beat are a little louder.
            BassNote(out, StepTime(bar, s), Steps(1) * 1.3f, octave ? r + 12 : r, s % 4 == 0 ? 0.36f : 0.3f);
        }
        return;
    case Bass::Syncopated: {
        // Groups of 3, 3 and 2 steps, twice over; the short ones play 12 semitones above the root.
        constexpr Note kPattern[] = {{0, 3, 0}, {3, 3, 0}, {6, 2, 12}, {8, 3, 0}, {11, 3, 0}, {14, 2, 12}};
        for (const Note& n : kPattern) BassNote(out, StepTime(bar, n.step), Steps(n.len) * 0.8f, r + n.pitch, 0.34f);
        return;
    }
    }
}

void PlayArp(Schedule& out, int bar, const Chord& chord, float level) {
    if (level <= 0) return;
    // Over A minor these are 69, 72, 76 and 81: the chord an octave above the pad, closed by its
    // lowest tone another octave up.
    const int tones[4] = {chord.tones[0] + 12, chord.tones[1] + 12, chord.tones[2] + 12, chord.tones[0] + 24};
    // Indexes into `tones`, one for each sixteenth. The second half varies the first so that the
    // bar does not simply repeat.
    constexpr int kOrder[16] = {0, 1, 2, 3, 2, 1, 2, 3, 0, 1, 2, 3, 2, 3, 1, 2};
    for (int s = 0; s < 16; ++s) {
        const float accent = s % 4 == 0 ? 1.0f : 0.7f;
        // Even steps go left and odd ones right. At a level of 0.45 an accented note plays at 0.16
        // × 0.45 = 0.072.
        Pluck(out, StepTime(bar, s), tones[kOrder[s]], 0.16f * level * accent, s % 2 == 0 ? -0.6f : 0.6f);
    }
}

void PlayLead(Schedule& out, int bar, const Bar& b) {
    for (const Note& n : b.lead) {
        const double start = StepTime(bar, n.step);
        // Held a little short, so that repeated notes are heard apart.
        const float length = Steps(n.len) * 0.92f;
        Lead(out, start, length, n.pitch, 0.3f, 0.05f);
        // Two echoes, three sixteenths apart, left then right.
        Lead(out, start + 3 * kStepSeconds, length, n.pitch, 0.09f, -0.7f);
        // Echoes may start in the next bar, or past the end of the tune in the last one;
        // ThemeStream brings those round to the beginning.
        Lead(out, start + 6 * kStepSeconds, length, n.pitch, 0.045f, 0.7f);
        // The second voice is less than half as loud, sits to the left and has no echoes, so the
        // melody stays in front.
        if (b.harmony) Lead(out, start, length, HarmonyBelow(b.chord, n.pitch), 0.14f, -0.4f);
    }
    for (const Note& n : b.bell) {
        const double start = StepTime(bar, n.step);
        Bell(out, start, n.pitch, 0.3f, 0.2f);
        // The bell has one echo where the lead has two, because it already rings for 1.8 s.
        Bell(out, start + 3 * kStepSeconds, n.pitch, 0.1f, -0.6f);
    }
}

// The whole score in the order the notes are added up.
Schedule ScheduleTheme(int sampleRate) {
    Schedule out;
    // Set before any note is added, as Add counts in frames of this rate.
    out.sampleRate = sampleRate;
    for (int bar = 0; bar < kThemeBars; ++bar) {
        const Bar& b = kScore[bar];
        constexpr float kPans[3] = {-0.6f, 0.0f, 0.6f};
        // The three tones are spread left, centre and right, and held for 98 % of the bar before
        // their release begins.
        for (int i = 0; i < 3; ++i) Pad(out, StepTime(bar, 0), Steps(16) * 0.98f, b.chord.tones[i], 0.12f, kPans[i]);
        PlayArp(out, bar, b.chord, b.arp);
        PlayBass(out, bar, b.chord, b.bass);
        PlayDrums(out, bar, b.drums);
        PlayLead(out, bar, b);
    }
    return out;
}

// A stretch of one note inside the loop: a note that rings past the end has a second stretch at
// the start, played by a tone of its own that passes over the samples already heard.
struct Stretch {
    // Index into the schedule's notes, which also serves as the note's place in the order of
    // adding.
    std::size_t note;
    std::size_t first;  // in the loop
    // Zero for a note's first stretch; for one after the wrap, what was heard before the end of
    // the loop.
    std::size_t skip;   // samples of the note before it
    std::size_t count;
};

// A note in the middle of being played. Its tone remembers where the last block stopped, and `at`
// must move on by exactly as many frames as samples are taken from it.
struct Sounding {
    std::size_t note;
    std::size_t at;   // the loop's frame of the tone's next sample
    std::size_t end;
    Tone tone;
};

} // namespace

double ThemeSeconds() { return kThemeBars * kStepsPerBar * kStepSeconds; }

// Built once by the constructor; afterwards `nextStretch`, `sounding` and `position` are what
// changes, and Rewind resets just these three.
struct ThemeStream::State {
    Schedule schedule;
    std::size_t frames = 0;
    std::vector<Stretch> stretches;  // by first frame
    std::size_t nextStretch = 0;
    std::vector<Sounding> sounding;  // by note, the order their samples are added in
    std::size_t position = 0;
};

ThemeStream::ThemeStream(int sampleRate) : state_(std::make_unique<State>()) {
    State& s = *state_;
    s.schedule = ScheduleTheme(sampleRate);
    s.frames = FrameAt(ThemeSeconds(), sampleRate);
    // Without frames there is no loop to divide by below. Next then gives 0 at once.
    if (s.frames == 0) return;
    const std::vector<ScoreNote>& notes = s.schedule.notes;
    for (std::size_t k = 0; k < notes.size(); ++k) {
        const std::size_t from = notes[k].first, to = from + notes[k].frames;
        for (std::size_t at = from; at < to;) {
            // Integer division finds the lap that `at` falls in. In a loop of 1000 frames, a note
            // at 950 lasting 120 becomes a stretch at 950 of 50 frames with nothing to skip, and
            // one at 0 of 70 frames that skips 50.
            const std::size_t lapStart = at / s.frames * s.frames;
            const std::size_t until = std::min(to, lapStart + s.frames);
            s.stretches.push_back({k, at - lapStart, at - from, until - at});
            at = until;
        }
    }
    // In order of their start, the stretches can be taken up by a cursor that only moves forward.
    std::stable_sort(s.stretches.begin(), s.stretches.end(), [](const Stretch& a, const Stretch& b) { return a.first < b.first; });
}

// Defined here, where State is complete, because destroying the unique_ptr needs its full type.
ThemeStream::~ThemeStream() = default;
ThemeStream::ThemeStream(ThemeStream&&) noexcept = default;
ThemeStream& ThemeStream::operator=(ThemeStream&&) noexcept = default;

std::size_t ThemeStream::Frames() const { return state_->frames; }
std::size_t ThemeStream::Position() const { return state_->position; }

void ThemeStream::Rewind() {
    State& s = *state_;
    s.position = 0;
    s.nextStretch = 0;
    // Half-played tones cannot be turned back, so they are dropped; Next builds them anew and the
    // replay gives the same samples.
    s.sounding.clear();
}

std::size_t ThemeStream::Next(std::span<float> out) {
    State& s = *state_;
    // The last block may be shorter than asked for, and after it the result is 0, which the
    // callers take as the end.
    const std::size_t count = std::min(out.size() / 2, s.frames - s.position);
    // Notes are added into the block, so it has to start from silence. Anything in `out` beyond
    // `count` frames is left as it was.
    std::fill_n(out.begin(), count * 2, 0.0f);
    const std::size_t end = s.position + count;
    const float rate = s.schedule.Rate();
    const std::vector<ScoreNote>& notes = s.schedule.notes;
    // Takes up the stretches that begin before this block ends; those from earlier blocks are
    // already in `sounding`.
    while (s.nextStretch < s.stretches.size() && s.stretches[s.nextStretch].first < end) {
        const Stretch& piece = s.stretches[s.nextStretch++];
        Sounding note{piece.note, piece.first, piece.first + piece.count, ToneFor(notes[piece.note], rate)};
        std::visit(
            [&piece](auto& tone) {
                // Oscillators, filters and envelopes carry state, so the tone cannot jump ahead:
                // the samples heard before the wrap are computed again and thrown away.
                for (std::size_t i = 0; i < piece.skip; ++i) tone.Next();
            },
            note.tone);
        // Float sums depend on their order. Keeping the list sorted by note, not by when a stretch
        // began, gives the same samples however the tune is cut into blocks.
        const auto place = std::upper_bound(s.sounding.begin(), s.sounding.end(), piece.note,
                                            [](std::size_t k, const Sounding& other) { return k < other.note; });
        s.sounding.insert(place, std::move(note));
    }
    for (Sounding& note : s.sounding) {
        const float pan = notes[note.note].pan;
        const std::size_t until = std::min(note.end, end);
        // A note carried over from the last block has `at` equal to `position` and starts at the
        // front; a new one starts at its own offset.
        float* sample = out.data() + 2 * (note.at - s.position);
        std::visit(
            [&](auto& tone) {
                for (std::size_t f = note.at; f < until; ++f, sample += 2) AddPanned(sample, tone.Next(), pan);
            },
            note.tone);
        note.at = until;
    }
    // Stretches that are used up go now, so the next block visits just the notes still sounding.
    std::erase_if(s.sounding, [](const Sounding& note) { return note.at == note.end; });
    s.position = end;
    return count;
}

StereoBuffer RenderTheme(int sampleRate) {
    ThemeStream stream(sampleRate);
    StereoBuffer out(stream.Frames(), sampleRate);
    // The buffer has room for all frames, so one call renders the whole tune.
    stream.Next(out.samples);
    return out;
}

namespace {

// About 93 ms at 44100 Hz. A stop request is looked at between blocks, so this also bounds the
// work done after one. The samples do not depend on it.
constexpr std::size_t kBlockFrames = 4096;

// Linear below the knee; above it the level bends smoothly towards full scale without reaching it.
std::int16_t Levelled(float sample, double mean, float gain) {
    constexpr float kKnee = 0.6f, kRoom = 0.98f - kKnee;
    float v = (sample - static_cast<float>(mean)) * gain;
    const float a = std::fabs(v);
    // An input of 1.0 becomes 0.6 + 0.38 × tanh(0.4 / 0.38), about 0.90. The limit of 0.98 keeps
    // the result within 16 bits, and the curve leaves the knee at slope 1, so there is no kink.
    if (a > kKnee) v = std::copysign(kKnee + kRoom * std::tanh((a - kKnee) / kRoom), v);
    return static_cast<std::int16_t>(std::lround(v * 32767.0f));
}

// Each channel's mean and the gain to the loudness, from sums over the samples in order.
PcmLevels LevelsFrom(const double sum[2], const double squares[2], std::size_t frames, float targetRms) {
    PcmLevels levels;
    const double n = std::max<double>(1.0, static_cast<double>(frames));
    double deviation = 0;
    for (int ch = 0; ch < 2; ++ch) {
        const double m = sum[ch] / n;
        levels.mean[ch] = m;
        // The squared distance from the mean, expanded so that one pass over the samples is
        // enough. For 1 and 3: sum 4, squares 10, mean 2, and 10 - 16 + 8 = 2.
        deviation += squares[ch] - 2.0 * m * sum[ch] + static_cast<double>(frames) * m * m;
    }
    // Rounding can leave a tiny negative value, which the square root must not see. The divisor
    // counts the samples of both channels.
    const double rms = frames == 0 ? 0.0 : std::sqrt(std::max(0.0, deviation) / (2.0 * static_cast<double>(frames)));
    // Near silence gets a gain of 0 rather than an enormous one.
    levels.gain = rms > 1e-9 ? static_cast<float>(targetRms / rms) : 0.0f;
    return levels;
}

// Relaxed order is enough because the flag announces no other data. A null pointer means that the
// work cannot be stopped.
bool Stopped(const std::atomic<bool>* stop) { return stop != nullptr && stop->load(std::memory_order_relaxed); }

} // namespace

// Measures what LevelsFrom measures, but with the buffer at hand it can go over it twice and
// subtract the mean directly.
PcmLevels LevelsOf(const StereoBuffer& buffer, float targetRms) {
    PcmLevels levels;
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

PcmLevels ThemeLevels(int sampleRate, float targetRms, const std::atomic<bool>* stop) {
    ThemeStream stream(sampleRate);
    std::vector<float> block(kBlockFrames * 2);
    double sum[2] = {0, 0}, squares[2] = {0, 0};
    while (!Stopped(stop)) {
        const std::size_t n = stream.Next(block);
        if (n == 0) break;
        for (std::size_t i = 0; i < n * 2; ++i) {
            // Summed in double: over a whole tune, float sums would lose the small samples.
            const double s = block[i];
            sum[i % 2] += s;
            squares[i % 2] += s * s;
        }
    }
    // The sums match the stream's frame count only if the loop reached the end of the tune, so a
    // caller that raised `stop` must not use the result.
    return LevelsFrom(sum, squares, stream.Frames(), targetRms);
}

std::vector<std::int16_t> ToPcm16(const StereoBuffer& buffer, float targetRms) {
    const PcmLevels levels = LevelsOf(buffer, targetRms);
    std::vector<std::int16_t> pcm(buffer.samples.size());
    // Even samples are left and odd ones right, so `i % 2` picks the channel's mean.
    for (std::size_t i = 0; i < pcm.size(); ++i) pcm[i] = Levelled(buffer.samples[i], levels.mean[i % 2], levels.gain);
    return pcm;
}

// Rounded just as ThemeStream rounds its frame count, so a buffer of this size holds exactly one
// loop.
std::size_t ThemeSamples(int sampleRate) { return FrameAt(ThemeSeconds(), sampleRate) * 2; }

// Fills `out` from the front. Samples below the count passed to `written` are final, so they can
// be read while the rest is still being rendered.
void RenderThemePcm(int sampleRate, const PcmLevels& levels, std::span<std::int16_t> out,
                    const std::function<void(std::size_t samples)>& written, const std::atomic<bool>* stop) {
    ThemeStream stream(sampleRate);
    std::vector<float> block(kBlockFrames * 2);
    std::size_t done = 0;
    while (done < out.size() && !Stopped(stop)) {
        // The last span is cut to the room left in `out`; the result is doubled from frames to
        // samples.
        const std::size_t n = stream.Next(std::span<float>(block).first(std::min(block.size(), out.size() - done))) * 2;
        if (n == 0) break;
        for (std::size_t i = 0; i < n; ++i) out[done + i] = Levelled(block[i], levels.mean[(done + i) % 2], levels.gain);
        done += n;
        // Called after the block is stored, so the count does not run ahead of the samples.
        if (written) written(done);
    }
}

// `out` is viewed, not copied: its memory has to stay in place until the last step is done.
ThemePcmSteps::ThemePcmSteps(int sampleRate, float targetRms, std::span<std::int16_t> out)
    : targetRms_(targetRms), out_(out), stream_(sampleRate), block_(kBlockFrames * 2) {}

// Moves one block further and returns whether the work is finished. The early calls measure, one
// call then fixes the levels and rewinds, and the rest write samples.
bool ThemePcmSteps::Step() {
    if (Done()) return true;
    if (!levelled_) {
        // The levels pass, summed in the order ThemeLevels sums.
        const std::size_t n = stream_.Next(block_);
        for (std::size_t i = 0; i < n * 2; ++i) {
            const double s = block_[i];
            sum_[i % 2] += s;
            squares_[i % 2] += s * s;
        }
        // The call that finds the tune over writes nothing; it closes the measurement, and the
        // next call renders the first samples.
        if (n == 0) {
            levels_ = LevelsFrom(sum_, squares_, stream_.Frames(), targetRms_);
            levelled_ = true;
            stream_.Rewind();  // the samples pass plays the same score again
        }
        return Done();
    }
    const std::size_t n =
        stream_.Next(std::span<float>(block_).first(std::min(block_.size(), out_.size() - written_))) * 2;
    if (n == 0) {
        ended_ = true;  // an `out` longer than the tune keeps its zeros past the end
        return true;
    }
    for (std::size_t i = 0; i < n; ++i)
        out_[written_ + i] = Levelled(block_[i], levels_.mean[(written_ + i) % 2], levels_.gain);
    // Advanced after the loop, which uses it both as the offset into `out_` and to tell left from
    // right.
    written_ += n;
    return Done();
}

std::vector<std::int16_t> RenderThemePcm(int sampleRate) {
    std::vector<std::int16_t> pcm(ThemeSamples(sampleRate));
    // The score is synthesised twice, once by each call, and both must use the same rate for the
    // levels to fit the samples.
    RenderThemePcm(sampleRate, ThemeLevels(sampleRate, kThemeMusicRms), pcm);
    return pcm;
}

} // namespace sound
