// The snake spawner's entity side: the templates of heads and pieces, and building a snake from them.
#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/World.h"
#include "core/GameContext.h"
#include "snake/Components.h"
#include "snake/SnakeHeadMoveSystems.h"
#include "snake/SnakeSpawner.h"

using engine::Entity;
using engine::float3;

namespace {

// Heights of the child visuals above their head or piece: the glow lies under the balls, the mask
// and crown over the head's ball.
constexpr float kGlowHeight = -0.5f;
constexpr float kHeadBallHeight = 0.1f;
constexpr float kMaskHeight = 0.2f;
constexpr float kCrownHeight = 0.3f;
// Each piece made with the snake is drawn this much below the one ahead of it.
constexpr float kPieceBallStep = 0.001f;

Entity MakeVisual(engine::World& world, Entity owner, MeshKind mesh, MaterialId material, float height) {
    const Entity e = world.Create();
    world.Add(e, engine::Prefab{});
    world.Add(e, engine::Translation{{0, height, 0}});
    world.Add(e, RenderMesh{mesh});
    world.Add(e, RenderMaterial{material});
    world.AttachChild(owner, e);
    return e;
}

// A trigger body that rides with a head (it copies the head's place every frame).
Entity MakeDetector(engine::World& world, Entity head, float radius, std::uint32_t layer, std::uint32_t meets) {
    const Entity e = world.Create();
    world.Add(e, engine::Prefab{});
    world.Add(e, engine::Translation{});
    world.Add(e, engine::Rotation{});
    world.Add(e, engine::CircleCollider{radius, 1, layer, meets});
    world.Add(e, engine::PhysicsVelocity{});
    world.Add(e, engine::PhysicsMass{});
    world.LinkChild(head, e);
    return e;
}

void SetMaterial(engine::World& world, Entity visual, const std::shared_ptr<Material>& material, MeshKind mesh) {
    world.Add(visual, RenderMesh{mesh});
    world.Add(visual, RenderMaterial{material->id});
}

// A new body keeps this far inside the edge its head turns back at.
constexpr float kLayingMargin = 4;
// Where the way back would leave the field, it turns by this much at a time (always the same way,
// so the body curls rather than zigzags).
constexpr float kLayingTurn = std::numbers::pi_v<float> / 18;
constexpr int kLayingTurns = 36;
// Each lap along the edge keeps this many body widths inside the last one.
constexpr float kLapPitchWidths = 1.5f;

// How far `p` lies outside the field, shrunk by `margin` (negative inside).
[[nodiscard]] float Outside(const TrailField& field, float3 p, float margin) {
    if (field.duel) {
        return std::max(std::fabs(p.x) - (field.corner.x - margin), std::fabs(p.z) - (-field.corner.z - margin));
    }
    return engine::Length(engine::XZ(p)) - (field.radius - margin);
}

[[nodiscard]] float3 Turned(float3 d, float angle) {
    const float c = std::cos(angle), s = std::sin(angle);
    return {d.x * c - d.z * s, 0, d.x * s + d.z * c};
}

} // namespace

void LayOutTrail(SnakeTrail& trail, const TrailField& field, float3 head, float firstGap, float gap, float bodyWidth) {
    if (trail.empty()) return;
    trail[0].savedPosition = head;
    // The edge's length, for shrinking the field by a lap's pitch over one lap.
    const float perimeter = field.duel ? 4 * (field.corner.x - field.corner.z) : 2 * std::numbers::pi_v<float> * field.radius;
    const float deepest = 0.8f * (field.duel ? std::min(field.corner.x, -field.corner.z) : field.radius);
    float margin = std::min(kLayingMargin, deepest);
    float3 direction{0, 0, -1};  // straight behind a head that faces +z
    float3 previous = head;
    for (std::size_t i = 1; i < trail.size(); ++i) {
        const float step = i == 1 ? firstGap : gap;
        // A point may leave the field only by coming no further out than the one before it, so a
        // head that starts outside lays its body back towards the field.
        const float allowed = std::max(0.0f, Outside(field, previous, margin));
        float3 next = previous;
        bool turned = false;
        for (int k = 0; k < kLayingTurns; ++k) {
            const float3 candidate = previous + direction * step;
            if (Outside(field, candidate, margin) <= allowed) {
                next = candidate;
                break;
            }
            direction = Turned(direction, kLayingTurn);
            turned = true;
        }
        if (turned && perimeter > 0) margin = std::min(deepest, margin + kLapPitchWidths * bodyWidth * step / perimeter);
        trail[i].savedPosition = next;
        previous = next;
    }
}

