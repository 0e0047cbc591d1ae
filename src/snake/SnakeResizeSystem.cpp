/*
 * Keeps each living snake's body in step with its points. OnUpdate lists the living heads, works
 * out the piece count each one's points call for, and hands the difference to Grow or Shrink. Both
 * change the head's trail and its chain of piece entities by the same amount, so the trail stays
 * one element longer than the body, and both leave lastPiece on the new tail. A change of count
 * also copies the points to the snake and sets scaleChanged, which SnakeScaleSystem acts on.
 */
#include "snake/SnakeResizeSystem.h"

#include <cassert>

#include "engine/Physics.h"
#include "engine/World.h"
#include "snake/Components.h"
#include "snake/SnakeSpawner.h"

using engine::Entity;

namespace {

// Pieces added by growth are drawn just beneath the piece before them.
constexpr float kGrownBallStep = 0.001f;

} // namespace

void SnakeResizeSystem::OnUpdate(engine::World& world, const engine::Time&) {
    heads_.clear();
    world.View<const SnakeTrail, const SnakeHeadPartsData, const SnakeLastPartData, const SnakeHeadData,
               const SnakePointsData>()
        .Each([this](Entity e, const SnakeTrail&, const SnakeHeadPartsData&, const SnakeLastPartData&,
                     const SnakeHeadData& head, const SnakePointsData&) {
            if (!head.isDead) heads_.push_back(e);
        });

    for (const Entity head : heads_) {
        auto& parts = world.Get<SnakeHeadPartsData>(head);
        const int points = world.Get<SnakePointsData>(head).points;
        parts.snakeNewParts = PiecesForPoints(points);
        // With 5 pieces and points that call for 7, d is 2 and two are added; a call for 3 gives
        // -2. At 0 the snake's own points and scale flag stay as they are until the count next
        // changes.
        const int d = parts.snakeNewParts - parts.snakeParts;
        if (d == 0) continue;
        if (d > 0) {
            Grow(world, head, d);
        } else {
            Shrink(world, head, -d);
        }
        const int id = world.Get<SnakeHeadData>(head).snakeId;
        ECSSnake* snake = id >= 0 && id < SnakeSpawner::kSnakeSlots ? spawner_.snakes[static_cast<std::size_t>(id)].get() : nullptr;
        if (snake != nullptr) {
            snake->points = points;
            snake->scaleChanged = true;
        }
    }
}

// Lengthens the trail first, then chains new pieces on behind the tail. From 5 pieces and a count
// of 2, the trail goes from 6 elements to 8 and the new pieces get indices 6 and 7.
void SnakeResizeSystem::Grow(engine::World& world, Entity head, int count) {
    const int id = world.Get<SnakeHeadData>(head).snakeId;
    ECSSnake* snake = spawner_.snakes[static_cast<std::size_t>(id)].get();
    SnakeTrail& trail = world.GetBuffer<SnakePartBuffer>(head);
    // Copied by value, since the insert may reallocate the buffer. The new points all start on the
    // old tail point and spread out as the trail is relaxed.
    const SnakePartBuffer last = trail.back();
    trail.insert(trail.end(), static_cast<std::size_t>(count), last);

    const Entity tail = world.Get<SnakeLastPartData>(head).lastPiece;
    const PieceData* tailPiece = world.TryGet<PieceData>(tail);
    // A body without pieces has no piece to copy: start from the piece template instead.
    const Entity source = tailPiece != nullptr ? tail : spawner_.snakePieceEntity;
    // Without pieces the tail is the head itself, so numbering starts at 1 and the team comes from
    // the head.
    const int k = tailPiece != nullptr ? tailPiece->pieceIndex : 0;
    const int teamId = tailPiece != nullptr ? tailPiece->teamId : world.Get<SnakeHeadData>(head).teamId;
    const engine::float3 tailPosition = world.Get<engine::Translation>(tail).value;

    Entity previous = tail;
    for (int j = 1; j <= count; ++j) {
        const Entity piece = world.Instantiate(source);
        world.Add(piece, engine::Translation{tailPosition});
        world.Add(piece, engine::NonUniformScale{{1, 1, 1}});
        world.Add(piece, PieceData{id, k + j, {}, teamId});
        world.Add(piece, PieceScaleData{k + j, 1.0f});
        // Links the piece to the one ahead of it; Shrink walks these links back towards the head.
        world.Add(piece, PieceNodeData{previous});
        world.Add(piece, SnakeGroupData{id});
        if (snake != nullptr) {
            const Entity ball = world.Get<SnakeBallColorData>(piece).snakeBallEntity;
            world.Add(ball, RenderMesh{spawner_.quad});
            world.Add(ball, RenderMaterial{snake->GetNextColor()->id});
            // Each ball lies a step lower than the one ahead: piece 6 sits at -0.007.
            world.Add(ball, engine::Translation{{0, -kGrownBallStep * static_cast<float>(k + j + 1), 0}});
            if (source == spawner_.snakePieceEntity) {
                world.Add(world.Get<SnakeGlowData>(piece).glowEntity, RenderMaterial{snake->sprintMat->id});
            }
        }
        previous = piece;
    }
    world.Get<SnakeLastPartData>(head).lastPiece = previous;
    auto& parts = world.Get<SnakeHeadPartsData>(head);
    parts.snakeParts = parts.snakeNewParts;
}

// Cuts the trail's end, then destroys pieces from the tail forwards. The count must stay below the
// trail's length, so that the head's own element survives.
void SnakeResizeSystem::Shrink(engine::World& world, Entity head, int count) {
    SnakeTrail& trail = world.GetBuffer<SnakePartBuffer>(head);
    assert(static_cast<std::size_t>(count) < trail.size() && "shrinking past the head");
    trail.resize(trail.size() - static_cast<std::size_t>(count));

    Entity piece = world.Get<SnakeLastPartData>(head).lastPiece;
    for (int i = 0; i < count && piece != head; ++i) {
        // Read before the piece is destroyed, as the link goes with it.
        const Entity ahead = world.Get<PieceNodeData>(piece).entityToFollow;
        world.Destroy(piece);
        piece = ahead;
    }
    // This is the head when no piece is left, which Grow relies on.
    world.Get<SnakeLastPartData>(head).lastPiece = piece;
    const int id = world.Get<SnakeHeadData>(head).snakeId;
    if (ECSSnake* snake = spawner_.snakes[static_cast<std::size_t>(id)].get()) snake->DecreaseNextColor(count);
    auto& parts = world.Get<SnakeHeadPartsData>(head);
    parts.snakeParts = parts.snakeNewParts;
}
