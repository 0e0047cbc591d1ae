/*
 * Exercises the entity store together with the command buffer and system scheduler built on it.
 * Tests of World change entities directly and then read them back through handles, views and
 * shared-value groups. The CommandBuffer test records changes during iteration and plays them back
 * afterwards, and the Systems tests sort named systems and run them against a World, where
 * recorded commands take effect between one system and the next. Small local component types stand
 * for plain values, tags, shared values, entity links and buffer elements, and one template
 * hierarchy serves the tests of copying, destroying and deferred instantiation.
 */
#include "engine/World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "AllocationCounter.h"
#include "engine/CommandBuffer.h"
#include "engine/Physics.h"
#include "engine/Random.h"
#include "engine/Systems.h"

namespace {

using engine::Buffer;
using engine::Child;
using engine::CommandBuffer;
using engine::Entity;
using engine::float3;
using engine::Parent;
using engine::Translation;
using engine::World;

struct Health {
    int value = 0;
};
struct Speed {
    float value = 0;
};
struct PlayerTag {};
// A shared value: besides being read per entity, it can be given to World::Group to find the
// entities that hold an equal one.
struct Team {
    int group = 0;
    static constexpr bool kShared = true;
    bool operator==(const Team&) const = default;
};
struct GlowLink {
    Entity glow;
};
// Passes the handle to remap by reference, so that it is rewritten in place. Copying a template
// uses this to turn links to template entities into links to their copies.
void RemapEntities(GlowLink& c, const engine::EntityRemap& remap) { remap(c.glow); }
struct Follow {
    Entity target;
};
// The same hook also serves command playback, where a Follow recorded with a placeholder must end
// up with the real entity.
void RemapEntities(Follow& c, const engine::EntityRemap& remap) { remap(c.target); }
struct TrailPoint {
    float3 savedPosition;
};

// Returns an ordered set, so that comparisons do not depend on the order in which a group lists
// its entities. Versions are dropped, which is enough when the entities compared are alive.
std::set<std::uint32_t> Indices(std::span<const Entity> entities) {
    std::set<std::uint32_t> out;
    for (const Entity e : entities) out.insert(e.index);
    return out;
}

TEST(World, StaleHandleIsDetectedAfterItsSlotIsReused) {
    World world;
    const Entity first = world.Create();
    world.Add(first, Health{5});
    ASSERT_TRUE(world.Destroy(first));

    const Entity reused = world.Create();
    // This is an assertion because the checks below prove nothing unless both handles name the
    // same slot and differ only in version.
    ASSERT_EQ(reused.index, first.index) << "the freed slot is reused";
    EXPECT_NE(reused.version, first.version);
    world.Add(reused, Health{7});

    EXPECT_FALSE(world.IsAlive(first));
    EXPECT_FALSE(world.Has<Health>(first));
    EXPECT_EQ(world.TryGet<Health>(first), nullptr);
    EXPECT_FALSE(world.Destroy(first)) << "destroying a stale handle does nothing";
    // Removal through the old handle must not reach the new owner of the slot, whose Health{7} is
    // read back below.
    EXPECT_FALSE(world.Remove<Health>(first));
    EXPECT_TRUE(world.IsAlive(reused));
    EXPECT_EQ(world.Get<Health>(reused).value, 7);
    EXPECT_FALSE(world.IsAlive(Entity::Null()));
    EXPECT_EQ(world.EntityCount(), 1u);
}

// Random adds, removes and destroys checked against a plain map, including the per-group lookup of
// a shared value: swap-removal in the dense arrays must never mix up whose value is whose.
TEST(World, ComponentsAndGroupsMatchAModelUnderRandomChanges) {
    World world;
    engine::Random random(7);
    std::vector<Entity> live;
    // The version can be left out of the key because destroying an entity erases its slot from all
    // three maps before the slot can be handed out again.
    std::map<std::uint32_t, int> health;  // by slot
    std::map<std::uint32_t, int> team;
    std::map<std::uint32_t, std::size_t> trailLength;
    for (int step = 0; step < 4000; ++step) {
        // Draws 0 to 9: three of the ten values create an entity and only 9 destroys one, so the
        // population tends to grow over the 4000 steps.
        const int op = random.Range(0, 10);
        // With nothing alive there is no entity to pick, so any draw creates one.
        if (op < 3 || live.empty()) {
            live.push_back(world.Create());
            continue;
        }
        const std::size_t pick = static_cast<std::size_t>(random.Range(0, static_cast<int>(live.size())));
        const Entity e = live[pick];
        switch (op) {
        case 3:
            world.Add(e, Health{step});
            health[e.index] = step;
            break;
        case 4:
            world.Remove<Health>(e);
            health.erase(e.index);
            break;
        case 5:
        case 6: {
            const int g = random.Range(0, 5);
            // The entity may already have a Team. Adding then replaces the value, and the entity
            // must leave its old group as it joins the new one.
            world.Add(e, Team{g});
            team[e.index] = g;
            break;
        }
        case 7:
            world.Remove<Team>(e);
            team.erase(e.index);
            break;
        case 8:
            // The length runs from 0 to 6. Resizing sets it outright, so the model needs only the
            // latest length even when the entity already had a buffer.
            world.AddBuffer<TrailPoint>(e).resize(static_cast<std::size_t>(step % 7));
            trailLength[e.index] = static_cast<std::size_t>(step % 7);
            break;
        default:
            world.Destroy(e);
            // Without these erasures an entity created later in the same slot would seem to own
            // the old values in the model.
            health.erase(e.index);
            team.erase(e.index);
            trailLength.erase(e.index);
            live.erase(live.begin() + static_cast<std::ptrdiff_t>(pick));
            break;
        }
    }

    for (const Entity e : live) {
        ASSERT_EQ(world.Has<Health>(e), health.count(e.index) == 1);
        // Looked up with count first, because operator[] on the map would insert a missing entry
        // and change the model.
        if (health.count(e.index) != 0) {
            EXPECT_EQ(world.Get<Health>(e).value, health[e.index]);
        }
        ASSERT_EQ(world.Has<Team>(e), team.count(e.index) == 1);
        if (team.count(e.index) != 0) {
            EXPECT_EQ(world.Get<Team>(e).group, team[e.index]);
        }
        if (trailLength.count(e.index) != 0) {
            EXPECT_EQ(world.GetBuffer<TrailPoint>(e).size(), trailLength[e.index]);
        }
    }
    for (int g = 0; g < 5; ++g) {
        std::set<std::uint32_t> expected;
        for (const auto& [index, value] : team) {
            if (value == g) expected.insert(index);
        }
        // The expected set comes from the model alone, so an entity left in an old group or
        // missing from its new one shows up here.
        EXPECT_EQ(Indices(world.Group(Team{g})), expected) << "group " << g;
    }
    EXPECT_TRUE(world.Group(Team{99}).empty());
    EXPECT_EQ(world.EntityCount(), live.size());
}

TEST(World, ViewVisitsOnlyEntitiesWithEveryComponentAndSkipsTemplates) {
    World world;
    const Entity both = world.Create();
    world.Add(both, Health{1});
    world.Add(both, Speed{2});
    const Entity healthOnly = world.Create();
    world.Add(healthOnly, Health{3});
    const Entity speedOnly = world.Create();
    world.Add(speedOnly, Speed{4});
    const Entity tagged = world.Create();
    world.Add(tagged, Health{5});
    world.Add(tagged, Speed{6});
    world.Add<PlayerTag>(tagged);
    // Prefab and disabled both have the two requested components, so only their marker components
    // can keep them out of the view.
    const Entity prefab = world.Create();
    world.Add(prefab, Health{7});
    world.Add(prefab, Speed{8});
    world.Add<engine::Prefab>(prefab);
    const Entity disabled = world.Create();
    world.Add(disabled, Health{9});
    world.Add(disabled, Speed{10});
    world.Add<engine::Disabled>(disabled);

    std::vector<std::uint32_t> seen;
    world.Each<Health, const Speed>([&](Entity e, Health& h, const Speed& s) {
        seen.push_back(e.index);
        h.value += static_cast<int>(s.value);
    });
    // Sorted because the test makes no demand on the order in which a view visits entities.
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<std::uint32_t>{both.index, tagged.index}));
    EXPECT_EQ(world.Get<Health>(both).value, 3) << "writes through the view land in the component";
    EXPECT_EQ(world.Get<Health>(healthOnly).value, 3);

    // Of the two visible matches only "both" lacks the tag; prefab and disabled stay out as
    // before.
    const std::size_t untagged = world.View<const Health, const Speed>().Without<PlayerTag>().Count();
    EXPECT_EQ(untagged, 1u);
    EXPECT_EQ(world.View<const PlayerTag>().First(), tagged);
    const Entity none = world.View<const PlayerTag, const engine::Parent>().First();
    EXPECT_TRUE(none.IsNull()) << "a component no entity ever had matches nothing";

    // Enabling the entity again brings it back into views.
    world.Remove<engine::Disabled>(disabled);
    const World& readOnly = world;
    int sum = 0;
    // A const World can be iterated with const components, and the callback may leave out the
    // Entity parameter.
    readOnly.Each<const Health>([&sum](const Health& h) { sum += h.value; });
    // The terms are both (1 + 2), healthOnly, tagged (5 + 6) and disabled, which still has 9
    // because the first pass skipped it.
    EXPECT_EQ(sum, 3 + 3 + 11 + 9) << "prefab still skipped, disabled no longer";
}

