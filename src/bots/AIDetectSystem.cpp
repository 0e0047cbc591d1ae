#include "bots/AIDetectSystem.h"

#include "engine/Components.h"
#include "engine/World.h"
#include "snake/Components.h"

using engine::float3;

void AIDetectSystem::OnUpdate(engine::World& world, const engine::Time&) {
    world.View<engine::Translation, engine::Rotation, AIData>().Each(
        [this, &world](engine::Translation& position, engine::Rotation& rotation, AIData& ai) {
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
                if (const auto* enemy = world.TryGet<engine::Translation>(ai.enemyEntity)) {
                    const float3 e = enemy->value;
                    target->moveDirection = ai.isChase ? float3{e.x - h.x, 0, e.z - h.z} : float3{h.x - e.x, 0, h.z - e.z};
                    target->isAIMoveDirection = true;
                    if (onOrder) {
                        if (const auto* piece = world.TryGet<PieceData>(ai.enemyEntity))
                            onOrder(ai.snakeId, piece->snakeId, ai.isChase);
                    }
                } else {
                    // The piece is gone: drop the order, keep the last heading on record.
                    target->isAIMoveDirection = false;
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
