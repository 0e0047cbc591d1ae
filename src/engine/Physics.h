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
#include <cstdint>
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

// Either side may be the body; when both are bodies the order is arbitrary.
struct TriggerEvent {
    Entity entityA;
    Entity entityB;
};

// Register it with Systems and order the trigger passes after it; they read TriggerEvents().
class Physics final : public System {
public:
    void OnUpdate(World& world, const Time&) override { Step(world); }

    // Finds this frame's trigger events. In a steady state (no more entities, bodies or events than
    // some earlier step) it allocates nothing.
    void Step(World& world);

    // The events of the last step: a flat array, valid until the next step. The entities named may
    // have been destroyed since (check with World::IsAlive or TryGet).
    [[nodiscard]] std::span<const TriggerEvent> TriggerEvents() const { return events_; }

private:
    struct Circle {
        float x = 0, z = 0, r = 0;
        std::uint32_t belongsTo = 0, collidesWith = 0;
        Entity entity;
    };
    [[nodiscard]] static bool Meet(const Circle& a, const Circle& b) {
        if ((a.belongsTo & b.collidesWith) == 0 || (b.belongsTo & a.collidesWith) == 0) return false;
        const float dx = a.x - b.x, dz = a.z - b.z, rs = a.r + b.r;
        return dx * dx + dz * dz < rs * rs;
    }
    void GatherBodies(World& world);
    void FindBodyPairs();
    void BuildGrid();
    void FindColliderPairs(World& world);

    std::vector<Circle> bodies_;
    std::uint32_t bodyLayers_ = 0, bodyMeets_ = 0;  // union of the bodies' filters
    std::vector<std::uint8_t> isBody_;              // per entity slot, during a step
    std::vector<std::uint32_t> cellStart_;          // per cell, into cellBodies_ (one more than the cells)
    std::vector<std::uint32_t> cellBodies_;         // body indices, grouped by cell
    std::vector<TriggerEvent> events_;
    // The grid holds each body in every cell within its reach: its radius plus radiusBound_, the
    // largest radius of the other colliders in the last step. A collider then looks only in the cell
    // that holds its centre; one larger than the bound is tested against every body instead.
    float radiusBound_ = -1;  // unknown before the first step
    float gridMinX_ = 0, gridMinZ_ = 0, inverseCell_ = 1;
    int gridWidth_ = 0, gridHeight_ = 0;
};

} // namespace engine
