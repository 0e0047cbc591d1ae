// The classic arena as the population keeps it, on a real game context: the opening plan has run
// (the giant, the size classes and the small bots, up to MaxPopulation), the top-up replaces the
// dead every half second and the board is ranked every 10 fixed steps. Nothing is held still:
// bots sense, decide, eat, kill and die as in play; the arena is the one behind the main menu
// (no player).
//
//   PopulationFrame   one whole Game::Frame
//   ScoreBoard        one board refresh alone (UpdateScoreBoard)
//   Perception        one perception pass alone for every sensor at once (the sensors' contacts of
//                     the last trigger step); in play each frame has about a sixth of them
//   Decisions         one decision pass alone
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bots/AIDetectSystem.h"
#include "bots/Population.h"
#include "bots/SnakeAICollisionSystem.h"
#include "game/Game.h"
#include "snake/SnakeSpawner.h"

namespace {

// Long enough for the opening plan (about 30 bots half a second apart) and some top-ups.
constexpr double kWarmUpSeconds = 25;

void WarmUp(Game& game) {
    game.logger.enabled = false;
    const int frames = static_cast<int>(kWarmUpSeconds * game.options.framesPerSecond);
    for (int i = 0; i < frames; ++i) game.Frame();
}

void Counters(benchmark::State& state) {
    state.counters["snakes"] = SnakeSpawner::Instance->GetSnakesRealCount();
    state.counters["entities"] = static_cast<double>(Game::current->world.EntityCount());
}

void PopulationFrame(benchmark::State& state) {
    Game game(GameOptions{});
    WarmUp(game);
    for (auto _ : state) game.Frame();
    Counters(state);
}

void ScoreBoard(benchmark::State& state) {
    Game game(GameOptions{});
    WarmUp(game);
    Population& population = *Population::instance;
    for (auto _ : state) {
        population.UpdateScoreBoard();
        benchmark::DoNotOptimize(population.Ranking().data());
    }
    Counters(state);
}

void Perception(benchmark::State& state) {
    Game game(GameOptions{});
    WarmUp(game);
    auto& perception = *game.systems.Get<SnakeAICollisionSystem>();
    for (auto _ : state) perception.Perceive(game.world, ~std::uint64_t{0});
    Counters(state);
}

void Decisions(benchmark::State& state) {
    Game game(GameOptions{});
    WarmUp(game);
    auto& decisions = *game.systems.Get<AIDetectSystem>();
    for (auto _ : state) decisions.OnUpdate(game.world, game.scene.time);
    Counters(state);
}

} // namespace

BENCHMARK(PopulationFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(ScoreBoard)->Unit(benchmark::kMicrosecond);
BENCHMARK(Perception)->Unit(benchmark::kMicrosecond);
BENCHMARK(Decisions)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
