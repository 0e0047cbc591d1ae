#include "snake/SnakePartMoveSystem.h"

#include <algorithm>
#include <cassert>

#include "engine/World.h"

void SnakePartMoveSystem::OnUpdate(engine::World& world, const engine::Time&) {
    // Front to back, so each point follows the point ahead of it where it is this frame. That makes
    // a trail one chain of steps, each waiting for the last; several trails are stepped side by
    // side, so that their chains overlap.
    relaxing_.clear();
    world.View<SnakeTrail, const SnakeHeadData>().Each([this](SnakeTrail& trail, const SnakeHeadData& head) {
        // A frozen or dead head holds its body as it lies: drawn onto the head it would become a
        // heap that kills whoever touches it, or drops its orbs in one pile.
        if (trail.size() > 1 && !head.isDead) relaxing_.push_back({trail.data(), trail.size(), head.headDiff});
    });
    const auto step = [](const Relaxing& r, std::size_t i) {
        const float t = r.headDiff;
        const float k = i == 1 ? 2 * t : t;
        r.points[i].savedPosition += (r.points[i - 1].savedPosition - r.points[i].savedPosition) * k;
    };
    for (std::size_t first = 0; first < relaxing_.size(); first += kSideBySide) {
        const std::size_t last = std::min(relaxing_.size(), first + kSideBySide);
        std::size_t longest = 0;
        for (std::size_t r = first; r < last; ++r) longest = std::max(longest, relaxing_[r].size);
        for (std::size_t i = 1; i < longest; ++i) {
            for (std::size_t r = first; r < last; ++r) {
                if (i < relaxing_[r].size) step(relaxing_[r], i);
            }
        }
    }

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
