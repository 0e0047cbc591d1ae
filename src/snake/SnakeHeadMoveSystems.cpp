/*
 * Moves the heads in three systems that share one pattern: choose a direction, turn part of the
 * way towards it, advance, and record the new position at the front of the trail. The player's
 * direction comes from the input, while bots and the baby follow their target component. Leaving
 * the allowed area overrides either one with a course for the centre. Dead heads do not move.
 */
#include "snake/SnakeHeadMoveSystems.h"

#include <cmath>

#include "engine/Log.h"
#include "engine/World.h"
#include "snake/Components.h"
#include "snake/SnakeSpawner.h"

using engine::float3;
using engine::quaternion;

namespace {

// Moves the head one step along its heading and puts it at the front of its trail.
void Advance(float3& position, const quaternion& rotation, const SnakeHeadData& head, float dt, SnakeTrail& trail) {
    // A speed of 25 with multiplier 2 and a step of 0.04 moves the head 2 units.
    position += rotation.Forward() * (dt * head.speed * static_cast<float>(head.speedMultiplier));
    if (!trail.empty()) trail[0].savedPosition = position;
}

// The rotation one turning step towards `d`.
[[nodiscard]] quaternion Turn(const quaternion& rotation, const SnakeHeadData& head, float3 d, float dt) {
    // The product is the share of the remaining turn made in this step: a rotation speed of 8 at
    // 0.04 covers 0.32 of it, so the turn slows as the heading nears d.
    return engine::Slerp(rotation, quaternion::LookRotation(d), dt * head.snakeRotationSpeed);
}

// A zero vector has no heading for LookRotation, so callers test for it and skip the turn.
[[nodiscard]] bool IsZero(float3 d) { return d.x == 0 && d.y == 0 && d.z == 0; }

// The turning, advancing and reached test that bots and the baby share. A turn that yields no
// number keeps the old heading for this frame.
void SteerToTarget(float3& position, quaternion& rotation, const SnakeHeadData& head, SnakeHeadTargetData& target,
                   SnakeTrail& trail) {
    // Height is left out of the direction to a food target, which keeps the turn in the ground
    // plane.
    const float3 d = target.isAIMoveDirection
                         ? target.moveDirection
                         : float3{target.foodTarget.x - position.x, 0, target.foodTarget.z - position.z};
    if (!target.isReachedPosition && !IsZero(d)) {
        const quaternion turned = Turn(rotation, head, d, steering::kBotStep);
        // A NaN stored in the rotation would spread into the position and the trail on the next
        // advance.
        if (std::isnan(turned.x)) {
            engine::Log("IsNaN Found!");
        } else {
            rotation = turned;
        }
    }
    // The head advances even when it did not turn, so a bot that has reached its target runs
    // straight on until it gets a new one.
    Advance(position, rotation, head, steering::kBotStep, trail);
    if (!target.isAIMoveDirection && engine::Distance(position, target.foodTarget) < steering::kTargetReachedDistance)
        target.isReachedPosition = true;
}

// All three fields matter: a reached flag left set would block turning, and a move direction left
// active would hide the new target at the origin.
void HeadForCentre(SnakeHeadTargetData& target) {
    target.isReachedPosition = false;
    target.isAIMoveDirection = false;
    target.foodTarget = {};
}

} // namespace

