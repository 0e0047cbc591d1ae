// One frame of the arena on a real game context, with snakes built by the spawner:
//
//   classic:    20 snakes of 150 to 35000 points spread over the arena, 600 orbs
//   stress:     all 40 snake slots at 100000 points (1188 pieces each, 47520 in all), 1500 orbs
//   size N:     N snakes of 100000 points and 1500 * N / 40 orbs laid out over a disc whose area
//               grows with N, its edge where heads turn back (the stress arena's crowding at
//               N = 40): 5 and 40, eight times the pieces, to see how the frame grows with them
//   population: the full classic arena as the population keeps it (bots_on): the opening plan has
//               run, bots roam, eat, kill and die, the top-up replaces them and the board is
//               ranked every 10 fixed steps
//
// Three figures per held arena, from the same world in the same run:
//   ArenaSystems  the entity systems and the trigger step (Systems::Update)
//   ArenaFrame    the whole Game::Frame (fixed steps, behaviours, routines, systems)
//   TriggerStep   the trigger step alone with every contact listed, for scale: the machine is
//                 shared, so compare figures of one run
// Counters: the median, 90th-percentile and slowest frame of the run (each bot perceives on one
// frame in six, on its own phase, so the frames differ), and the allocations per frame.
//
// Every timed frame is an ordinary frame of play: bots sense, pick targets and steer, bodies
// follow, orbs are caught, pulled, eaten and replaced. In the held arenas the population is
// switched off, so the arena holds just these snakes; they are kept immune (they overlap all the
// time) and their points are put back after each frame, so that nobody grows out of the arena's
// size however many frames are timed. The population arena is held in nothing; its allocations
// are counted only in the frames without structural change (steady_frames of them), where there
// must be none. Allocations are counted by the tests' allocation counter.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "bots/Population.h"
#include "engine/Physics.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "food/FoodSpawner.h"
#include "game/Game.h"
#include "snake/Components.h"
#include "snake/SnakeHeadMoveSystems.h"
#include "snake/SnakeSpawner.h"

namespace {

using engine::Entity;
using engine::float3;

enum class Kind { Classic, Stress, Size };

constexpr float kSpawnRadius = 300;  // heads start inside this disc
constexpr float kBodyRadius = 330;   // bodies are laid out inside this disc
constexpr int kWarmUpFrames = 30;

// A game with a populated arena whose snakes stay alive and keep their size.
class Arena {
public:
    // `size`: the snakes of a Size arena.
    explicit Arena(Kind kind, int size = SnakeSpawner::kSnakeSlots)
        : game_(GameOptions{.seed = 7}), spawner_(*SnakeSpawner::Instance) {
        game_.logger.enabled = false;
        if (auto* population = game_.scene.Find<Population>()) population->SetActive(false);
        const bool giants = kind != Kind::Classic;
        const int count = kind == Kind::Stress ? SnakeSpawner::kSnakeSlots : kind == Kind::Size ? size : 20;
        // A Size arena is the stress arena's crowding over a disc of its own.
        const float spread = kind == Kind::Size ? std::sqrt(static_cast<float>(count) / SnakeSpawner::kSnakeSlots) : 1.0f;
        spawnRadius_ = kSpawnRadius * spread;
        bodyRadius_ = kBodyRadius * spread;
        FoodSpawner::Instance->foodQuantity = kind == Kind::Size ? 1500 * count / SnakeSpawner::kSnakeSlots : giants ? 1500 : 600;
        game_.Frame();  // the first fixed step lays the field

        for (int i = 0; i < count; ++i) {
            // Classic sizes spread evenly on a log scale from 150 to 35000 points.
            const int points = giants
                                   ? 100000
                                   : static_cast<int>(150 * std::pow(35000.0 / 150.0, i / (count - 1.0)));
            const engine::float2 at = random_.InsideUnitCircle() * spawnRadius_;
            const auto& templates = spawner_.stockColorTemplates;
            auto snake = spawner_.CreateNewSnake(points, "bot " + std::to_string(i), {at.x, 0, at.y},
                                                 templates[static_cast<std::size_t>(i) % templates.size()],
                                                 std::nullopt, false, "", false);
            if (!snake) {
                ok_ = false;
                return;
            }
            // Immune for good: the snakes cross each other all the time.
            spawner_.StopCoroutine(ImmuneRoutineName(snake->snakeId));
            LayOutBody(*snake);
            snakes_.push_back({snake, points});
        }
        for (int i = 0; i < kWarmUpFrames; ++i) Frame();
    }

    [[nodiscard]] bool Ok() const { return ok_; }
    [[nodiscard]] Game& GetGame() { return game_; }

    // One frame of the systems alone, or of the whole game; then the points are put back (no
    // growth) and immunity is kept.
    void SystemsFrame() {
        game_.systems.Update(game_.world, game_.scene.time);
        KeepSteady();
    }
    void Frame() {
        game_.Frame();
        KeepSteady();
    }

