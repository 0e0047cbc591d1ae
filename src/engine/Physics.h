#pragma once
// Trigger contacts between circles on the x-z plane, one step per frame after movement.
//
// A collider is an entity with CircleCollider and Translation; its Translation is read as a world
// position (colliders have no Parent). It is a body when it also has PhysicsVelocity. After a step,
// TriggerEvents() lists once every pair of overlapping colliders in which at least one side is a
// body and each side's layer filter accepts the other; two colliders without a body never make an
// event. Removing a body's components takes it out of the next step's events.
//
// The step moves nothing: the game places every entity itself, and velocity and mass only mark a
// body. Entities tagged Prefab or Disabled take no part.
#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "engine/Entity.h"
#include "engine/Math.h"
#include "engine/Systems.h"

namespace engine {

class World;

// Two colliders meet when (a.belongsTo & b.collidesWith) and (b.belongsTo & a.collidesWith) are
// both non-zero, and their centres are closer than the sum of their world radii.
struct CircleCollider {
    float radius = 0.5f;  // authored size
    // World radius = radius * scale. The step reads no Scale component: whoever resizes an entity
    // (a snake's scale pass, which runs only when the snake's scale changes) writes this field.
    float scale = 1;
    std::uint32_t belongsTo = 1;       // the layers this collider is on, one bit each
    std::uint32_t collidesWith = ~0u;  // the layers it meets

    [[nodiscard]] float WorldRadius() const { return radius * scale; }
};

struct PhysicsVelocity {
    float3 linear;
    float3 angular;
};

struct PhysicsMass {
    float inverseMass = 1;
    float inverseInertia = 1;
};

// A body meeting a collider that is not one is entityB; when both are bodies the order is arbitrary.
// The contacts of colliders that are not bodies and share their layer filters come collider by
// collider, in the order of the collider pool, each collider's with its bodies in the order of the
// bodies' pools, whichever bodies are asked for (so runs of events name the same collider).
struct TriggerEvent {
    Entity entityA;
    Entity entityB;
};

// Register it with Systems and order the trigger passes after it; they read TriggerEvents().
//
// The step takes down where every collider is; the events are found from that record when a pass
// first asks for them, and kept until the next step. A pass names the bodies it cares about, so a
// pass that reads the contacts of a few bodies, or reads them only every few frames, costs nothing
// for the contacts of the others (a bot's wide sensor may touch hundreds of pieces).
class Physics final : public System {
public:
    void OnUpdate(World& world, const Time&) override { Step(world); }

    // Records this frame's colliders and bodies. In a steady state (no more entities, colliders,
    // bodies or events than some earlier step) neither the step nor the queries allocate.
    void Step(World& world);

    // The events of the last step: a flat array, valid until the next step. The entities named may
    // have been destroyed since (check with World::IsAlive or TryGet).
    [[nodiscard]] std::span<const TriggerEvent> TriggerEvents() const;

    // The events of the last step in which a body for which `wanted(Entity)` is true meets a
    // collider on one of `layers` (its belongsTo); a pair of two bodies is listed when either is
    // wanted and the other on one of the layers. `wanted` is asked once per body. Valid like
    // TriggerEvents(); asking again for the same bodies and layers in the same step gives the list
    // already found. A pass that reads one kind of contact names its layer, so that the contacts
    // of the others are not looked for (a head meets a few orbs and hundreds of pieces).
    template <class Wanted>
    [[nodiscard]] std::span<const TriggerEvent> TriggerEvents(Wanted&& wanted, std::uint32_t layers = ~0u) const {
        wantedBodies_.clear();
        for (std::uint32_t i = 0; i < bodies_.size(); ++i) {
            if (wanted(bodies_[i].entity)) wantedBodies_.push_back(i);
        }
        return EventsOf(wantedBodies_, layers);
    }