void PlayerSnakeHeadMoveSystem::OnUpdate(engine::World& world, const engine::Time&) {
    const float3 input{spawner_.playerInput.horizontal, 0, spawner_.playerInput.vertical};
    const float3 corner = spawner_.duelCorner;
    float3 trackerTarget{};
    bool anyPlayerHead = false;
    world.View<engine::Translation, engine::Rotation, SnakeHeadData, SnakeTrail, SnakePointsData, const PlayerData>().Each(
        [&](engine::Translation& t, engine::Rotation& r, SnakeHeadData& head, SnakeTrail& trail, SnakePointsData& points,
            const PlayerData&) {
            anyPlayerHead = true;
            if (head.isDead) return;
            float3 d = input.x != 0 || input.z != 0 ? input : float3{};
            const float3 p = t.value;
            if (!head.isDuelMode) {
                // Beyond the radius the way back to the centre replaces the joystick input. The
                // test uses the position before this step, so the head can overshoot the border by
                // one step.
                if (engine::Length(p) > steering::kPlayerArenaRadius) d = {-p.x, 0, -p.z};
            } else if (steering::OutsideDuelField(p, corner)) {
                d = {-p.x, 0, -p.z};
            }
            if (!IsZero(d)) r.value = Turn(r.value, head, d, steering::kPlayerStep);
            Advance(t.value, r.value, head, steering::kPlayerStep, trail);
            trackerTarget = t.value;
            // Sprinting costs one point per frame. At 201 points the last one is taken; at 200 the
            // sprint goes on without cost.
            if (head.speedMultiplier >= 2 && points.points > steering::kSprintCostFloor) points.points -= 1;
        });
    // While the player's head exists but is dead or frozen, the tracker goes to the arena centre.
    if (anyPlayerHead) spawner_.playerTracker.position = trackerTarget;
}

void SnakeHeadMoveSystem::OnUpdate(engine::World& world, const engine::Time&) {
    const float3 corner = spawner_.duelCorner;
    world.View<engine::Translation, engine::Rotation, const SnakeHeadData, SnakeTrail, SnakeHeadTargetData>().Each(
        [&](engine::Translation& t, engine::Rotation& r, const SnakeHeadData& head, SnakeTrail& trail,
            SnakeHeadTargetData& target) {
            // Babies have their own system, and moving them here as well would advance them twice
            // a frame.
            if (head.isBabySnake || head.isDead) return;
            SteerToTarget(t.value, r.value, head, target, trail);
            const bool outside = head.isDuelMode ? steering::OutsideDuelField(t.value, corner)
                                                 : engine::Length(t.value) > steering::kBotArenaRadius;
            // The new target takes effect on the next frame, as this frame's step is already done.
            if (outside) HeadForCentre(target);
        });
}

void SnakeBabyHeadMoveSystem::OnUpdate(engine::World& world, const engine::Time&) {
    const std::shared_ptr<ECSSnake>& player = spawner_.playerSnake;
    world.View<engine::Translation, engine::Rotation, SnakeHeadData, SnakeTrail, SnakeHeadTargetData, SnakePointsData,
               const BabySnakeData>()
        .Each([&](engine::Translation& t, engine::Rotation& r, SnakeHeadData& head, SnakeTrail& trail,
                  SnakeHeadTargetData& target, SnakePointsData& points, const BabySnakeData&) {
            if (head.isDead) return;
            const engine::Translation* playerPosition = player ? world.TryGet<engine::Translation>(player->snakeHead) : nullptr;
            // A baby does not outlive its player. It sets the same two flags as a kill, which
            // SnakeDeathSyncSystem then handles in its bot pass.
            if (!player || player->isDestroyed || playerPosition == nullptr) {
                head.shouldDestroy = true;
                head.isDead = true;
                return;
            }
            const float3 p = playerPosition->value;
            SteerToTarget(t.value, r.value, head, target, trail);
            // Returning to the arena comes before following, so a baby outside the radius ignores
            // a distant player for now.
            if (engine::Length(t.value) > steering::kBotArenaRadius) {
                HeadForCentre(target);
            } else if (engine::Distance(t.value, p) > steering::kBabyFollowDistance) {
                target.foodTarget = p;
                target.isReachedPosition = false;
                target.isAIMoveDirection = false;
            }
            // With 180 points the baby passes 30 to the player's head and keeps 150.
            if (points.points > steering::kBabyPointsKept) {
                if (auto* playerPoints = world.TryGet<SnakePointsData>(player->snakeHead))
                    playerPoints->points += points.points - steering::kBabyPointsKept;
                points.points = steering::kBabyPointsKept;
            }
        });
}
