#include "snake/SnakeScaleSystem.h"

#include "engine/Physics.h"
#include "engine/World.h"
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
        // The food detector and the bot sensor ride with the head and reach as far as it grows.
        if (const auto* children = world.TryGet<engine::Buffer<engine::Child>>(snake->snakeHead)) {
            for (const engine::Child& child : *children) {
                if (!world.Has<FoodDetectData>(child.value) && !world.Has<AIData>(child.value)) continue;
                if (auto* collider = world.TryGet<engine::CircleCollider>(child.value)) collider->scale = s;
            }
        }
        snake->scaleChanged = false;
    }
}
