/*
 * Stores a pose for each snake head, body piece and food entity, and blends it with a newer one
 * for drawing between simulation frames. Remember overwrites the slots, found by entity index,
 * before a step; Between then takes the pose after that step from its caller. The version kept in
 * each slot stops an entity that reuses an index from inheriting the old one's pose.
 */
#include "render/MotionHistory.h"

#include "engine/Components.h"
#include "engine/World.h"
#include "snake/Components.h"

namespace render {

Pose Blend(const Pose& from, const Pose& to, float alpha) {
    Pose p;
    p.position = engine::Lerp(from.position, to.position, alpha);
    p.size = engine::Lerp(from.size, to.size, alpha);
    // A blend of two unit vectors is shorter than 1, so it is normalized again: (1,0) and (0,1) at
    // 0.5 give (0.5,0.5), then about (0.71,0.71).
    const engine::float2 h = engine::Lerp(from.heading, to.heading, alpha);
    // Half-way between opposite headings there is no direction: keep the newer one.
    p.heading = engine::LengthSq(h) > 1e-6f ? engine::Normalize(h) : to.heading;
    return p;
}

void MotionHistory::Put(engine::Entity e, const Pose& pose) {
    if (e.index >= slots_.size()) slots_.resize(e.index + 1);
    slots_[e.index] = {e.version, pose};
}

void MotionHistory::Remember(const engine::World& world) {
    // Slots of entities gone since the last time keep their old version and never match again.
    world.Each<const engine::Translation, const engine::NonUniformScale, const engine::Rotation, const SnakeHeadData>(
        [this](engine::Entity e, const engine::Translation& t, const engine::NonUniformScale& s,
               const engine::Rotation& r, const SnakeHeadData&) {
            const engine::float3 f = r.value.Forward();
            // A forward vector pointing straight up or down has no direction on the ground and
            // cannot be normalized, so +Z stands in.
            const engine::float2 heading = engine::LengthSq(engine::XZ(f)) > 1e-8f ? engine::Normalize(engine::XZ(f))
                                                                                 : engine::float2{0, 1};
            Put(e, {engine::XZ(t.value), s.value.x, heading});
        });
    // Pieces and food get a constant heading; only their position and size change in a blend.
    world.Each<const engine::Translation, const engine::NonUniformScale, const PieceData>(
        [this](engine::Entity e, const engine::Translation& t, const engine::NonUniformScale& s, const PieceData&) {
            Put(e, {engine::XZ(t.value), s.value.x, {0, 1}});
        });
    world.Each<const engine::Translation, const engine::NonUniformScale, const FoodData>(
        [this](engine::Entity e, const engine::Translation& t, const engine::NonUniformScale& s, const FoodData&) {
            Put(e, {engine::XZ(t.value), s.value.x, {0, 1}});
        });
}

bool MotionHistory::Knows(engine::Entity e) const {
    return e.index < slots_.size() && slots_[e.index].version == e.version && e.version != 0;
}

Pose MotionHistory::Between(engine::Entity e, const Pose& now, float alpha) const {
    if (!Knows(e) || alpha >= 1) return now;
    const Pose& before = slots_[e.index].pose;
    // A move longer than kMaxStep counts as a jump: the entity appears at its new place instead of
    // sliding across the arena.
    if (engine::DistanceSq(before.position, now.position) > kMaxStep * kMaxStep) return now;
    return Blend(before, now, alpha);
}

} // namespace render
