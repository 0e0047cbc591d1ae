// One frame of the arena on a real game context, with snakes built by the spawner:
//
//   classic: 20 snakes of 150 to 35000 points spread over the arena, 600 orbs
//   stress:  all 40 snake slots at 100000 points (1188 pieces each, 47520 in all), 1500 orbs
//
// Three figures per arena, from the same world in the same run:
//   ArenaSystems  the entity systems and the trigger step (Systems::Update)
//   ArenaFrame    the whole Game::Frame (fixed steps, behaviours, routines, systems)
//   TriggerStep   the trigger step alone with every contact listed, for scale: the machine is
//                 shared, so compare figures of one run
//
// Every timed frame is an ordinary frame of play: bots sense, pick targets and steer, bodies
// follow, orbs are caught, pulled, eaten and replaced. The population is switched off, so the
// arena holds just these snakes; they are kept immune (they overlap all the time) and their points
// are put back after each frame, so that nobody grows out of the arena's size however many frames
// are timed. Allocations are counted by the tests' allocation counter.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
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

enum class Kind { Classic, Stress };

constexpr float kSpawnRadius = 300;  // heads start inside this disc
constexpr float kBodyRadius = 330;   // bodies are laid out inside this disc
constexpr int kWarmUpFrames = 30;

// A game with a populated arena whose snakes stay alive and keep their size.
class Arena {
public:
    explicit Arena(Kind kind) : game_(GameOptions{.seed = 7}), spawner_(*SnakeSpawner::Instance) {
        game_.logger.enabled = false;
        if (auto* population = game_.scene.Find<Population>()) population->SetActive(false);
        FoodSpawner::Instance->foodQuantity = kind == Kind::Stress ? 1500 : 600;
        game_.Frame();  // the first fixed step lays the field

        const int count = kind == Kind::Stress ? SnakeSpawner::kSnakeSlots : 20;
        for (int i = 0; i < count; ++i) {
            // Classic sizes spread evenly on a log scale from 150 to 35000 points.
            const int points = kind == Kind::Stress
                                   ? 100000
                                   : static_cast<int>(150 * std::pow(35000.0 / 150.0, i / (count - 1.0)));
            const engine::float2 at = random_.InsideUnitCircle() * kSpawnRadius;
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
            if (engine::Length(next) > kBodyRadius) {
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
    bool ok_ = true;
};

enum class Measure { Systems, Frame, TriggerStep };

void Run(benchmark::State& state, Kind kind, Measure measure) {
    Arena arena(kind);
    if (!arena.Ok()) {
        state.SkipWithError("a snake could not be created");
        return;
    }
    engine::Physics& physics = *arena.GetGame().physics;
    // Each frame's time as well, for the median frame: a bot's perception runs on one frame in
    // six and costs more than the rest of that frame.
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
    std::nth_element(frameTimes.begin(), frameTimes.begin() + static_cast<std::ptrdiff_t>(frameTimes.size() / 2),
                     frameTimes.end());
    state.counters["median_frame_us"] = frameTimes[frameTimes.size() / 2];
    state.counters["allocs/frame"] = benchmark::Counter(made, benchmark::Counter::kAvgIterations);
    // All the contacts of the last step, which a frame lists only for the passes that ask.
    state.counters["contacts"] = static_cast<double>(physics.TriggerEvents().size());
    state.counters["pieces"] = static_cast<double>(arena.Pieces());
    state.counters["orbs"] = static_cast<double>(arena.Orbs());
    state.counters["colliders"] = static_cast<double>(arena.Colliders());
}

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

} // namespace

BENCHMARK_MAIN();
