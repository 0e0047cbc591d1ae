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
    const auto step = [](SnakePartBuffer* points, std::size_t i, float k) {
        points[i].savedPosition += (points[i - 1].savedPosition - points[i].savedPosition) * k;
    };
    for (std::size_t first = 0; first < relaxing_.size(); first += kSideBySide) {
        const std::size_t count = std::min(relaxing_.size() - first, kSideBySide);
        // The trails of the group in locals, so that the loop over them reloads nothing; up to
        // the shortest trail's end every trail steps without asking whether it has ended.
        std::array<SnakePartBuffer*, kSideBySide> points{};
        std::array<std::size_t, kSideBySide> sizes{};
        std::array<float, kSideBySide> headDiffs{};
        std::size_t shortest = relaxing_[first].size, longest = 0;
        for (std::size_t r = 0; r < count; ++r) {
            const Relaxing& relaxing = relaxing_[first + r];
            points[r] = relaxing.points;
            sizes[r] = relaxing.size;
            headDiffs[r] = relaxing.headDiff;
            shortest = std::min(shortest, relaxing.size);
            longest = std::max(longest, relaxing.size);
        }
        // Every trail here has a point after the head.
        for (std::size_t r = 0; r < count; ++r) step(points[r], 1, 2 * headDiffs[r]);
        std::size_t i = 2;
        for (; i < shortest; ++i) {
            for (std::size_t r = 0; r < count; ++r) step(points[r], i, headDiffs[r]);
        }
        for (; i < longest; ++i) {
            for (std::size_t r = 0; r < count; ++r) {
                if (i < sizes[r]) step(points[r], i, headDiffs[r]);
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
