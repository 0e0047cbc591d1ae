#include "food/SnakeFoodCollisionSystem.h"

#include "engine/World.h"
#include "snake/Components.h"

void SnakeFoodCollisionSystem::OnUpdate(engine::World& world, const engine::Time&) {
    // Only an orb or an eater takes part: the contacts of the other bodies are not looked for.
    const auto eaters = [&world](engine::Entity body) {
        return world.Has<FoodData>(body) || world.Has<SnakePointsData>(body);
    };
    for (const engine::TriggerEvent& contact : physics_.TriggerEvents(eaters)) {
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
