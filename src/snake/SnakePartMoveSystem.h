#pragma once
// Body following: every trail point closes a fixed fraction (the head's headDiff; twice that for
// the first piece) of its distance to the point ahead, then every living snake's pieces are put on
// their trail points. Dead and frozen heads relax too; pieces of destroyed snakes stay put.
#include <vector>

#include "engine/Math.h"
#include "engine/Systems.h"

class SnakeSpawner;

class SnakePartMoveSystem final : public engine::System {
public:
    explicit SnakePartMoveSystem(SnakeSpawner& spawner) : spawner_(spawner) {}
    void OnUpdate(engine::World& world, const engine::Time& time) override;

private:
    SnakeSpawner& spawner_;
    std::vector<engine::float3> positions_;  // one snake's trail, reused from snake to snake
};
