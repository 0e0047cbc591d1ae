#include "engine/Physics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>
#include <utility>
#include <vector>

#include "engine/Random.h"
#include "engine/World.h"

namespace {

using engine::CircleCollider;
using engine::Entity;
using engine::Physics;
using engine::PhysicsMass;
using engine::PhysicsVelocity;
using engine::Translation;
using engine::World;

using Pair = std::pair<std::uint32_t, std::uint32_t>;  // entity slots, smaller first

Pair Normalised(Entity a, Entity b) { return {std::min(a.index, b.index), std::max(a.index, b.index)}; }

std::vector<Pair> EventPairs(const Physics& physics) {
    std::vector<Pair> pairs;
    for (const auto& event : physics.TriggerEvents()) pairs.push_back(Normalised(event.entityA, event.entityB));
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

Entity AddCollider(World& world, float x, float z, CircleCollider collider, bool body) {
    const Entity e = world.Create();
    world.Add(e, Translation{{x, 0, z}});
    world.Add(e, collider);
    if (body) {
        world.Add(e, PhysicsVelocity{});
        world.Add(e, PhysicsMass{});
    }
    return e;
}

// Every pair tested directly, by the rules the step promises.
std::vector<Pair> BruteForcePairs(const World& world) {
    struct Item {
        Entity e;
        float x, z, r;
        CircleCollider c;
        bool body;
    };
    std::vector<Item> items;
    world.Each<const CircleCollider, const Translation>([&](Entity e, const CircleCollider& c, const Translation& t) {
        items.push_back({e, t.value.x, t.value.z, c.radius * c.scale, c, world.Has<PhysicsVelocity>(e)});
    });
    std::vector<Pair> pairs;
    for (std::size_t i = 0; i < items.size(); ++i) {
        for (std::size_t j = i + 1; j < items.size(); ++j) {
            const Item& a = items[i];
            const Item& b = items[j];
            if (!a.body && !b.body) continue;
            if ((a.c.belongsTo & b.c.collidesWith) == 0 || (b.c.belongsTo & a.c.collidesWith) == 0) continue;
            const float dx = a.x - b.x, dz = a.z - b.z, rs = a.r + b.r;
            if (dx * dx + dz * dz < rs * rs) pairs.push_back(Normalised(a.e, b.e));
        }
    }
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

// Random fields of many shapes: sparse and crowded, tiny and huge radii, a few layers, scaled
// colliders, templates and disabled entities that must take no part, and entities without a position.
TEST(Physics, EventsMatchABruteForceCheckOnRandomFields) {
    engine::Random random(2024);
    Physics physics;
    std::size_t totalEvents = 0;
    for (int field = 0; field < 300; ++field) {
        World world;
        const int colliders = random.Range(0, 400);
        const int bodies = random.Range(0, 40);
        const float extent = random.Range(1.0f, 400.0f);
        const float maxRadius = random.Range(0.05f, 25.0f);
        const bool layered = random.Range(0, 2) == 1;
        for (int i = 0; i < colliders + bodies; ++i) {
            CircleCollider c;
            c.radius = random.Range(0.0f, maxRadius);
            if (random.Range(0, 8) == 0) c.scale = random.Range(0.5f, 3.0f);
            if (layered) {
                c.belongsTo = 1u << random.Range(0, 3);
                c.collidesWith = static_cast<std::uint32_t>(random.Range(0, 8));
            }
            const Entity e = AddCollider(world, random.Range(-extent, extent), random.Range(-extent, extent), c,
                                         i >= colliders);
            const int odd = random.Range(0, 40);
            if (odd == 0) world.Add<engine::Prefab>(e);
            if (odd == 1) world.Add<engine::Disabled>(e);
            if (odd == 2) world.Remove<Translation>(e);
        }
        physics.Step(world);
        const std::vector<Pair> found = EventPairs(physics);
        ASSERT_EQ(std::set<Pair>(found.begin(), found.end()).size(), found.size()) << "a pair twice, field " << field;
        ASSERT_EQ(found, BruteForcePairs(world)) << "field " << field;
        totalEvents += found.size();
    }
    EXPECT_GT(totalEvents, 1000u) << "the fields should be crowded enough to test something";
}

TEST(Physics, LayerFiltersMustAcceptEachOther) {
    struct Case {
        std::uint32_t belongsA, meetsA, belongsB, meetsB;
        bool event;
    };
    const Case cases[] = {
        {0b01, 0b10, 0b10, 0b01, true},   // head meets piece, piece meets head
        {0b01, 0b10, 0b10, 0b00, false},  // the piece accepts nothing
        {0b01, 0b00, 0b10, 0b01, false},  // the head accepts nothing
        {0b01, 0b01, 0b10, 0b10, false},  // each accepts only its own layer
        {0b11, 0b100, 0b100, 0b10, true}, // one shared bit on each side is enough
    };
    for (const Case& c : cases) {
        World world;
        AddCollider(world, 0, 0, {1, 1, c.belongsA, c.meetsA}, true);
        AddCollider(world, 0.5f, 0, {1, 1, c.belongsB, c.meetsB}, false);
        Physics physics;
        physics.Step(world);
        EXPECT_EQ(physics.TriggerEvents().size(), c.event ? 1u : 0u)
            << c.belongsA << "/" << c.meetsA << " vs " << c.belongsB << "/" << c.meetsB;
    }
}

TEST(Physics, OnlyPairsWithABodyAreReportedAndEachOnce) {
    World world;
    const Entity staticA = AddCollider(world, 0, 0, {1}, false);
    const Entity staticB = AddCollider(world, 0.5f, 0, {1}, false);
    const Entity bodyA = AddCollider(world, 100, 0, {1}, true);
    const Entity bodyB = AddCollider(world, 101, 0, {1}, true);
    const Entity touching = AddCollider(world, 100.5f, 1, {1}, false);
    AddCollider(world, 100, 2.1f, {0.1f}, false);  // just out of reach of bodyA (1 + 0.1 < 2.1)
    Physics physics;
    physics.Step(world);
    std::vector<Pair> expected = {Normalised(bodyA, bodyB), Normalised(bodyA, touching), Normalised(bodyB, touching)};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(EventPairs(physics), expected) << "the overlapping static pair makes no event";
    for (const auto& event : physics.TriggerEvents()) {
        EXPECT_NE(event.entityA, staticA);
        EXPECT_NE(event.entityB, staticB);
    }

    // An unmoved field gives the same events again, not accumulated ones.
    physics.Step(world);
    EXPECT_EQ(physics.TriggerEvents().size(), 3u);
}

TEST(Physics, ARemovedOrDestroyedBodyIsNoLongerReported) {
    World world;
    const Entity head = AddCollider(world, 0, 0, {1}, true);
    const Entity sensor = AddCollider(world, 0, 0, {5}, true);
    AddCollider(world, 1.5f, 0, {1}, false);
    Physics physics;
    physics.Step(world);
    ASSERT_EQ(physics.TriggerEvents().size(), 3u);

    // As a dead head loses its body: collider, velocity and mass.
    world.Remove<CircleCollider>(head);
    world.Remove<PhysicsVelocity>(head);
    world.Remove<PhysicsMass>(head);
    physics.Step(world);
    EXPECT_EQ(physics.TriggerEvents().size(), 1u);
    for (const auto& event : physics.TriggerEvents()) {
        EXPECT_NE(event.entityA, head);
        EXPECT_NE(event.entityB, head);
    }

    world.Destroy(sensor);
    physics.Step(world);
    EXPECT_TRUE(physics.TriggerEvents().empty());
}

// Bodies so far apart that their spread overflows, or so large that one reaches everything, and
// colliders with no real position: every contact is still found, and nothing out of reach.
TEST(Physics, FarFlungHugeAndNowhereCollidersKeepTheRules) {
    World world;
    const float nowhere = std::numeric_limits<float>::quiet_NaN();
    AddCollider(world, 3e38f, 0, {1}, true);
    AddCollider(world, -3e38f, 0, {1}, true);
    AddCollider(world, 3e38f, 1.5f, {1}, false);    // touches the first
    AddCollider(world, -3e38f, -1.5f, {1}, false);  // touches the second
    AddCollider(world, 0, 0, {1e30f}, true);         // reaches all the plain colliders but the lost ones
    AddCollider(world, nowhere, 0, {1}, false);
    AddCollider(world, 0, std::numeric_limits<float>::infinity(), {1}, false);
    AddCollider(world, 10, 0, {1}, false);
    Physics physics;
    physics.Step(world);
    const std::vector<Pair> found = EventPairs(physics);
    EXPECT_EQ(found, BruteForcePairs(world));
    EXPECT_GE(found.size(), 3u);
}

TEST(Physics, ColliderScaleGrowsTheReach) {
    World world;
    const Entity head = AddCollider(world, 0, 0, {1}, true);
    const Entity piece = AddCollider(world, 3, 0, {1}, false);
    Physics physics;
    physics.Step(world);
    EXPECT_TRUE(physics.TriggerEvents().empty());

    world.Get<CircleCollider>(piece).scale = 2.5f;  // world radius 2.5: 1 + 2.5 > 3
    physics.Step(world);
    ASSERT_EQ(physics.TriggerEvents().size(), 1u);
    EXPECT_EQ(EventPairs(physics).front(), Normalised(head, piece));
}

} // namespace

namespace {

// Fields with a few kinds of layer filters, or with more kinds than the step keeps grids for, and
// passes that each ask for some bodies: each gets exactly the brute-force pairs in which one of its
// bodies takes part, and asking twice gives the same list.
TEST(Physics, APassGetsTheEventsOfTheBodiesItAsksFor) {
    engine::Random random(77);
    Physics physics;
    std::size_t asked = 0;
    for (int field = 0; field < 100; ++field) {
        World world;
        const int colliders = random.Range(0, 300);
        const int bodies = random.Range(1, 30);
        const float extent = random.Range(1.0f, 200.0f);
        // As in the arena: heads, pieces, orbs and two kinds of detector.
        const CircleCollider few[] = {{1, 1, 0b00001, 0b00110}, {1, 1, 0b00010, 0b10001}, {1, 1, 0b00100, 0b11001},
                                      {1, 1, 0b01000, 0b00100}, {1, 1, 0b10000, 0b00110}};
        const bool manyKinds = field % 2 == 1;
        for (int i = 0; i < colliders + bodies; ++i) {
            CircleCollider c = few[random.Range(0, 5)];
            c.radius = random.Range(0.0f, 15.0f);
            if (manyKinds) {
                c.belongsTo = 1u << random.Range(0, 8);
                c.collidesWith = static_cast<std::uint32_t>(random.Range(1, 256));
            }
            AddCollider(world, random.Range(-extent, extent), random.Range(-extent, extent), c, i >= colliders);
        }
        physics.Step(world);
        const std::vector<Pair> all = BruteForcePairs(world);
        ASSERT_EQ(EventPairs(physics), all) << "field " << field;

        // The wanted bodies by slot parity, and none at all; with the other side on any layer, on
        // the pieces' layer, on the orbs' and detectors' layers.
        const auto belongsTo = [&](std::uint32_t slot) { return world.Get<CircleCollider>(Entity{slot, 1}).belongsTo; };
        for (const std::uint32_t parity : {0u, 1u, 2u}) {
            for (const std::uint32_t layers : {~0u, 0b00010u, 0b01100u}) {
                const auto wanted = [&](Entity e) { return parity < 2 && e.index % 2 == parity; };
                std::vector<Pair> expected;
                for (const Pair& p : all) {
                    const bool firstWanted = world.Has<PhysicsVelocity>(Entity{p.first, 1}) && p.first % 2 == parity;
                    const bool secondWanted = world.Has<PhysicsVelocity>(Entity{p.second, 1}) && p.second % 2 == parity;
                    if (parity < 2 && ((firstWanted && (belongsTo(p.second) & layers) != 0) ||
                                       (secondWanted && (belongsTo(p.first) & layers) != 0)))
                        expected.push_back(p);
                }
                std::vector<Pair> found;
                for (const auto& event : physics.TriggerEvents(wanted, layers)) {
                    found.push_back(Normalised(event.entityA, event.entityB));
                    // A body meeting a plain collider is the second of the pair.
                    if (world.Has<PhysicsVelocity>(event.entityA)) {
                        EXPECT_TRUE(world.Has<PhysicsVelocity>(event.entityB));
                    }
                }
                std::sort(found.begin(), found.end());
                ASSERT_EQ(found, expected) << "field " << field << ", parity " << parity << ", layers " << layers;
                const auto again = physics.TriggerEvents(wanted, layers);
                EXPECT_EQ(again.size(), expected.size());
                asked += expected.size();
            }
        }
    }
    EXPECT_GT(asked, 500u) << "the fields should be crowded enough to test something";
}

// Contacts with plain colliders come collider by collider in the order the colliders were made,
// each collider's with its bodies in the order they were made, whichever bodies are asked for and
// in whatever order the passes ask: the passes that keep the last contact of a run, or act on the
// first, rely on it.
TEST(Physics, ContactsComeColliderByColliderInTheOrderTheyWereMade) {
    engine::Random random(31);
    for (int field = 0; field < 20; ++field) {
        World world;
        std::vector<Entity> bodies, colliders;
        // Small bodies and a few wide ones, as heads and bot sensors are.
        for (int i = 0; i < 30; ++i) {
            const float radius = i % 5 == 0 ? 15.0f : 2.0f;
            bodies.push_back(AddCollider(world, random.Range(-60.0f, 60.0f), random.Range(-60.0f, 60.0f),
                                         {radius, 1, 0b01, 0b10}, true));
        }
        for (int i = 0; i < 2000; ++i) {
            colliders.push_back(AddCollider(world, random.Range(-80.0f, 80.0f), random.Range(-80.0f, 80.0f),
                                            {random.Range(0.1f, 3.0f), 1, 0b10, 0b01}, false));
        }
        Physics physics;
        physics.Step(world);
        const auto place = [&](Entity e) { return world.Get<Translation>(e).value; };
        const auto radius = [&](Entity e) { return world.Get<CircleCollider>(e).WorldRadius(); };
        // The wide bodies first, then the small ones, then all of them.
        for (const int pick : {0, 1, 2}) {
            const auto wanted = [&](Entity e) { return pick == 2 || (radius(e) > 10) == (pick == 0); };
            std::vector<std::pair<Entity, Entity>> expected;
            for (const Entity c : colliders) {
                for (const Entity b : bodies) {
                    const float dx = place(c).x - place(b).x, dz = place(c).z - place(b).z, rs = radius(c) + radius(b);
                    if (wanted(b) && dx * dx + dz * dz < rs * rs) expected.emplace_back(c, b);
                }
            }
            std::vector<std::pair<Entity, Entity>> found;
            for (const auto& event : physics.TriggerEvents(wanted, 0b10)) found.emplace_back(event.entityA, event.entityB);
            ASSERT_EQ(found, expected) << "field " << field << ", pick " << pick;
            ASSERT_FALSE(expected.empty()) << "field " << field << ", pick " << pick;
        }
    }
}

// The events are those of the step, even when they are first asked for after the field changed.
TEST(Physics, EventsAreOfTheStepEvenWhenAskedForLater) {
    World world;
    const Entity head = AddCollider(world, 0, 0, {1}, true);
    const Entity near = AddCollider(world, 1.5f, 0, {1}, false);
    const Entity gone = AddCollider(world, -1.5f, 0, {1}, false);
    const Entity far = AddCollider(world, 10, 0, {1}, false);
    Physics physics;
    physics.Step(world);

    world.Get<Translation>(near).value = {50, 0, 0};
    world.Get<Translation>(far).value = {0.5f, 0, 0};
    world.Destroy(gone);
    std::vector<Pair> expected = {Normalised(head, near), Normalised(head, gone)};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(EventPairs(physics), expected);

    physics.Step(world);
    EXPECT_EQ(EventPairs(physics), (std::vector<Pair>{Normalised(head, far)}));
}

} // namespace

namespace {

// A pass that takes its contacts as they are found gets the very events, in the very order, that
// the kept list holds, however many batches they fill.
TEST(Physics, ContactsHandedOverInBatchesAreTheListedOnes) {
    World world;
    engine::Random random(5);
    for (int i = 0; i < 60; ++i) AddCollider(world, random.Range(-20.0f, 20.0f), random.Range(-20.0f, 20.0f), {12}, true);
    for (int i = 0; i < 3000; ++i) AddCollider(world, random.Range(-40.0f, 40.0f), random.Range(-40.0f, 40.0f), {1}, false);
    Physics physics;
    physics.Step(world);
    const auto wanted = [](Entity e) { return e.index % 3 != 0; };
    std::vector<std::pair<Entity, Entity>> handed;
    int batches = 0;
    physics.ForEachTriggerEvent(wanted, ~0u, [&](std::span<const engine::TriggerEvent> batch) {
        ++batches;
        for (const auto& event : batch) handed.emplace_back(event.entityA, event.entityB);
    });
    std::vector<std::pair<Entity, Entity>> listed;
    for (const auto& event : physics.TriggerEvents(wanted)) listed.emplace_back(event.entityA, event.entityB);
    EXPECT_EQ(handed, listed);
    EXPECT_GT(listed.size(), 5000u) << "the field should fill several batches";
    EXPECT_GT(batches, 2);
}

} // namespace
