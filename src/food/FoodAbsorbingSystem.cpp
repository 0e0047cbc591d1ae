/*
 * Carries out the pulls that DestroyFoodSystem starts, moving orbs with an active FoodAbsorbData
 * towards their point and clearing the flags in both components once they are within 0.5 units.
 */
#include "food/FoodAbsorbingSystem.h"

#include "engine/Components.h"
#include "engine/World.h"
#include "snake/Components.h"

void FoodAbsorbingSystem::OnUpdate(engine::World& world, const engine::Time& time) {
    // Unclamped: a frame longer than 1 / kSpeed overshoots the point and comes back later.
    const float share = time.deltaTime * kSpeed;
    world.View<engine::Translation, FoodAbsorbData, FoodData>().Each(
        [share](engine::Translation& position, FoodAbsorbData& pull, FoodData& food) {
            if (!pull.isAbsorbing) return;
            if (engine::Distance(position.value, pull.positionToMove) > kArrivalDistance) {
                // With a 0.02 s frame the share is 0.1, so an orb 10 units away moves 1 and has 9
                // left.
                position.value += (pull.positionToMove - position.value) * share;
                return;
            }
            pull.isAbsorbing = false;
            food.absorbed = false;
            food.isAbsorbing = false;
        });
}
