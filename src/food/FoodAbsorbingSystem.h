#pragma once
// Moves every pulled orb a share of the way to its point each frame. On arrival the orb is free to
// be caught again, so an orb reaches a moving head in a chain of short hops.
#include "engine/Systems.h"

class FoodAbsorbingSystem final : public engine::System {
public:
    static constexpr float kSpeed = 5;            // share of the remaining way per second
    static constexpr float kArrivalDistance = 0.5f;

    void OnUpdate(engine::World& world, const engine::Time& time) override;
};