// A template like a snake head: glow and ball visuals drawn relative to it, a detector linked to it
// but placed in world space, and a handle to an entity outside the template.
struct HeadTemplate {
    Entity head, glow, ball, detector, outside;
};

// Builds five entities, of which four form the template; outside is merely referred to. The order
// of the child calls matters, because the copy test finds glow, ball and detector at positions 0,
// 1 and 2 of the Child buffer. AttachChild also gives the child a Parent, whereas LinkChild only
// lists it.
HeadTemplate MakeHeadTemplate(World& world) {
    HeadTemplate t;
    t.outside = world.Create();
    t.head = world.Create();
    t.glow = world.Create();
    t.ball = world.Create();
    t.detector = world.Create();
    world.Add<engine::Prefab>(t.head);
    world.Add(t.head, Translation{{1, 0, 2}});
    world.Add(t.head, GlowLink{t.glow});
    world.Add(t.head, Follow{t.outside});
    world.Add(t.head, Team{3});
    world.AddBuffer<TrailPoint>(t.head).push_back({{1, 0, 2}});
    world.AttachChild(t.head, t.glow);
    world.AttachChild(t.head, t.ball);
    world.Add(t.ball, Translation{{0, 0.1f, 0}});
    world.LinkChild(t.head, t.detector);
    world.Add(t.detector, Follow{t.head});
    return t;
}

