/*
 * Turns contacts between detectors and orbs into catches by marking the orb absorbed and storing
 * its pull point; DestroyFoodSystem later sees the mark and starts the pull.
 */
#include "food/FoodDetectCollisionSystem.h"

#include "engine/Physics.h"
#include "engine/World.h"
#include "snake/Components.h"

void FoodDetectCollisionSystem::OnUpdate(engine::World& world, const engine::Time&) {
    // Only a detector's contacts with orbs are looked for, not those of the other bodies.
    const auto catchers = [&world](engine::Entity body) { return world.Has<FoodDetectData>(body); };
    for (const engine::TriggerEvent& contact : physics_.TriggerEvents(catchers, PhysicsLayer::kFood)) {
        FoodData* foodA = world.TryGet<FoodData>(contact.entityA);
        FoodData* orb = foodA != nullptr ? foodA : world.TryGet<FoodData>(contact.entityB);
        if (orb == nullptr) continue;
        const FoodDetectData* detector =
            world.TryGet<FoodDetectData>(foodA != nullptr ? contact.entityB : contact.entityA);
        if (detector == nullptr) continue;
        // An orb already caught keeps its point, so when two detectors touch it, the contact
        // handled first wins.
        if (orb->absorbed) continue;
        orb->absorbed = true;
        orb->positionToMove = detector->currentPos;
    }
}
