// What saving preferences costs a frame, on a real game context with a data folder in the
// system's temporary folder:
//
//   FrameWithoutSave  Game::Frame at the home screen
//   FrameWithSave     the same frame after a record-breaking moment's writes: five keys set and
//                     three Save() calls, as the match controller and the records do
//   StoreEndFrame     the store's own frame end alone, with and without a save asked for (arg 1/0)
//   StoreFlush        one change written and waited for: the writer thread's commit, which the
//                     game's thread never waits for during play (only when quitting)
//
// Compare the medians of one run: the machine is shared.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/PlayerPrefs.h"
#include "game/Game.h"
#include "core/PrefKeys.h"

namespace {

struct BenchFolder {
    BenchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "quillorn-bench-prefs-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) path = pattern;
    }
    ~BenchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    std::filesystem::path path;
};

// The writes of a frame in which the player beats a record.
void RecordBreakingWrites(engine::PlayerPrefs& prefs, int i) {
    prefs.Set(kBestScore, 1000 + i);
    prefs.Save();
    prefs.Set(kBestKils, i);
    prefs.Set(kKillCounter, i);
    prefs.Save();
    prefs.Set(kLastScore, 1000 + i);
    prefs.Set(kLastKills, i);
    prefs.Save();
}

void Frames(benchmark::State& state, bool save) {
    const BenchFolder folder;
    Game game(GameOptions{.seed = 7, .dataDir = folder.path});
    game.logger.enabled = false;
    for (int i = 0; i < 30; ++i) game.Frame();
    int i = 0;
    for (auto _ : state) {
        if (save) RecordBreakingWrites(game.prefs, ++i);
        game.Frame();
    }
    if (!game.prefs.Flush()) state.SkipWithError("the saves did not reach the file");
}

void BM_FrameWithoutSave(benchmark::State& state) { Frames(state, false); }
void BM_FrameWithSave(benchmark::State& state) { Frames(state, true); }

void BM_StoreEndFrame(benchmark::State& state) {
    const BenchFolder folder;
    engine::PlayerPrefs prefs(folder.path);
    const bool save = state.range(0) != 0;
    int i = 0;
    for (auto _ : state) {
        // Writes in both cases, so that only the save differs.
        prefs.Set(kKillCounter, ++i);
        if (save) prefs.Save();
        prefs.EndFrame();
    }
    if (!prefs.Flush()) state.SkipWithError("the saves did not reach the file");
}

void BM_StoreFlush(benchmark::State& state) {
    const BenchFolder folder;
    engine::PlayerPrefs prefs(folder.path);
    int i = 0;
    for (auto _ : state) {
        prefs.Set(kKillCounter, ++i);
        if (!prefs.Flush()) state.SkipWithError("a commit failed");
    }
}

BENCHMARK(BM_FrameWithoutSave)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_FrameWithSave)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_StoreEndFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);
BENCHMARK(BM_StoreFlush)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