TEST(World, InstantiateCopiesTheTemplateWithItsChildrenAndRemapsTheirLinks) {
    World world;
    const HeadTemplate t = MakeHeadTemplate(world);

    const Entity head = world.Instantiate(t.head);
    ASSERT_NE(head, t.head);
    EXPECT_FALSE(world.Has<engine::Prefab>(head)) << "the copy is a live entity";
    EXPECT_EQ(world.View<const GlowLink>().First(), head) << "views see the copy, not the template";

    const Entity glow = world.Get<GlowLink>(head).glow;
    EXPECT_TRUE(world.IsAlive(glow));
    EXPECT_NE(glow, t.glow) << "the link points at the copied glow";
    EXPECT_EQ(world.Get<Parent>(glow).value, head);
    EXPECT_EQ(world.Get<Follow>(head).target, t.outside) << "a handle outside the template is kept";
    EXPECT_EQ(world.Get<Team>(head).group, 3);
    // Unlike views, groups do not skip templates, so code that walks a group has to expect them.
    EXPECT_EQ(world.Group(Team{3}).size(), 2u) << "template and copy both hold the shared value";

    const auto& children = world.GetBuffer<Child>(head);
    ASSERT_EQ(children.size(), 3u);
    // The handles are copied out of the buffer, so they stay usable through the later changes to
    // the world.
    const Entity ball = children[1].value;
    const Entity detector = children[2].value;
    EXPECT_EQ(children[0].value, glow);
    EXPECT_EQ(world.Get<Translation>(ball).value, (float3{0, 0.1f, 0}));
    EXPECT_EQ(world.Get<Parent>(ball).value, head);
    EXPECT_FALSE(world.Has<Parent>(detector));
    EXPECT_EQ(world.Get<Follow>(detector).target, head) << "the child's link back points at the copied head";

    // The copy owns its values: changing it leaves the template alone.
    world.GetBuffer<TrailPoint>(head).push_back({{5, 0, 5}});
    world.Get<Translation>(ball).value = {9, 9, 9};
    EXPECT_EQ(world.GetBuffer<TrailPoint>(t.head).size(), 1u);
    EXPECT_EQ(world.Get<Translation>(t.ball).value, (float3{0, 0.1f, 0}));
    EXPECT_EQ(world.Get<GlowLink>(t.head).glow, t.glow);
    // Five entities come from the template setup, and four are copied because outside is not a
    // child of the head.
    EXPECT_EQ(world.EntityCount(), 5u + 4u);

    // Copying a live entity (a new tail piece from the old one) brings its children too, and a child
    // destroyed earlier is not resurrected.
    world.Destroy(detector);
    const Entity second = world.Instantiate(head);
    // The list still has three entries although only two children were alive to copy: destroying
    // the detector does not shorten its owner's list. Code that walks a Child buffer must
    // therefore be ready for dead handles.
    EXPECT_EQ(world.GetBuffer<Child>(second).size(), 3u);
    EXPECT_EQ(world.EntityCount(), 5u + 3u + 3u);
    EXPECT_EQ(world.Get<Parent>(world.Get<GlowLink>(second).glow).value, second);
}