    [[nodiscard]] std::size_t Pieces() { return game_.world.View<const PieceData>().Count(); }
    [[nodiscard]] std::size_t Orbs() { return game_.world.View<const FoodData>().Count(); }
    [[nodiscard]] std::size_t Colliders() { return game_.world.View<const engine::CircleCollider>().Count(); }

private:
    struct Snake {
        std::shared_ptr<ECSSnake> snake;
        int points = 0;
    };

    void KeepSteady() {
        engine::World& world = game_.world;
        for (const Snake& s : snakes_) {
            const Entity head = s.snake->snakeHead;
            world.Get<SnakePointsData>(head).points = s.points;
            world.Get<SnakeHeadData>(head).isImmune = true;
            // A smaller arena has its edge nearer: a head beyond it turns back to the centre, as
            // the bots do at the arena's own edge.
            if (bodyRadius_ < kBodyRadius && engine::Length(world.Get<engine::Translation>(head).value) > bodyRadius_) {
                if (auto* target = world.TryGet<SnakeHeadTargetData>(head)) *target = {target->ai, {}, {}, false, false};
            }
        }
    }

    // Lays the trail out as a wandering line behind the head, spaced as a body running at its
    // speed settles, and turns the head away from it: the body looks as if it had been crawling
    // for a long time, instead of unrolling from the spawn point.
    void LayOutBody(const ECSSnake& snake) {
        engine::World& world = game_.world;
        const Entity head = snake.snakeHead;
        const SnakeHeadData& data = world.Get<SnakeHeadData>(head);
        const float step = data.speed * static_cast<float>(data.speedMultiplier) * steering::kBotStep;
        SnakeTrail& trail = world.GetBuffer<SnakePartBuffer>(head);
        float heading = random_.Range(0.0f, 2 * engine::kPi);
        for (std::size_t i = 1; i < trail.size(); ++i) {
            const float gap = step / (i == 1 ? 2 * data.headDiff : data.headDiff);
            heading += random_.Range(-0.12f, 0.12f);
            float3 next = trail[i - 1].savedPosition + float3{std::cos(heading), 0, std::sin(heading)} * gap;
            if (engine::Length(next) > bodyRadius_) {
                // Turn back into the arena.
                heading = std::atan2(-next.z, -next.x) + random_.Range(-0.8f, 0.8f);
                next = trail[i - 1].savedPosition + float3{std::cos(heading), 0, std::sin(heading)} * gap;
            }
            trail[i].savedPosition = next;
        }
        if (trail.size() > 1) {
            const float3 forward = trail[0].savedPosition - trail[1].savedPosition;
            world.Get<engine::Rotation>(head).value = engine::quaternion::LookRotation(forward);
        }
        for (const Entity e : world.Group(SnakeGroupData{snake.snakeId})) {
            if (const auto* piece = world.TryGet<PieceData>(e))
                world.Get<engine::Translation>(e).value = trail[static_cast<std::size_t>(piece->pieceIndex)].savedPosition;
        }
    }

