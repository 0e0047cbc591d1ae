#pragma once
// Keeps every food detector on its head: the detector takes the head's position and rotation and
// remembers the position as the point it pulls caught orbs to.
#include "engine/Systems.h"

class FoodDetectSystem final : public engine::System {
public:
    void OnUpdate(engine::World& world, const engine::Time& time) override;
};