TEST(World, DestroyRemovesTheEntityWithAllItsDescendants) {
    World world;
    const HeadTemplate t = MakeHeadTemplate(world);
    const Entity head = world.Instantiate(t.head);
    const Entity glow = world.Get<GlowLink>(head).glow;
    const Entity grandchild = world.Create();
    world.AttachChild(glow, grandchild);
    // Deliberately a copy of the buffer, not a reference, because the original goes away with the
    // head.
    const auto children = world.GetBuffer<Child>(head);
    const std::size_t before = world.EntityCount();

    ASSERT_TRUE(world.Destroy(head));
    EXPECT_FALSE(world.IsAlive(head));
    for (const Child& c : children) EXPECT_FALSE(world.IsAlive(c.value));
    EXPECT_FALSE(world.IsAlive(grandchild));
    // The five are head, glow, ball, detector and the grandchild below glow. The detector goes too
    // although it has no Parent, so destruction follows the Child lists.
    EXPECT_EQ(world.EntityCount(), before - 5);
    EXPECT_TRUE(world.IsAlive(t.head)) << "the template is untouched";
    EXPECT_TRUE(world.IsAlive(t.glow));
    EXPECT_TRUE(world.IsAlive(t.outside));
    EXPECT_EQ(world.Group(Team{3}).size(), 1u) << "the destroyed copy left its group";
}