    Game game_;
    SnakeSpawner& spawner_;
    engine::Random random_{99};
    std::vector<Snake> snakes_;
    float spawnRadius_ = kSpawnRadius, bodyRadius_ = kBodyRadius;
    bool ok_ = true;
};

// The frame at the q-th quantile (0..1) of `times`, which it reorders.
double Quantile(std::vector<double>& times, double q) {
    const auto k = static_cast<std::ptrdiff_t>(q * static_cast<double>(times.size() - 1) + 0.5);
    std::nth_element(times.begin(), times.begin() + k, times.end());
    return times[static_cast<std::size_t>(k)];
}

void FrameCounters(benchmark::State& state, std::vector<double>& frameTimes) {
    if (frameTimes.empty()) return;
    state.counters["median_frame_us"] = Quantile(frameTimes, 0.5);
    state.counters["p90_frame_us"] = Quantile(frameTimes, 0.9);
    state.counters["max_frame_us"] = *std::max_element(frameTimes.begin(), frameTimes.end());
}

enum class Measure { Systems, Frame, TriggerStep };

void Run(benchmark::State& state, Kind kind, Measure measure, int size = SnakeSpawner::kSnakeSlots) {
    Arena arena(kind, size);
    if (!arena.Ok()) {
        state.SkipWithError("a snake could not be created");
        return;
    }
    engine::Physics& physics = *arena.GetGame().physics;
    // Each frame's time as well, for the median and the worst frames: each bot perceives on one
    // frame in six.
    std::vector<double> frameTimes;
    frameTimes.reserve(static_cast<std::size_t>(state.max_iterations));
    const test::AllocationScope allocations;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        switch (measure) {
        case Measure::Systems: arena.SystemsFrame(); break;
        case Measure::Frame: arena.Frame(); break;
        case Measure::TriggerStep:
            physics.Step(arena.GetGame().world);
            benchmark::DoNotOptimize(physics.TriggerEvents().size());
            break;
        }
        frameTimes.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    const auto made = static_cast<double>(allocations.Count());
    FrameCounters(state, frameTimes);
    state.counters["allocs/frame"] = benchmark::Counter(made, benchmark::Counter::kAvgIterations);
    // All the contacts of the last step, which a frame lists only for the passes that ask.
    state.counters["contacts"] = static_cast<double>(physics.TriggerEvents().size());
    state.counters["pieces"] = static_cast<double>(arena.Pieces());
    state.counters["orbs"] = static_cast<double>(arena.Orbs());
    state.counters["colliders"] = static_cast<double>(arena.Colliders());
}

// The full classic arena after the opening plan, bots on (see the top).
void BM_ArenaFrame_Population(benchmark::State& state) {
    Game game(GameOptions{.seed = 3});
    game.logger.enabled = false;
    // The opening plan brings in some 30 bots half a second apart; then the arena is full.
    for (int i = 0; i < 25 * game.options.framesPerSecond; ++i) game.Frame();
    std::vector<double> frameTimes;
    frameTimes.reserve(static_cast<std::size_t>(state.max_iterations));
    std::size_t steadyFrames = 0, steadyAllocations = 0;
    for (auto _ : state) {
        const std::uint64_t changes = game.world.StructuralChanges();
        const test::AllocationScope allocations;
        const auto start = std::chrono::steady_clock::now();
        game.Frame();
        frameTimes.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        const std::size_t made = allocations.Count();
        if (game.world.StructuralChanges() == changes) {
            ++steadyFrames;
            steadyAllocations += made;
        }
    }
    FrameCounters(state, frameTimes);
    state.counters["steady_frames"] = static_cast<double>(steadyFrames);
    state.counters["allocs/steady_frame"] =
        steadyFrames > 0 ? static_cast<double>(steadyAllocations) / static_cast<double>(steadyFrames) : 0;
    state.counters["snakes"] = SnakeSpawner::Instance->GetSnakesRealCount();
    state.counters["pieces"] = static_cast<double>(game.world.View<const PieceData>().Count());
}

// Two sizes, eight times the pieces apart, at the same crowding.
void BM_ArenaFrame_Size(benchmark::State& state) { Run(state, Kind::Size, Measure::Frame, static_cast<int>(state.range(0))); }

void BM_ArenaSystems_Classic(benchmark::State& state) { Run(state, Kind::Classic, Measure::Systems); }
void BM_ArenaFrame_Classic(benchmark::State& state) { Run(state, Kind::Classic, Measure::Frame); }
void BM_TriggerStep_Classic(benchmark::State& state) { Run(state, Kind::Classic, Measure::TriggerStep); }
void BM_ArenaSystems_Stress(benchmark::State& state) { Run(state, Kind::Stress, Measure::Systems); }
void BM_ArenaFrame_Stress(benchmark::State& state) { Run(state, Kind::Stress, Measure::Frame); }
void BM_TriggerStep_Stress(benchmark::State& state) { Run(state, Kind::Stress, Measure::TriggerStep); }

// A fixed number of frames per run keeps each run to the same stretch of play; five runs give a
// median that a busy machine disturbs less.
constexpr int kClassicFrames = 600;
constexpr int kStressFrames = 300;
constexpr int kRuns = 5;

BENCHMARK(BM_ArenaSystems_Classic)->Unit(benchmark::kMicrosecond)->Iterations(kClassicFrames)->Repetitions(kRuns)->ReportAggregatesOnly(true);
BENCHMARK(BM_ArenaFrame_Classic)->Unit(benchmark::kMicrosecond)->Iterations(kClassicFrames)->Repetitions(kRuns)->ReportAggregatesOnly(true);
BENCHMARK(BM_TriggerStep_Classic)->Unit(benchmark::kMicrosecond)->Iterations(kClassicFrames)->Repetitions(kRuns)->ReportAggregatesOnly(true);
BENCHMARK(BM_ArenaSystems_Stress)->Unit(benchmark::kMicrosecond)->Iterations(kStressFrames)->Repetitions(kRuns)->ReportAggregatesOnly(true);
BENCHMARK(BM_ArenaFrame_Stress)->Unit(benchmark::kMicrosecond)->Iterations(kStressFrames)->Repetitions(kRuns)->ReportAggregatesOnly(true);
BENCHMARK(BM_TriggerStep_Stress)->Unit(benchmark::kMicrosecond)->Iterations(kStressFrames)->Repetitions(kRuns)->ReportAggregatesOnly(true);
BENCHMARK(BM_ArenaFrame_Size)->Arg(5)->Arg(40)->Unit(benchmark::kMicrosecond)->Iterations(kStressFrames)->Repetitions(kRuns)->ReportAggregatesOnly(true);
BENCHMARK(BM_ArenaFrame_Population)->Unit(benchmark::kMicrosecond)->Iterations(kClassicFrames)->Repetitions(kRuns)->ReportAggregatesOnly(true);

} // namespace

BENCHMARK_MAIN();
