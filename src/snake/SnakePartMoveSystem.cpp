#include "snake/SnakePartMoveSystem.h"

#include <cassert>

#include "engine/World.h"
#include "snake/Components.h"
#include "snake/SnakeSpawner.h"

void SnakePartMoveSystem::OnUpdate(engine::World& world, const engine::Time&) {
    world.View<SnakeTrail, const SnakeHeadData>().Each([](SnakeTrail& trail, const SnakeHeadData& head) {
        const float t = head.headDiff;
        // Front to back, so each point follows the point ahead of it where it is this frame.
        for (std::size_t i = 1; i < trail.size(); ++i) {
            const float k = i == 1 ? 2 * t : t;
            trail[i].savedPosition += (trail[i - 1].savedPosition - trail[i].savedPosition) * k;
        }
    });

    for (const auto& snake : spawner_.snakes) {
        if (!snake || snake->isDestroyed) continue;
        const SnakeTrail* trail = world.TryGet<SnakeTrail>(snake->snakeHead);
        if (trail == nullptr) continue;
        positions_.clear();
        for (const SnakePartBuffer& point : *trail) positions_.push_back(point.savedPosition);
        for (const engine::Entity e : world.Group(SnakeGroupData{snake->snakeId})) {
            const PieceData* piece = world.TryGet<PieceData>(e);
            if (piece == nullptr) continue;
            assert(piece->pieceIndex > 0 && static_cast<std::size_t>(piece->pieceIndex) < positions_.size() &&
                   "a piece's index lies outside its snake's trail");
            world.Get<engine::Translation>(e).value = positions_[static_cast<std::size_t>(piece->pieceIndex)];
        }
    }
}