TEST(World, CommandBufferDefersChangesUntilPlaybackAndResolvesItsOwnEntities) {
    World world;
    const Entity keep = world.Create();
    world.Add(keep, Health{1});
    const Entity doomed = world.Create();
    world.Add(doomed, Health{2});
    world.Add(doomed, Speed{1});
    const HeadTemplate t = MakeHeadTemplate(world);

    CommandBuffer commands;
    // These receive placeholders that mean something only to this command buffer. Real entities do
    // not exist until playback, so the test finds them again through the world.
    Entity firstPiece, secondPiece, copy;
    world.Each<const Health>([&](Entity e, const Health& h) {
        // Only keep and doomed have Health, so each branch runs once and the placeholders are
        // assigned a single time.
        if (h.value == 2) {
            commands.Destroy(e);
            commands.Add(e, Speed{5});  // dropped: the entity is gone by then
        } else {
            commands.Add(e, Speed{3});
            commands.Remove<Health>(e);
            commands.Add<PlayerTag>(e);
            firstPiece = commands.Create();
            commands.Add(firstPiece, Follow{e});
            secondPiece = commands.Create();
            // The placeholder sits inside a component value here, so playback has to replace it
            // there as well as in the command's own target.
            commands.Add(secondPiece, Follow{firstPiece});
            commands.AppendToBuffer(secondPiece, TrailPoint{{1, 2, 3}});
            commands.Add(secondPiece, Team{8});
            copy = commands.Instantiate(t.head);
        }
    });
    EXPECT_TRUE(world.IsAlive(doomed)) << "nothing happens before playback";
    EXPECT_FALSE(world.Has<Speed>(keep));
    EXPECT_FALSE(commands.Empty());

    commands.Playback(world);
    EXPECT_TRUE(commands.Empty());
    EXPECT_FALSE(world.IsAlive(doomed));
    EXPECT_EQ(world.Get<Speed>(keep).value, 3);
    EXPECT_FALSE(world.Has<Health>(keep));
    EXPECT_TRUE(world.Has<PlayerTag>(keep));

    // The instantiated head also has Follow and a trail, so two entities match. The test relies on
    // First giving secondPiece, whose commands were recorded before the instantiation.
    const Entity second = world.View<const Follow, const Buffer<TrailPoint>>().Without<engine::Prefab>().First();
    ASSERT_FALSE(second.IsNull());
    const Entity first = world.Get<Follow>(second).target;
    EXPECT_EQ(world.Get<Follow>(first).target, keep) << "placeholders in component fields were resolved";
    EXPECT_EQ(world.GetBuffer<TrailPoint>(second).front().savedPosition, (float3{1, 2, 3}));
    EXPECT_EQ(Indices(world.Group(Team{8})), std::set<std::uint32_t>{second.index});
    // Counting GlowLink finds the copy only, since the template is hidden from views by its Prefab
    // marker.
    EXPECT_EQ(world.View<const GlowLink>().Count(), 1u) << "the instantiated head is live";
}

TEST(Systems, SortHonoursBeforeAndAfterByNameAndType) {
    struct Steering final : engine::System {
        void OnUpdate(World&, const engine::Time&) override {}
    };
    engine::Systems systems;
    std::vector<std::string> ran;
    auto record = [&ran](std::string name) {
        return [&ran, name](World&, const engine::Time&) { ran.push_back(name); };
    };
    // An order may name a system that is added later, as Resize is here; names and types are
    // resolved when Sort runs.
    systems.Add("Scale", record("Scale")).After("Resize");
    systems.Add("Pulse", record("Pulse")).After("Scale");
    systems.Add("Resize", record("Resize")).After("Follow");
    systems.Add("Follow", record("Follow"));
    systems.Add<Steering>("Steering").Before("Follow");
    systems.Add("Triggers", record("Triggers")).After<engine::Physics>();
    systems.Add<engine::Physics>("Physics").After<Steering>();
    systems.Add("Camera", record("Camera"));

    std::string error;
    ASSERT_TRUE(systems.Sort(error)) << error;
    const std::vector<std::string> order = systems.RunOrder();
    auto at = [&order](const std::string& name) { return std::find(order.begin(), order.end(), name) - order.begin(); };
    EXPECT_LT(at("Resize"), at("Scale"));
    EXPECT_LT(at("Scale"), at("Pulse"));
    EXPECT_LT(at("Follow"), at("Resize"));
    EXPECT_LT(at("Steering"), at("Follow"));
    EXPECT_LT(at("Steering"), at("Physics"));
    EXPECT_LT(at("Physics"), at("Triggers"));
    // No rule ties Camera to anything, and it was added last.
    EXPECT_LT(at("Triggers"), at("Camera")) << "unordered systems keep the order they were added in";
    EXPECT_NE(systems.Get<engine::Physics>(), nullptr);

    World world;
    systems.Update(world, engine::Time{});
    // Steering and Physics run too but do not record, which leaves the six systems added with
    // record.
    EXPECT_EQ(ran.size(), 6u);
}

