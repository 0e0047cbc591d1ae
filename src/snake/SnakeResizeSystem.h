#pragma once
// Growth and shrink: every frame each living head's body gets the number of pieces its points call
// for, added at or removed from the tail; then the points are published to the snake's ECSSnake
// and its scale is marked for the scale pass.
#include <vector>

#include "engine/Entity.h"
#include "engine/Systems.h"

class SnakeSpawner;

class SnakeResizeSystem final : public engine::System {
public:
    explicit SnakeResizeSystem(SnakeSpawner& spawner) : spawner_(spawner) {}
    void OnUpdate(engine::World& world, const engine::Time& time) override;

private:
    void Grow(engine::World& world, engine::Entity head, int count);
    void Shrink(engine::World& world, engine::Entity head, int count);

    SnakeSpawner& spawner_;
    std::vector<engine::Entity> heads_;  // set aside before the structural changes
};
