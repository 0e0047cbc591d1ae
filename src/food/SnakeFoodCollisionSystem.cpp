/*
 * Pays for eaten orbs: a contact between an orb and an entity with SnakePointsData adds the orb's
 * value to that entity's points and marks the orb for DestroyFoodSystem to remove.
 */
#include "food/SnakeFoodCollisionSystem.h"

#include "engine/Physics.h"
#include "engine/World.h"
#include "snake/Components.h"

void SnakeFoodCollisionSystem::OnUpdate(engine::World& world, const engine::Time&) {
    // Only an eater's contacts with orbs are looked for, not those of the other bodies, nor the
    // pieces a head touches.
    const auto eaters = [&world](engine::Entity body) { return world.Has<SnakePointsData>(body); };
    bool playerAte = false;
    for (const engine::TriggerEvent& contact : physics_.TriggerEvents(eaters, PhysicsLayer::kFood)) {
        FoodData* foodA = world.TryGet<FoodData>(contact.entityA);
        FoodData* orb = foodA != nullptr ? foodA : world.TryGet<FoodData>(contact.entityB);
        if (orb == nullptr) continue;
        const engine::Entity eaterEntity = foodA != nullptr ? contact.entityB : contact.entityA;
        SnakePointsData* eater = world.TryGet<SnakePointsData>(eaterEntity);
        if (eater == nullptr) continue;
        // Two eaters can touch one orb in the same step; the mark left by the first contact stops
        // the orb from paying twice.
        if (orb->shouldDestroy) continue;
        eater->points += orb->foodValue;
        orb->shouldDestroy = true;
        playerAte = playerAte || world.Has<PlayerData>(eaterEntity);
    }
    // Called at most once per update, however many orbs the player ate.
    if (playerAte && onPlayerAte) onPlayerAte();
}
