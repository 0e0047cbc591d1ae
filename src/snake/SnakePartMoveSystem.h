#pragma once
// Body following: every trail point closes a fixed fraction (the head's headDiff; twice that for
// the first piece) of its distance to the point ahead, then every living snake's pieces are put on
// their trail points. Dead and frozen heads (SnakeHeadData::isDead) keep their bodies' shape;
// pieces of destroyed snakes stay put.
#include <array>
#include <span>
#include <vector>

#include "engine/Systems.h"
#include "snake/Components.h"
#include "snake/SnakeSpawner.h"

class SnakePartMoveSystem final : public engine::System {
public:
    explicit SnakePartMoveSystem(SnakeSpawner& spawner) : spawner_(spawner) {}
    void OnUpdate(engine::World& world, const engine::Time& time) override;

private:
    // A trail to relax this frame.
    struct Relaxing {
        SnakePartBuffer* points = nullptr;
        std::size_t size = 0;
        float headDiff = 0;
    };
    // Trails stepped side by side.
    static constexpr std::size_t kSideBySide = 8;

    SnakeSpawner& spawner_;
    std::vector<Relaxing> relaxing_;
    // Each living snake's trail by snake id, for the placing pass; empty for the others.
    std::array<std::span<const SnakePartBuffer>, SnakeSpawner::kSnakeSlots> trails_;
};
