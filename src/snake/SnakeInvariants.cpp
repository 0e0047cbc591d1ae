/*
 * Checks that a snake's entities agree with each other and returns the first mismatch as text, or
 * an empty string when all checks pass. The head is checked first because its piece count sizes
 * the later steps. The pieces are then sorted into slots by index, and the chain is walked from
 * the head to the tail. Nothing is changed.
 */
#include "snake/SnakeInvariants.h"

#include <vector>

#include "engine/World.h"
#include "snake/Components.h"
#include "snake/ECSSnake.h"

using engine::Entity;

std::string CheckSnakeInvariants(const engine::World& world, const ECSSnake& snake) {
    const std::string who = "snake " + std::to_string(snake.snakeId) + ": ";
    const Entity head = snake.snakeHead;
    const auto* data = world.TryGet<SnakeHeadData>(head);
    const auto* parts = world.TryGet<SnakeHeadPartsData>(head);
    const auto* trail = world.TryGet<SnakeTrail>(head);
    const auto* last = world.TryGet<SnakeLastPartData>(head);
    if (!data || !parts || !trail || !last) return who + "the head is gone or lacks its components";
    if (data->snakeId != snake.snakeId) return who + "the head carries id " + std::to_string(data->snakeId);
    const auto* group = world.TryGet<SnakeGroupData>(head);
    if (!group || group->group != snake.snakeId) return who + "the head is not in its snake's group";
    const int n = parts->snakeParts;
    // The trail has one element for the head and one per piece, so 3 pieces need 4.
    if (trail->size() != static_cast<std::size_t>(n) + 1)
        return who + "trail of " + std::to_string(trail->size()) + " for " + std::to_string(n) + " pieces";

    std::vector<Entity> byIndex(static_cast<std::size_t>(n) + 1);
    // With the head in slot 0, piece 1 can be checked like the others: it must follow the slot
    // before it.
    byIndex[0] = head;
    for (const Entity e : world.Group(SnakeGroupData{snake.snakeId})) {
        const auto* piece = world.TryGet<PieceData>(e);
        if (piece == nullptr) continue;
        const int i = piece->pieceIndex;
        // The range is tested before the index is used; 0 is refused because that slot belongs to
        // the head.
        if (i < 1 || i > n) return who + "a piece has index " + std::to_string(i) + " of " + std::to_string(n);
        if (!byIndex[static_cast<std::size_t>(i)].IsNull()) return who + "two pieces have index " + std::to_string(i);
        if (piece->snakeId != snake.snakeId) return who + "piece " + std::to_string(i) + " names another snake";
        if (piece->teamId != data->teamId) return who + "piece " + std::to_string(i) + " is on another team";
        byIndex[static_cast<std::size_t>(i)] = e;
    }
    for (int i = 1; i <= n; ++i) {
        const Entity e = byIndex[static_cast<std::size_t>(i)];
        // Duplicates were refused above, so an empty slot here means that no piece carries this
        // index.
        if (e.IsNull()) return who + "piece " + std::to_string(i) + " is missing";
        const auto* node = world.TryGet<PieceNodeData>(e);
        if (!node || node->entityToFollow != byIndex[static_cast<std::size_t>(i - 1)])
            return who + "piece " + std::to_string(i) + " does not follow the one ahead of it";
    }
    // For a snake without pieces, slot n is the head, so lastPiece must then name the head itself.
    if (last->lastPiece != byIndex[static_cast<std::size_t>(n)]) return who + "lastPiece is not the tail";
    return {};
}