    // For a pass that reads some contacts once: hands `visit` the events TriggerEvents(wanted,
    // layers) would list, a batch at a time (a span valid for the call), and keeps none of them, so
    // that tens of thousands of contacts (a perception pass) never leave a near cache. The search
    // is under way while `visit` runs, so `visit` must not ask this Physics for events.
    template <class Wanted>
    void ForEachTriggerEvent(Wanted&& wanted, std::uint32_t layers,
                             const std::function<void(std::span<const TriggerEvent>)>& visit) const {
        wantedBodies_.clear();
        for (std::uint32_t i = 0; i < bodies_.size(); ++i) {
            if (wanted(bodies_[i].entity)) wantedBodies_.push_back(i);
        }
        ForEachEventOf(wantedBodies_, layers, visit);
    }

private:
    // Colliders with the same layer filters (the pieces, the orbs) are one kind: a body tests the
    // filters once per kind, and one that meets a single kind (a food detector) reads only that
    // kind's colliders. Past this many kinds, the last is a mixed kind whose colliders are tested
    // one by one.
    static constexpr std::size_t kMaxKinds = 8;

    struct Circle {
        float x = 0, z = 0, r = 0;
        std::uint32_t belongsTo = 0, collidesWith = 0;
        Entity entity;
    };
    struct Filters {
        std::uint32_t belongsTo = 0, collidesWith = 0;
        [[nodiscard]] bool Accept(const Circle& body) const {
            return (belongsTo & body.collidesWith) != 0 && (body.belongsTo & collidesWith) != 0;
        }
        bool operator==(const Filters&) const = default;
    };
    struct Kind {
        Filters filters;  // unused for the mixed kind
        bool mixed = false;
        // The colliders that are not bodies, as the step found them, one array per field so that
        // a sweep reads only what it needs (the places of all, the rest of the few near a body).
        // The first `count` are this step's, in the collider pool's order; the rest is room.
        std::vector<float> xs, zs, rs;
        std::vector<Entity> entities;
        std::vector<Filters> mixedFilters;   // the mixed kind only
        std::size_t count = 0;
        float radiusBound = 0;               // the largest world radius among them
    };
    // Cells laid over the reach of a kind's bodies. A point outside the cells counts as in the
    // nearest edge cell (a NaN in the first), so where the cells lie only changes how much a search
    // reads, never what it finds.
    struct Grid {
        float minX = 0, minZ = 0, inverseCell = 1;
        int width = 1, height = 1;
        float lastColumn = 0, lastRow = 0;  // width - 1 and height - 1

        [[nodiscard]] int Column(float x) const {
            return static_cast<int>(std::min(std::max(0.0f, (x - minX) * inverseCell), lastColumn));
        }
        [[nodiscard]] int Row(float z) const {
            return static_cast<int>(std::min(std::max(0.0f, (z - minZ) * inverseCell), lastRow));
        }
        [[nodiscard]] std::size_t Cells() const { return static_cast<std::size_t>(width) * height; }
    };
    // The cell of each of a kind's colliders, found once per step, when a search first reads the
    // kind, so that the searches of a step share it. The cells span the reach of every body that
    // meets the kind; a collider beyond it meets none of them and is put in the cell after the
    // last, which no body is ever listed in.
    struct KindCells {
        bool laidOut = false;
        bool reachesNothing = false;  // no body that meets the kind has a place
        Grid grid;
        std::vector<std::uint32_t> cellOf;  // per collider of the kind
    };
    // A body as listed in a cell of a search: what the sweep reads of it, side by side.
    struct Placed {
        float x = 0, z = 0, r = 0;
        std::uint32_t body = 0;  // index into bodies_
        Entity entity;
    };
    // The events of one search. Room is made ahead, so that a sweep can write a contact before it
    // knows whether it keeps it. A list that drains hands over its events when its room is full,
    // instead of growing.
    struct EventList {
        std::vector<TriggerEvent> room;  // its size is the room made, not the count
        std::size_t count = 0;
        const std::function<void(std::span<const TriggerEvent>)>* drain = nullptr;

