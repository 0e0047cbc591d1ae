#include "food/FoodDetectSystem.h"

#include "engine/Components.h"
#include "engine/World.h"
#include "snake/Components.h"

void FoodDetectSystem::OnUpdate(engine::World& world, const engine::Time&) {
    world.View<engine::Translation, engine::Rotation, FoodDetectData>().Each(
        [&world](engine::Translation& position, engine::Rotation& rotation, FoodDetectData& detect) {
            // A detector whose head is gone stays where it was until it is destroyed with the head.
            const auto* headPosition = world.TryGet<engine::Translation>(detect.headTargetData);
            const auto* headRotation = world.TryGet<engine::Rotation>(detect.headTargetData);
            if (headPosition == nullptr || headRotation == nullptr) return;
            position.value = headPosition->value;
            rotation.value = headRotation->value;
            detect.currentPos = headPosition->value;
        });
}
