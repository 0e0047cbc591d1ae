#include "bots/AIDetectSystem.h"

#include <array>
#include <cmath>

#include "engine/Components.h"
#include "engine/Physics.h"
#include "engine/World.h"
#include "snake/Components.h"
#include "snake/SnakeSpawner.h"

using engine::float3;

namespace {

[[nodiscard]] float3 Flat(float3 v) { return {v.x, 0, v.z}; }

// The distance from `p` to the segment from `a` to `b`, on the x-z plane.
[[nodiscard]] float DistanceToSegment(float3 p, float3 a, float3 b) {
    const float3 ab = Flat(b - a), ap = Flat(p - a);
    const float length = engine::LengthSq(ab);
    const float t = length > 0 ? std::fmin(1.0f, std::fmax(0.0f, engine::Dot(ap, ab) / length)) : 0.0f;
    return engine::Length(ap - ab * t);
}

} // namespace

std::optional<float3> AIDetectSystem::ChasePoint(float3 chaser, float3 preyHead, float3 preyForward,
                                                 std::span<const SnakePartBuffer> body, float reach) {
    const float3 forward = Flat(preyForward);
    const float forwardLength = engine::Length(forward);
    if (!(forwardLength > 0)) return std::nullopt;
    const float3 f = forward / forwardLength;
    // The point P = preyHead + f * L that the chaser reaches kChaseLead sooner than the prey:
    // |D - f L| = L - kChaseLead, with D the chaser's place from the prey's head, gives
    // L = (|D|^2 - lead^2) / (2 (f.D - lead)); there is one only when f.D > lead.
    const float3 d = Flat(chaser - preyHead);
    const float ahead = engine::Dot(f, d);
    if (ahead <= kChaseLead) return std::nullopt;
    const float lead = (engine::LengthSq(d) - kChaseLead * kChaseLead) / (2 * (ahead - kChaseLead));
    const float3 point = Flat(preyHead) + f * lead;
    for (const SnakePartBuffer& piece : body) {
        if (DistanceToSegment(piece.savedPosition, chaser, point) < reach) return std::nullopt;
    }
    return point;
}

void AIDetectSystem::OnUpdate(engine::World& world, const engine::Time&) {
    // The heads by snake slot, for the chases: a piece names its snake by slot.
    std::array<engine::Entity, SnakeSpawner::kSnakeSlots> heads{};
    world.View<const SnakeHeadData>().Each([&heads](engine::Entity e, const SnakeHeadData& head) {
        if (head.snakeId >= 0 && head.snakeId < SnakeSpawner::kSnakeSlots && !head.isDead)
            heads[static_cast<std::size_t>(head.snakeId)] = e;
    });

    world.View<engine::Translation, engine::Rotation, AIData>().Each(
        [this, &world, &heads](engine::Translation& position, engine::Rotation& rotation, AIData& ai) {
            if (ai.isDead) return;
            const auto* headPosition = world.TryGet<engine::Translation>(ai.headTargetData);
            const auto* headRotation = world.TryGet<engine::Rotation>(ai.headTargetData);
            SnakeHeadTargetData* target = world.TryGet<SnakeHeadTargetData>(ai.headTargetData);
            // A sensor whose bot is gone waits to be destroyed with it.
            if (headPosition == nullptr || headRotation == nullptr || target == nullptr) return;
            position.value = headPosition->value;
            rotation.value = headRotation->value;
            const float3 h = headPosition->value;

            if (ai.isEscape || ai.isChase) {
                if (ai.enemyEntity.IsNull()) return;
                const auto* enemy = world.TryGet<engine::Translation>(ai.enemyEntity);
                const auto* piece = world.TryGet<PieceData>(ai.enemyEntity);
                if (enemy == nullptr || piece == nullptr) {
                    // The piece is gone: drop the order, keep the last heading on record.
                    target->isAIMoveDirection = false;
                } else {
                    std::optional<float3> point;
                    const std::size_t slot = static_cast<std::size_t>(piece->snakeId);
                    if (ai.isChase && slot < heads.size() && !heads[slot].IsNull()) {
                        const engine::Entity prey = heads[slot];
                        // The trail's element 0 is the head; the pieces follow.
                        const std::span<const SnakePartBuffer> trail = world.GetBuffer<SnakePartBuffer>(prey);
                        const auto* own = world.TryGet<engine::CircleCollider>(ai.headTargetData);
                        const auto* theirs = world.TryGet<engine::CircleCollider>(ai.enemyEntity);
                        const float reach = (own != nullptr ? own->WorldRadius() : 0) +
                                            (theirs != nullptr ? theirs->WorldRadius() : 0) + kChaseClearance;
                        point = ChasePoint(h, world.Get<engine::Translation>(prey).value,
                                           world.Get<engine::Rotation>(prey).value.Forward(),
                                           trail.empty() ? trail : trail.subspan(1), reach);
                    }
                    // A prey that cannot be cut off from here is a body in the way like any
                    // other: the bot turns away from it.
                    const float3 e = enemy->value;
                    target->moveDirection = point ? float3{point->x - h.x, 0, point->z - h.z} : float3{h.x - e.x, 0, h.z - e.z};
                    target->isAIMoveDirection = true;
                    if (onOrder) onOrder(ai.snakeId, piece->snakeId, point.has_value());
                }
                target->foodTarget = {};
                target->isReachedPosition = false;
                ai.enemyEntity = {};
                ai.entityToChase = {};
                ai.isEscape = false;
                ai.isChase = false;
                return;
            }

            if (!ai.entityToChase.IsNull()) {
                const auto* orb = world.TryGet<engine::Translation>(ai.entityToChase);
                if (orb == nullptr) {
                    // Eaten meanwhile: ready for the next orb, still on the old heading.
                    ai.isReachedFood = true;
                    return;
                }
                target->foodTarget = orb->value;
                target->isReachedPosition = false;
                target->isAIMoveDirection = false;
                ai.entityToChase = {};
                ai.enemyEntity = {};
                return;
            }

            // A point on either axis line counts as no point: the head is steering for the centre.
            ai.isReachedFood = target->isReachedPosition || target->foodTarget.x == 0 || target->foodTarget.z == 0;
        });
}
