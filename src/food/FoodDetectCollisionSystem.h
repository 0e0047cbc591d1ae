#pragma once
// A food detector touching a resting orb catches it: the orb is to be pulled to where the detector
// is now. The point stays fixed while the pull runs; it does not follow the head.
#include "engine/Systems.h"
#include "food/TriggerSource.h"

class FoodDetectCollisionSystem final : public engine::System {
public:
    explicit FoodDetectCollisionSystem(engine::Systems& systems) : contacts_(systems) {}
    void OnUpdate(engine::World& world, const engine::Time& time) override;

private:
    TriggerSource contacts_;
};
