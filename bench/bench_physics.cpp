// The trigger-contact step on arena-like fields, beside a brute-force check of the same field, so
// the ratio of the two is read from one run.
//
//   field:  40 snakes x 150 pieces (6000) and 600 orbs against 120 moving bodies in a disc of radius 350
//   arena:  40 snakes x 1188 pieces (47520) and 600 orbs against the same 120 bodies
// The bodies are, per snake, its head, its food detector and its bot sensor.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "engine/Physics.h"
#include "engine/Random.h"
#include "engine/World.h"

namespace {

using engine::CircleCollider;
using engine::Entity;
using engine::float3;
using engine::Translation;
using engine::World;

// Layers as the game might use them.
constexpr std::uint32_t kPiece = 1, kOrb = 2, kHead = 4, kFoodDetector = 8, kSensor = 16;
constexpr int kSnakes = 40;
constexpr float kArenaRadius = 350;

struct Field {
    World world;
    std::vector<Entity> bodies;
    std::vector<float> headings;
};

Entity AddCollider(World& world, float3 at, CircleCollider c, bool body) {
    const Entity e = world.Create();
    world.Add(e, Translation{at});
    world.Add(e, c);
    if (body) {
        world.Add(e, engine::PhysicsVelocity{});
        world.Add(e, engine::PhysicsMass{});
    }
    return e;
}

// Snakes lie as chains of pieces trailing from their heads, as in play.
void Build(Field& field, int piecesPerSnake) {
    engine::Random random(11);
    World& world = field.world;
    for (int s = 0; s < kSnakes; ++s) {
        const engine::float2 start = random.InsideUnitCircle() * (kArenaRadius - 20);
        const float pieceRadius = random.Range(0.5f, 3.0f);
        float heading = random.Range(0.0f, 2 * engine::kPi);
        float3 at{start.x, 0, start.y};
        field.bodies.push_back(AddCollider(world, at, {pieceRadius, 1, kHead, kPiece | kOrb}, true));
        field.bodies.push_back(AddCollider(world, at, {pieceRadius * 2.5f, 1, kFoodDetector, kOrb}, true));
        field.bodies.push_back(AddCollider(world, at, {random.Range(10.0f, 20.0f), 1, kSensor, kPiece | kOrb}, true));
        field.headings.insert(field.headings.end(), 3, heading);
        for (int p = 0; p < piecesPerSnake; ++p) {
            heading += random.Range(-0.15f, 0.15f);
            at += float3{std::cos(heading), 0, std::sin(heading)} * (pieceRadius * 0.8f);
            if (engine::Length(engine::XZ(at)) > kArenaRadius) heading += engine::kPi;
            AddCollider(world, at, {pieceRadius, 1, kPiece, kHead | kSensor}, false);
        }
    }
    for (int i = 0; i < 600; ++i) {
        const engine::float2 p = random.InsideUnitCircle() * 340;
        AddCollider(world, {p.x, 0, p.y}, {random.Range(0.3f, 1.0f), 1, kOrb, kHead | kFoodDetector | kSensor}, false);
    }
}

// Heads and their detectors advance one frame at the player's pace (30 units a second, 30 frames).
void MoveBodies(Field& field) {
    for (std::size_t i = 0; i < field.bodies.size(); ++i) {
        float3& at = field.world.Get<Translation>(field.bodies[i]).value;
        at += float3{std::cos(field.headings[i]), 0, std::sin(field.headings[i])};
        if (engine::Length(engine::XZ(at)) > kArenaRadius) field.headings[i] += engine::kPi;
    }
}

// Every body against every collider, by the same rules as the step.
class BruteForce {
public:
    std::size_t Step(const World& world) {
        bodies_.clear();
        all_.clear();
        world.Each<const CircleCollider, const Translation, const engine::PhysicsVelocity>(
            [this](Entity e, const CircleCollider& c, const Translation& t, const engine::PhysicsVelocity&) {
                bodies_.push_back({e, t.value.x, t.value.z, c.WorldRadius(), c.belongsTo, c.collidesWith});
            });
        world.Each<const CircleCollider, const Translation>([this](Entity e, const CircleCollider& c, const Translation& t) {
            all_.push_back({e, t.value.x, t.value.z, c.WorldRadius(), c.belongsTo, c.collidesWith});
        });
        std::size_t events = 0;
        for (const Circle& b : bodies_) {
            for (const Circle& o : all_) {
                if (o.e == b.e) continue;
                if ((b.belongsTo & o.collidesWith) == 0 || (o.belongsTo & b.collidesWith) == 0) continue;
                const float dx = b.x - o.x, dz = b.z - o.z, rs = b.r + o.r;
                if (dx * dx + dz * dz >= rs * rs) continue;
                // A pair of two bodies is met from both sides: count it from the lower slot only.
                if (world.Has<engine::PhysicsVelocity>(o.e) && o.e.index < b.e.index) continue;
                ++events;
            }
        }
        return events;
    }

private:
    struct Circle {
        Entity e;
        float x, z, r;
        std::uint32_t belongsTo, collidesWith;
    };
    std::vector<Circle> bodies_, all_;  // reused, like the step's own arrays
};

void Run(benchmark::State& state, int piecesPerSnake, bool useBruteForce) {
    Field field;
    Build(field, piecesPerSnake);
    engine::Physics physics;
    BruteForce bruteForce;
    physics.Step(field.world);
    if (physics.TriggerEvents().size() != bruteForce.Step(field.world)) {
        state.SkipWithError("the step and the brute-force check disagree");
        return;
    }
    std::size_t events = 0;
    for (auto _ : state) {
        MoveBodies(field);
        if (useBruteForce) {
            events += bruteForce.Step(field.world);
        } else {
            physics.Step(field.world);
            events += physics.TriggerEvents().size();
        }
    }
    state.counters["events/frame"] = benchmark::Counter(static_cast<double>(events), benchmark::Counter::kAvgIterations);
    state.counters["colliders"] = static_cast<double>(field.world.View<const CircleCollider>().Count());
}

void BM_TriggerStep_Field(benchmark::State& state) { Run(state, 150, false); }
void BM_BruteForce_Field(benchmark::State& state) { Run(state, 150, true); }
void BM_TriggerStep_Arena47k(benchmark::State& state) { Run(state, 1188, false); }
void BM_BruteForce_Arena47k(benchmark::State& state) { Run(state, 1188, true); }

BENCHMARK(BM_TriggerStep_Field)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BruteForce_Field)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TriggerStep_Arena47k)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BruteForce_Arena47k)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
