/*
 * Clears away destroyed snakes, one per update, and turns their bodies into food. OnUpdate finds
 * the first destroyed snake in the spawner's slots, Dissolve replaces its entities with orbs, and
 * the spawner then empties the slot. The orb entity, its materials and the size range are copied
 * once from the food spawner; a snake dissolved before that leaves no orbs.
 */
#include "food/SnakePieceDestroySystem.h"

#include <algorithm>

#include "engine/Components.h"
#include "engine/Random.h"
#include "engine/World.h"
#include "food/FoodSpawner.h"
#include "snake/Components.h"
#include "snake/ECSSnake.h"
#include "snake/SnakeSpawner.h"

void SnakePieceDestroySystem::OnUpdate(engine::World& world, const engine::Time&) {
    if (!hasFood_ && FoodSpawner::Instance != nullptr) {
        foodEnt = FoodSpawner::Instance->GetFoodEntity();
        foodMats = FoodSpawner::Instance->foodMats;
        minFoodSize = FoodSpawner::Instance->minFoodSize;
        maxFoodSize = FoodSpawner::Instance->maxFoodSize;
        hasFood_ = true;
    }
    SnakeSpawner* spawner = SnakeSpawner::Instance;
    if (spawner == nullptr) return;
    for (const auto& snake : spawner->snakes) {
        if (snake && snake->isDestroyed) {
            // Held here too, since emptying the slot may drop the last reference.
            const std::shared_ptr<ECSSnake> keep = snake;
            Dissolve(world, *keep);
            spawner->RemoveSnake(*keep);
            // Leaves the loop at once, since RemoveSnake changes the slots being walked; further
            // destroyed snakes wait for later updates.
            return;
        }
    }
}

int SnakePieceDestroySystem::DrawOrbValue(int points, int pieces) {
    // With 150 points and 10 pieces the draw runs from 5 to 7. With 100 pieces both bounds are 0
    // and the clamp lifts each orb to 1.
    const int half = pieces == 0 ? 0 : points / 2 / pieces;
    const int third = pieces == 0 ? 0 : points / 3 / pieces;
    return std::clamp(random_.Range(third, half + 1), kMinOrbValue, kMaxOrbValue);
}

float SnakePieceDestroySystem::DroppedOrbSize(int value, float minFoodSize, float maxFoodSize) {
    const float largest = 2 * maxFoodSize;
    const float smallest = std::min(minFoodSize, largest);
    const float share = static_cast<float>(std::clamp(value, kMinOrbValue, kMaxOrbValue) - kMinOrbValue) /
                        static_cast<float>(kMaxOrbValue - kMinOrbValue);
    // With sizes 2 and 6, value 1 gives 2, value 10 about 6.7 and value 20 gives 12.
    return smallest + (largest - smallest) * share;
}

void SnakePieceDestroySystem::Dissolve(engine::World& world, ECSSnake& snake) {
    const int points = snake.points;
    const int pieces = snake.GetSnakeParts();

    // The group changes as its entities go, so it is copied first.
    parts_.clear();
    for (const engine::Entity e : world.Group(SnakeGroupData{snake.snakeId})) {
        if (const auto* t = world.TryGet<engine::Translation>(e)) parts_.push_back({e, t->value});
    }

    const bool leaveFood = !snake.dontSpawnFood && !foodEnt.IsNull() && world.IsAlive(foodEnt);
    for (const Part& part : parts_) {
        world.Destroy(part.entity);
        if (!leaveFood) continue;
        // Only x and z of the offset are used, so orbs scatter sideways and lie at height 0.
        const engine::float3 offset = random_.InsideUnitSphere() * kScatterRadius;
        const int value = DrawOrbValue(points, pieces);
        const engine::Entity orb = world.Instantiate(foodEnt);
        if (!foodMats.empty()) {
            const int m = random_.Range(0, static_cast<int>(foodMats.size()));
            world.Get<RenderMaterial>(orb).material = foodMats[static_cast<std::size_t>(m)]->id;
        }
        SetUpOrb(world, orb, {part.position.x + offset.x, 0, part.position.z + offset.z},
                 DroppedOrbSize(value, minFoodSize, maxFoodSize), value, false);
    }
}