void SnakeSpawner::ConvertTemplates() {
    const auto base = [this](MaterialKind kind, Color color) {
        auto m = std::make_shared<Material>(Material{kind, color, std::nullopt, {}});
        materials.Add(m);
        return m;
    };
    sprintMat = base(MaterialKind::Glow, Color::White(0));
    solidColor = base(MaterialKind::Solid, Color::White(1));
    transparentColor = base(MaterialKind::Transparent, Color::White(0.5f));
    maskMat = base(MaterialKind::Mask, Color::White(1));
    noCrown = base(MaterialKind::NoCrown, Color::White(0));
    crown = base(MaterialKind::Crown, Color::White(1));

    const SceneConfig::Colliders& radii = game.config.colliders;

    // The piece.
    {
        const Entity piece = world.Create();
        world.Add(piece, engine::Prefab{});
        world.Add(piece, engine::Translation{});
        world.Add(piece, engine::NonUniformScale{});
        world.Add(piece, PieceData{});
        world.Add(piece, PieceNodeData{});
        world.Add(piece, PieceScaleData{});
        world.Add(piece, engine::CircleCollider{radii.piece, 1, PhysicsLayer::kPiece,
                                                PhysicsLayer::kHead | PhysicsLayer::kBotSensor});
        const Entity glow = MakeVisual(world, piece, square, sprintMat->id, kGlowHeight);
        const Entity ball = MakeVisual(world, piece, quad, solidColor->id, 0);
        world.Add(piece, SnakeGlowData{glow});
        world.Add(piece, SnakeBallColorData{ball});
        snakePieceEntity = piece;
    }

    // The heads: bots (and the baby) carry a steering target and a sensor; every head carries a
    // food detector, so that bots pull food towards them as the player does.
    const auto makeHead = [&](bool player) {
        const Entity head = world.Create();
        world.Add(head, engine::Prefab{});
        world.Add(head, engine::Translation{});
        world.Add(head, engine::Rotation{});
        world.Add(head, engine::NonUniformScale{});
        world.Add(head, SnakeHeadData{});
        world.Add(head, SnakeHeadPartsData{});
        world.Add(head, SnakePointsData{});
        world.Add(head, SnakeLastPartData{head});
        world.Add(head, PieceScaleData{});
        world.Add(head, engine::CircleCollider{radii.head, 1, PhysicsLayer::kHead,
                                               PhysicsLayer::kPiece | PhysicsLayer::kFood});
        world.Add(head, engine::PhysicsVelocity{});
        world.Add(head, engine::PhysicsMass{});
        const Entity glow = MakeVisual(world, head, square, sprintMat->id, kGlowHeight);
        const Entity ball = MakeVisual(world, head, quad, solidColor->id, kHeadBallHeight);
        const Entity mask = MakeVisual(world, head, square, maskMat->id, kMaskHeight);
        const Entity crownVisual = MakeVisual(world, head, MeshKind::Crown, noCrown->id, kCrownHeight);
        world.Add(head, SnakeGlowData{glow});
        world.Add(head, SnakeBallColorData{ball});
        world.Add(head, SnakeMaskData{mask});
        world.Add(head, SnakeCrownData{crownVisual});

        const Entity detector = MakeDetector(world, head, radii.foodDetector, PhysicsLayer::kFoodDetector, PhysicsLayer::kFood);
        world.Add(detector, FoodDetectData{head, {}});
        if (player) {
            world.Add(head, PlayerData{});
        } else {
            const Entity sensor = MakeDetector(world, head, radii.botSensor, PhysicsLayer::kBotSensor,
                                               PhysicsLayer::kPiece | PhysicsLayer::kFood);
            AIData ai;
            ai.headTargetData = head;
            world.Add(sensor, ai);
            world.Add(head, SnakeHeadTargetData{sensor, {}, {}, false, false});
        }
        return head;
    };
    snakeHeadEntity = makeHead(false);
    playerSnakeHeadEntity = makeHead(true);
}