TEST(Systems, SortReportsCyclesAndUnknownNames) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> after;  // (system, runs after)
        std::string message;
    };
    const std::vector<Case> cases = {
        {"three-system cycle", {{"A", ""}, {"B", "A"}, {"C", "B"}, {"A", "C"}, {"D", ""}},
         "the system order has a cycle: A -> B -> C -> A"},
        {"self-order", {{"A", ""}, {"B", "B"}}, "the system order has a cycle: B -> B"},
        {"unknown name", {{"A", "Nobody"}}, "system 'A' is ordered after a system that is not added: 'Nobody'"},
    };
    for (const Case& c : cases) {
        engine::Systems systems;
        // Keeps pointers to the Order objects across further Add calls, so an Order must stay at
        // its address while systems are added.
        std::map<std::string, engine::Systems::Order*> added;
        for (const auto& [name, after] : c.after) {
            // A name that comes up again is not added twice but gets another rule. The first case
            // closes its cycle this way, with A after C.
            if (added.count(name) == 0) added[name] = &systems.Add(name, [](World&, const engine::Time&) {});
            if (!after.empty()) added[name]->After(after);
        }
        std::string error;
        EXPECT_FALSE(systems.Sort(error)) << c.what;
        EXPECT_EQ(error, c.message) << c.what;
    }
    engine::Systems twice;
    twice.Add("A", [](World&, const engine::Time&) {});
    twice.Add("A", [](World&, const engine::Time&) {});
    std::string error;
    // The duplicate name is accepted by Add and reported only by Sort.
    EXPECT_FALSE(twice.Sort(error));
    EXPECT_EQ(error, "system 'A' is added twice");
}

TEST(Systems, CommandsOfOneSystemArePlayedBackBeforeTheNext) {
    engine::Systems systems;
    World world;
    std::size_t seenBySecond = 0;
    systems.Add("Spawn", [](World& w, const engine::Time&) {
        // Creating an entity during Each is a structural change, so it goes through the world's
        // own command buffer. One Health entity thus leads to one Speed entity for Count to see.
        w.Each<const Health>([&w](Entity, const Health&) { w.Commands().Add(w.Commands().Create(), Speed{1}); });
    });
    systems.Add("Count", [&seenBySecond](World& w, const engine::Time&) {
        seenBySecond = w.View<const Speed>().Count();
    });
    std::string error;
    ASSERT_TRUE(systems.Sort(error));
    world.Add(world.Create(), Health{1});
    systems.Update(world, engine::Time{});
    EXPECT_EQ(seenBySecond, 1u);
}

