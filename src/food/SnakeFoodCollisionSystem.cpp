#include "food/SnakeFoodCollisionSystem.h"

#include "engine/World.h"
#include "snake/Components.h"

void SnakeFoodCollisionSystem::OnUpdate(engine::World& world, const engine::Time&) {
    for (const engine::TriggerEvent& contact : physics_.TriggerEvents()) {
        FoodData* foodA = world.TryGet<FoodData>(contact.entityA);
        FoodData* orb = foodA != nullptr ? foodA : world.TryGet<FoodData>(contact.entityB);
        if (orb == nullptr) continue;
        SnakePointsData* eater = world.TryGet<SnakePointsData>(foodA != nullptr ? contact.entityB : contact.entityA);
        if (eater == nullptr) continue;
        if (orb->shouldDestroy) continue;
        eater->points += orb->foodValue;
        orb->shouldDestroy = true;
    }
}
