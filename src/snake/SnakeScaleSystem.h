#pragma once
// The body scale: for every living snake whose scale has changed, one scale for its head and all
// its pieces (and the trigger radii of the head, the pieces and the head's detectors).
#include "engine/Systems.h"

class SnakeSpawner;

class SnakeScaleSystem final : public engine::System {
public:
    explicit SnakeScaleSystem(SnakeSpawner& spawner) : spawner_(spawner) {}
    void OnUpdate(engine::World& world, const engine::Time& time) override;

private:
    SnakeSpawner& spawner_;
};
