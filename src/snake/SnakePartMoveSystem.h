#pragma once
// Body following: every trail point closes a fixed fraction (the head's headDiff; twice that for
// the first piece) of its distance to the point ahead, then every living snake's pieces are put on
// their trail points. Dead and frozen heads relax too; pieces of destroyed snakes stay put.
#include <array>
#include <span>

#include "engine/Systems.h"
#include "snake/Components.h"
#include "snake/SnakeSpawner.h"

class SnakePartMoveSystem final : public engine::System {
public:
    explicit SnakePartMoveSystem(SnakeSpawner& spawner) : spawner_(spawner) {}
    void OnUpdate(engine::World& world, const engine::Time& time) override;

private:
    SnakeSpawner& spawner_;
    // Each living snake's trail by snake id, for the placing pass; empty for the others.
    std::array<std::span<const SnakePartBuffer>, SnakeSpawner::kSnakeSlots> trails_;
};
