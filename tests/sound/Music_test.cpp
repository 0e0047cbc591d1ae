// The music and the effects as sound: long enough, loud enough, never clipped, joined without a
// click at the loop, and the same every time.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/SoundCue.h"
#include "sound/Effects.h"
#include "sound/Theme.h"

namespace {

constexpr int kRate = 22050;  // half the device's rate: the same notes, half the work

double Rms(const std::int16_t* s, std::size_t n) {
    double sum = 0;
    for (std::size_t i = 0; i < n; ++i) sum += static_cast<double>(s[i]) * s[i];
    return std::sqrt(sum / static_cast<double>(n)) / 32768.0;
}
double Db(double level) { return 20.0 * std::log10(level + 1e-12); }

TEST(MusicTest, TheTuneLastsOverAMinuteAtASteadyLoudnessWithoutClipping) {
    const std::vector<std::int16_t> pcm = sound::RenderThemePcm(kRate);
    const std::size_t frames = pcm.size() / 2;
    EXPECT_GE(static_cast<double>(frames) / kRate, 60.0);
    EXPECT_NEAR(static_cast<double>(frames) / kRate, sound::ThemeSeconds(), 0.01);

    int peak = 0;
    for (std::int16_t s : pcm) peak = std::max(peak, std::abs(static_cast<int>(s)));
    EXPECT_LT(peak, 32440) << "peaks stay below -0.1 dBFS";
    EXPECT_NEAR(Db(Rms(pcm.data(), pcm.size())), -18.0, 1.0);

    // Every four seconds has music in it, and no stretch stands out far above the rest.
    const std::size_t window = 4 * kRate * 2;
    for (std::size_t i = 0; i + window <= pcm.size(); i += window) {
        SCOPED_TRACE(static_cast<double>(i) / (2.0 * kRate));
        const double db = Db(Rms(pcm.data() + i, window));
        EXPECT_GT(db, -32.0);
        EXPECT_LT(db, -14.0);
    }

    // The loop's end runs into its start as smoothly as any two samples of the tune follow each other.
    double typicalStep = 0;
    for (std::size_t i = 2; i < pcm.size(); i += 2) typicalStep += std::abs(pcm[i] - pcm[i - 2]);
    typicalStep /= static_cast<double>(frames);
    for (int ch = 0; ch < 2; ++ch) EXPECT_LT(std::abs(pcm[static_cast<std::size_t>(ch)] - pcm[pcm.size() - 2 + static_cast<std::size_t>(ch)]), 4 * typicalStep);

    // Stereo: the two sides differ.
    double diff = 0;
    for (std::size_t i = 0; i < pcm.size(); i += 2) diff += std::abs(pcm[i] - pcm[i + 1]);
    EXPECT_GT(diff / static_cast<double>(frames), 0.05 * typicalStep * 10);
}

TEST(MusicTest, TheLimiterKeepsAnyPeakInsideFullScaleAndLeavesQuietSoundsAsTheyAre) {
    sound::StereoBuffer buffer(1000, kRate);
    for (std::size_t i = 0; i < buffer.samples.size(); ++i) buffer.samples[i] = (i % 2 == 0 ? 0.1f : -0.1f);
    buffer.samples[500] = 50.0f;   // one wild peak
    buffer.samples[501] = -50.0f;
    const std::vector<std::int16_t> pcm = sound::ToPcm16(buffer, 0.1f);
    for (std::int16_t s : pcm) EXPECT_LT(std::abs(static_cast<int>(s)), 32767);
    EXPECT_GT(pcm[500], 30000);
    EXPECT_LT(pcm[501], -30000);
    EXPECT_EQ(pcm[10], -pcm[11]) << "the quiet part stays symmetric";
}

TEST(MusicTest, TheSameRenderEveryTime) {
    // A low rate keeps this quick; the score and the noise are the same at any rate.
    EXPECT_EQ(sound::RenderThemePcm(4000), sound::RenderThemePcm(4000));
    // The music is made a block at a time, twice (its levels, then its samples), without the whole
    // tune ever kept in float; it is the same to the last sample as the whole tune rendered in one
    // buffer and levelled from it, at the game's rate, whose notes cross many blocks and whose last
    // notes ring on into the start.
    const sound::StereoBuffer kept = sound::RenderTheme(44100);
    const sound::PcmLevels levels = sound::ThemeLevels(44100, sound::kThemeMusicRms);
    const sound::PcmLevels whole = sound::LevelsOf(kept, sound::kThemeMusicRms);
    EXPECT_EQ(levels.mean[0], whole.mean[0]);
    EXPECT_EQ(levels.mean[1], whole.mean[1]);
    EXPECT_EQ(levels.gain, whole.gain);
    const std::vector<std::int16_t> pcm = sound::RenderThemePcm(44100);
    ASSERT_EQ(pcm.size(), sound::ThemeSamples(44100));
    EXPECT_EQ(pcm, sound::ToPcm16(kept, sound::kThemeMusicRms));
}

TEST(MusicTest, BlocksOfAnySizeMakeTheSameTune) {
    // Blocks cut across notes at odd places, one of them a single frame, and the start, where the
    // last notes ring on, cut finest.
    const sound::StereoBuffer whole = sound::RenderTheme(8000);
    for (const std::size_t block : {std::size_t{1}, std::size_t{997}, std::size_t{8000 * 3}}) {
        SCOPED_TRACE(block);
        sound::ThemeStream stream(8000);
        ASSERT_EQ(stream.Frames(), whole.Frames());
        std::vector<float> joined, piece;
        joined.reserve(whole.samples.size());
        for (;;) {
            // The first second frame by frame, then in the block size.
            piece.resize((stream.Position() < 8000 ? 1 : block) * 2);
            const std::size_t n = stream.Next(piece);
            if (n == 0) break;
            joined.insert(joined.end(), piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(n * 2));
        }
        EXPECT_EQ(stream.Position(), stream.Frames());
        EXPECT_TRUE(joined == whole.samples) << "the blocks differ from the whole tune";
    }
}

TEST(MusicTest, TheRenderStepByStepMakesTheSameSamplesAndPlaysOnlyWhatIsIn) {
    // The browser's render, a block when asked: nothing to play during the levels pass, then the
    // samples grow block by block, and at the end they are the threaded render's to the last one.
    constexpr int kStepRate = 8000;
    std::vector<std::int16_t> pcm(sound::ThemeSamples(kStepRate));
    sound::ThemePcmSteps steps(kStepRate, sound::kThemeMusicRms, pcm);
    ASSERT_FALSE(steps.Step());
    EXPECT_EQ(steps.Written(), 0u) << "samples before the tune's levels are known";
    std::size_t before = 0, growths = 0;
    int count = 0;
    while (!steps.Step()) {
        ASSERT_LT(++count, 100000) << "the render never ends";
        ASSERT_GE(steps.Written(), before);
        if (steps.Written() > before) ++growths;
        before = steps.Written();
    }
    EXPECT_TRUE(steps.Done());
    EXPECT_GT(growths, 10u);
    EXPECT_EQ(steps.Written(), pcm.size());
    EXPECT_TRUE(steps.Step()) << "a finished render stays finished";
    EXPECT_TRUE(pcm == sound::RenderThemePcm(kStepRate)) << "the steps differ from the threaded render";
}

TEST(EffectsTest, EveryEffectIsShortAudibleUnclippedAndEndsInSilence) {
    for (std::size_t i = 0; i < kSoundCueCount; ++i) {
        const auto cue = static_cast<SoundCue>(i);
        SCOPED_TRACE(SoundCueName(cue));
        const std::vector<std::int16_t> e = sound::RenderEffect(cue, 44100);
        ASSERT_FALSE(e.empty());
        EXPECT_LT(e.size(), 44100u) << "under a second";
        int peak = 0;
        for (std::int16_t s : e) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 20000);
        EXPECT_LT(peak, 32000);
        EXPECT_LT(std::abs(static_cast<int>(e.back())), 300) << "no click at the end";
        EXPECT_GT(sound::EffectLevel(cue), 0.0f);
        EXPECT_LE(sound::EffectLevel(cue), 1.0f);
    }
    EXPECT_LT(sound::EffectLevel(SoundCue::Eat), sound::EffectLevel(SoundCue::Kill)) << "the eating is soft";
}

TEST(EffectsTest, ARunOfOrbsClimbsInPitch) {
    // Zero crossings count the pitch.
    auto crossings = [](const std::vector<std::int16_t>& e) {
        int n = 0;
        for (std::size_t i = 1; i < e.size(); ++i) n += (e[i - 1] < 0) != (e[i] < 0);
        return n;
    };
    int last = 0;
    for (int step = 0; step < sound::kEatSteps; ++step) {
        const int n = crossings(sound::RenderEffect(SoundCue::Eat, 44100, step));
        EXPECT_GT(n, last) << "step " << step;
        last = n;
    }
}

} // namespace