// A frame of systems that only read and write components (and run the physics step) allocates
// nothing once the first frame has sized the buffers.
TEST(Systems, AFrameWithoutStructuralChangesDoesNotAllocate) {
    World world;
    for (int i = 0; i < 500; ++i) {
        const Entity e = world.Create();
        // Lays the entities out as 50 columns by 10 rows at a spacing of 1. Radii of 0.6 make
        // direct neighbours overlap (1 < 1.2) but not diagonal ones (1.41 > 1.2).
        world.Add(e, Translation{{static_cast<float>(i % 50), 0, static_cast<float>(i / 50)}});
        world.Add(e, engine::CircleCollider{0.6f});
        world.Add(e, Team{i % 4});
        if (i % 50 == 0) world.Add(e, engine::PhysicsVelocity{});
    }
    engine::Systems systems;
    systems.Add("Move", [](World& w, const engine::Time& time) {
        w.Each<Translation, const engine::PhysicsVelocity>([&time](Translation& t, const engine::PhysicsVelocity&) {
            // The first entity of each row switches between x = 0 and x = 0.01 from frame to
            // frame, so positions keep changing while contacts with its neighbour remain.
            t.value.x = static_cast<float>(time.frameCount % 2) * 0.01f;
        });
    });
    systems.Add<engine::Physics>("Physics").After("Move");
    // The pointer is captured by the Triggers system and used in later updates, so systems has to
    // keep the Physics object at this address.
    const engine::Physics* physics = systems.Get<engine::Physics>();
    int touched = 0;
    systems.Add("Triggers", [physics, &touched](World& w, const engine::Time&) {
        for (const engine::TriggerEvent& event : physics->TriggerEvents()) {
            if (const engine::CircleCollider* c = w.TryGet<engine::CircleCollider>(event.entityA)) {
                touched += c->radius > 0 ? 1 : 0;
            }
        }
        // Writing a component's value while walking a group is no structural change: nobody joins
        // or leaves the group.
        for (const Entity e : w.Group(Team{1})) w.Get<Translation>(e).value.y = 0;
    }).After<engine::Physics>();
    std::string error;
    ASSERT_TRUE(systems.Sort(error));
    engine::Time time;
    // The warm-up frame must come before the allocation scope below, as it is the one allowed to
    // size the buffers.
    systems.Update(world, time);

    const test::AllocationScope allocations;
    for (int frame = 0; frame < 10; ++frame) {
        ++time.frameCount;
        systems.Update(world, time);
    }
    EXPECT_EQ(allocations.Count(), 0u);
    // Guards against an empty success: with no trigger events, the physics and trigger paths would
    // have had hardly any work to allocate for.
    EXPECT_GT(touched, 0) << "the frame did find contacts";
}

TEST(World, WorldPositionComposesTheParentChain) {
    World world;
    const Entity head = world.Create();
    world.Add(head, Translation{{10, 0, 0}});
    world.Add(head, engine::Rotation{engine::quaternion::AxisAngle({0, 1, 0}, engine::kPi / 2)});
    world.Add(head, engine::NonUniformScale{{2, 1, 2}});
    const Entity ball = world.Create();
    world.AttachChild(head, ball);
    world.Add(ball, Translation{{0, 0.1f, 1}});
    // The ball has no rotation or scale of its own and counts as unrotated and unscaled. The
    // head's scale and turn apply to its offset first, then the head's position is added: 10 + 2 =
    // 12 in x.
    const float3 p = engine::WorldPosition(world, ball);
    EXPECT_NEAR(p.x, 12, 1e-5f);  // (0, 0.1, 2) turned a quarter about y gives (2, 0.1, 0)
    EXPECT_NEAR(p.y, 0.1f, 1e-5f);
    EXPECT_NEAR(p.z, 0, 1e-5f);
}

#ifndef NDEBUG
// Built only without NDEBUG, because the check it provokes is a debug one. EXPECT_DEATH runs the
// statement in a separate process and matches the text the process leaves on stderr, so the
// wording of the engine's message is part of this test.
TEST(WorldDeathTest, StructuralChangeInsideAViewIsCaught) {
    World world;
    world.Add(world.Create(), Health{1});
    EXPECT_DEATH(world.Each<const Health>([&world](Entity, const Health&) { (void)world.Create(); }),
                 "use a CommandBuffer");
}
#endif

} // namespace