        TriggerEvent* MakeRoom(std::size_t more) {
            if (count + more > room.size()) {
                if (drain != nullptr && count > 0) {
                    (*drain)({room.data(), count});
                    count = 0;
                }
                if (count + more > room.size()) room.resize(std::max(count + more, 2 * room.size()));
            }
            return room.data() + count;
        }
        void Add(const TriggerEvent& event) {
            *MakeRoom(1) = event;
            ++count;
        }
        [[nodiscard]] std::span<const TriggerEvent> Listed() const { return {room.data(), count}; }
    };
    // The events of one set of bodies with the colliders of some layers, in the current step.
    struct Query {
        std::vector<std::uint32_t> bodies;  // indices into bodies_, ascending
        std::uint32_t layers = 0;
        EventList events;
    };
    [[nodiscard]] static bool Meet(const Circle& a, const Circle& b) {
        if ((a.belongsTo & b.collidesWith) == 0 || (b.belongsTo & a.collidesWith) == 0) return false;
        const float dx = a.x - b.x, dz = a.z - b.z, rs = a.r + b.r;
        return dx * dx + dz * dz < rs * rs;
    }
    void GatherBodies(World& world);
    void GatherColliders(World& world);
    [[nodiscard]] std::uint32_t KindOf(Filters filters);
    // Events handed over a batch at a time hold at most this many.
    static constexpr std::size_t kBatch = 1024;

    [[nodiscard]] std::span<const TriggerEvent> EventsOf(std::span<const std::uint32_t> bodies, std::uint32_t layers) const;
    void ForEachEventOf(std::span<const std::uint32_t> bodies, std::uint32_t layers,
                        const std::function<void(std::span<const TriggerEvent>)>& visit) const;
    void Search(std::span<const std::uint32_t> bodies, std::uint32_t layers, EventList& events) const;
    void FindBodyPairs(std::span<const std::uint32_t> bodies, std::uint32_t layers, EventList& events) const;
    void FindColliderPairs(std::size_t kindIndex, std::span<const std::uint32_t> bodies, std::uint32_t layers,
                           EventList& events) const;
    // The contacts of the first `nearCount` colliders of near_, each with the bodies of its cell.
    template <bool kMixed>
    void SweepNear(const Kind& kind, const KindCells& cells, std::uint32_t nearCount, std::uint32_t layers,
                   EventList& events) const;
    // Lays the kind's cells out and finds each collider's (see KindCells).
    void LayOut(const Kind& kind, KindCells& cells) const;
    // Lists the searching bodies in the kind's cells, each in every cell its reach touches: fills
    // cellStart_ and cellBodies_.
    void PlaceBodies(std::span<const std::uint32_t> bodies, float radiusBound, const Grid& grid) const;

    // The record of the last step.
    std::vector<Circle> bodies_;
    std::vector<std::uint8_t> excluded_;  // per entity slot: 1 for a body or one tagged Prefab or Disabled
    std::vector<std::uint32_t> placedAt_;  // per collider kept, while gathering: where its place is
    std::array<Kind, kMaxKinds> kinds_{};
    std::size_t kindCount_ = 0;

    // Found on demand, per step.
    mutable std::vector<Query> queries_;  // the first queriesUsed_ hold this step's lists
    mutable EventList batch_;             // of ForEachTriggerEvent
    mutable std::size_t queriesUsed_ = 0;
    mutable std::vector<std::uint32_t> wantedBodies_, allBodies_, kindBodies_, onLayers_;
    mutable std::vector<std::uint8_t> inQuery_;  // per body, while a list is found
    mutable std::array<KindCells, kMaxKinds> cells_{};  // per kind, laid out when first searched
    // The bodies of the search under way in the cells of the kind searched: those of cell c are
    // cellBodies_[cellStart_[c] .. cellStart_[c + 1]).
    mutable std::vector<std::uint32_t> cellStart_;
    mutable std::vector<Placed> cellBodies_;
    mutable std::vector<std::uint32_t> near_;     // the colliders of the kind swept in a cell with a body
    mutable std::vector<std::uint8_t> occupied_;  // per cell of the search under way: 1 if it lists a body
};

} // namespace engine