std::pair<Entity, Entity> SnakeSpawner::SpawnSnake(ECSSnake& snake, int snakeIndex, int snakeSize, float3 spawnPos,
                                                   bool isPlayer, std::string_view team, bool isBaby) {
    const Entity head = world.Instantiate(isPlayer ? playerSnakeHeadEntity : snakeHeadEntity);

    int t = TeamNumber(team);
    engine::Log("Team id : " + std::to_string(t));
    if (isBaby) {
        world.Add(head, BabySnakeData{});
        if (playerSnake) t = playerSnake->teamId == -1 ? playerSnake->snakeId : playerSnake->teamId;
    }
    const int headTeam = t == -1 ? snakeIndex : t;
    const bool duel = DuelMatch();

    world.Add(head, engine::Translation{spawnPos});
    world.Add(head, engine::Rotation{engine::quaternion::Identity()});
    // The detectors move in world space: they start where their head does, not at the centre,
    // so a first contact pass never senses what lies around the origin.
    for (const engine::Child& child : world.GetBuffer<engine::Child>(head)) {
        if (world.Has<engine::Parent>(child.value)) continue;
        if (auto* placed = world.TryGet<engine::Translation>(child.value)) placed->value = spawnPos;
    }
    SnakeHeadData data;
    data.snakeId = snakeIndex;
    data.speed = 25;
    data.snakeRotationSpeed = 8;
    data.speedMultiplier = 1;
    data.headDiff = isPlayer ? 0.35f : 0.25f;
    data.shouldDestroy = false;
    data.isDead = false;
    data.isImmune = true;
    data.teamId = headTeam;
    data.isDuelMode = duel;
    data.isBabySnake = isBaby;
    world.Add(head, data);
    world.Add(head, engine::NonUniformScale{{1, 1, 1}});
    world.Add(head, SnakeGroupData{snakeIndex});
    world.Add(head, SnakeHeadPartsData{snake.GetSnakeParts(), snake.GetSnakeParts()});
    world.Add(head, SnakePointsData{snake.points});
    world.Add(head, PieceScaleData{0, 1.0f});

    if (!isPlayer) {
        const Entity ai = world.Get<SnakeHeadTargetData>(head).ai;
        if (auto* sensor = world.TryGet<AIData>(ai)) {
            sensor->snakeId = snakeIndex;
            sensor->counter = 0;
            sensor->teamId = headTeam;
            sensor->isDuelMode = duel;
            sensor->isBabySnake = isBaby;
        }
        world.Add(head, SnakeHeadTargetData{ai, {}, {}, false, false});
    }

    SetMaterial(world, world.Get<SnakeGlowData>(head).glowEntity, snake.sprintMat, square);
    const Entity headBall = world.Get<SnakeBallColorData>(head).snakeBallEntity;
    SetMaterial(world, headBall, snake.GetNextColor(), quad);
    world.Add(headBall, engine::Translation{{0, kHeadBallHeight, 0}});
    SetMaterial(world, world.Get<SnakeMaskData>(head).entityData, snake.maskMat, square);

    // The body starts laid out behind the head, spaced as it will be once the head moves at its
    // normal speed: a body heaped on the spawn point would unroll for tens of seconds and kill
    // whoever crosses the heap.
    SnakeTrail& trail = world.AddBuffer<SnakePartBuffer>(head);
    trail.assign(static_cast<std::size_t>(snakeSize) + 1, SnakePartBuffer{spawnPos});
    {
        const float v = data.speed * static_cast<float>(data.speedMultiplier) *
                        (isPlayer ? steering::kPlayerStep : steering::kBotStep);
        const float k = data.headDiff;
        const float firstGap = std::max(0.0f, v * (1 - 2 * k) / (2 * k));
        const float gap = v * (1 - k) / k;
        TrailField field;
        field.duel = duel;
        field.radius = isPlayer ? steering::kPlayerArenaRadius : steering::kBotArenaRadius;
        field.corner = duelCorner;
        const float bodyWidth = 2 * game.config.colliders.piece * snake.GetSnakeScale();
        LayOutTrail(trail, field, spawnPos, firstGap, gap, bodyWidth);
    }

    Entity previous = head;
    for (int i = 1; i <= snakeSize; ++i) {
        const Entity piece = world.Instantiate(snakePieceEntity);
        world.Add(piece, engine::Translation{trail[static_cast<std::size_t>(i)].savedPosition});
        world.Add(piece, engine::NonUniformScale{{1, 1, 1}});
        world.Add(piece, PieceData{snakeIndex, i, {}, headTeam});
        world.Add(piece, PieceScaleData{i, 1.0f});
        world.Add(piece, PieceNodeData{previous});
        world.Add(piece, SnakeGroupData{snakeIndex});
        SetMaterial(world, world.Get<SnakeGlowData>(piece).glowEntity, snake.sprintMat, square);
        const Entity ball = world.Get<SnakeBallColorData>(piece).snakeBallEntity;
        SetMaterial(world, ball, snake.GetNextColor(), quad);
        world.Add(ball, engine::Translation{{0, -kPieceBallStep * static_cast<float>(i), 0}});
        previous = piece;
    }
    world.Get<SnakeLastPartData>(head).lastPiece = previous;
    return {head, previous};
}
