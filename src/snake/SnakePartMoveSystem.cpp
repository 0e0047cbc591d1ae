#include "snake/SnakePartMoveSystem.h"

#include <cassert>

#include "engine/World.h"

void SnakePartMoveSystem::OnUpdate(engine::World& world, const engine::Time&) {
    world.View<SnakeTrail, const SnakeHeadData>().Each([](SnakeTrail& trail, const SnakeHeadData& head) {
        const float t = head.headDiff;
        // Front to back, so each point follows the point ahead of it where it is this frame.
        for (std::size_t i = 1; i < trail.size(); ++i) {
            const float k = i == 1 ? 2 * t : t;
            trail[i].savedPosition += (trail[i - 1].savedPosition - trail[i].savedPosition) * k;
        }
    });

    // The pieces are placed in one sweep over all of them, each reading its own snake's trail, which
    // stays where it is until the next structural change.
    for (std::size_t id = 0; id < trails_.size(); ++id) {
        const ECSSnake* snake = spawner_.snakes[id].get();
        const SnakeTrail* trail =
            snake != nullptr && !snake->isDestroyed ? world.TryGet<SnakeTrail>(snake->snakeHead) : nullptr;
        trails_[id] = trail != nullptr ? std::span<const SnakePartBuffer>(*trail) : std::span<const SnakePartBuffer>();
    }
    world.View<engine::Translation, const PieceData>().Each([this](engine::Translation& position, const PieceData& piece) {
        if (piece.snakeId < 0 || static_cast<std::size_t>(piece.snakeId) >= trails_.size()) return;
        const std::span<const SnakePartBuffer> trail = trails_[static_cast<std::size_t>(piece.snakeId)];
        if (trail.empty()) return;
        assert(piece.pieceIndex > 0 && static_cast<std::size_t>(piece.pieceIndex) < trail.size() &&
               "a piece's index lies outside its snake's trail");
        position.value = trail[static_cast<std::size_t>(piece.pieceIndex)].savedPosition;
    });
}
