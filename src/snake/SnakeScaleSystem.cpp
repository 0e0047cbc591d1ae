/*
 * Spreads a snake's new scale over its entities, for living snakes whose scaleChanged flag is set.
 * Members of the snake's group that carry PieceScaleData take the scale, which SnakeSinSystem then
 * pulses for drawing, and their circle colliders take it too. The head's child sensors follow, and
 * the flag is cleared last.
 */
#include "snake/SnakeScaleSystem.h"

#include <cmath>

#include "engine/Physics.h"
#include "engine/World.h"
#include "core/GameContext.h"
#include "snake/Components.h"
#include "snake/SnakeSpawner.h"

void SnakeScaleSystem::OnUpdate(engine::World& world, const engine::Time&) {
    for (const auto& snake : spawner_.snakes) {
        if (!snake || !snake->scaleChanged || snake->isDestroyed) continue;
        const float s = snake->GetSnakeScale();
        for (const engine::Entity e : world.Group(SnakeGroupData{snake->snakeId})) {
            auto* piece = world.TryGet<PieceScaleData>(e);
            if (piece == nullptr) continue;
            piece->scaleData = s;
            if (auto* collider = world.TryGet<engine::CircleCollider>(e)) collider->scale = s;
        }
        // The food detector rides with the head and reaches as far as it grows; the bot sensor's
        // sight grows more slowly.
        const float sight = std::pow(s, spawner_.game.config.colliders.botSensorGrowth);
        // Children with neither FoodDetectData nor AIData keep their collider scale. With a scale
        // of 4 and a growth exponent of 0.5, a detector would get 4 and a bot sensor 2.
        if (const auto* children = world.TryGet<engine::Buffer<engine::Child>>(snake->snakeHead)) {
            for (const engine::Child& child : *children) {
                const bool detector = world.Has<FoodDetectData>(child.value);
                if (!detector && !world.Has<AIData>(child.value)) continue;
                if (auto* collider = world.TryGet<engine::CircleCollider>(child.value)) collider->scale = detector ? s : sight;
            }
        }
        snake->scaleChanged = false;
    }
}
