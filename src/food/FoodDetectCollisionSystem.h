#pragma once
// A food detector touching a resting orb catches it: the orb is to be pulled to where the detector
// is now. The point stays fixed while the pull runs; it does not follow the head.
#include "engine/Physics.h"
#include "engine/Systems.h"

class FoodDetectCollisionSystem final : public engine::System {
public:
    // Reads the contacts of `physics`, which must outlive the system.
    explicit FoodDetectCollisionSystem(const engine::Physics& physics) : physics_(physics) {}
    void OnUpdate(engine::World& world, const engine::Time& time) override;

private:
    const engine::Physics& physics_;
};
