// What the sound costs: rendering the music (once, on a worker thread, when a window opens: its
// loudness first, then its samples), the effects (once, on the game's thread, when the device
// opens), and what a frame pays for sound: the settings check and a played effect. Run with `--wav FILE` to write the music out instead.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

#include "game/Game.h"
#include "sound/AudioScript.h"
#include "sound/Effects.h"
#include "sound/Theme.h"
#include "sound/Wav.h"

namespace {

void BM_RenderMusic(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(sound::RenderThemePcm(44100));
    state.counters["music_seconds"] = sound::ThemeSeconds();
}
BENCHMARK(BM_RenderMusic)->Unit(benchmark::kMillisecond)->Iterations(3);

// The first of the render's two passes, the tune's loudness: the wait before the music starts.
void BM_MusicLevels(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(sound::ThemeLevels(44100, sound::kThemeMusicRms));
}
BENCHMARK(BM_MusicLevels)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RenderEffects(benchmark::State& state) {
    for (auto _ : state) {
        for (std::size_t i = 0; i < kSoundCueCount; ++i) benchmark::DoNotOptimize(sound::RenderEffect(static_cast<SoundCue>(i), 44100));
        for (int step = 0; step < sound::kEatSteps; ++step) benchmark::DoNotOptimize(sound::RenderEffect(SoundCue::Eat, 44100, step));
    }
}
BENCHMARK(BM_RenderEffects)->Unit(benchmark::kMillisecond);

// The sound's share of a frame without a device: the settings check and an effect asked for.
void BM_FrameSoundWork(benchmark::State& state) {
    Game game{GameOptions{}};
    game.Frame();
    AudioScript& audio = *AudioScript::instance;
    for (auto _ : state) {
        audio.Update();
        audio.Play(SoundCue::Kill);
    }
}
BENCHMARK(BM_FrameSoundWork);

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--wav") == 0) {
        const auto pcm = sound::RenderThemePcm(44100);
        if (!sound::WriteWav(argv[2], pcm, 2, 44100)) {
            std::fprintf(stderr, "%s: cannot be written\n", argv[2]);
            return 1;
        }
        std::printf("wrote %s (%.1f s)\n", argv[2], sound::ThemeSeconds());
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
