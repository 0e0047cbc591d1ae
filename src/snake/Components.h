#pragma once
// Every component of the snake and food world, declared once. All are plain values with no
// references to scene objects: other entities are named by handle and checked before use.
#include <cstdint>

#include "engine/Entity.h"
#include "engine/Math.h"

using engine::Entity;
using engine::float3;

// On every head: motion parameters and life flags.
struct SnakeHeadData {
    int snakeId = 0;               // slot in the spawner's table (0-39)
    float speed = 25;              // forward speed before the multiplier
    float snakeRotationSpeed = 8;  // turn-rate factor
    int speedMultiplier = 1;       // 1 normal, 2 sprinting
    float headDiff = 0.25f;        // fraction by which each trail point closes on the one ahead per frame
    bool shouldDestroy = false;    // a death is waiting to be processed
    bool isDead = false;           // dead or frozen: not moved, not resized, cannot die again
    bool isImmune = false;         // cannot die by touching a body
    int teamId = 0;                // 0, 1, 2 for teams A, B, C; otherwise the snake's own id
    bool isDuelMode = false;       // spawned in a duel: the duel rectangle replaces the arena disc
    bool isBabySnake = false;
};

// On bot and baby heads: where the head is steering.
struct SnakeHeadTargetData {
    Entity ai;                     // the bot detector entity
    float3 moveDirection;          // explicit heading (flee or chase)
    float3 foodTarget;             // point to steer to
    bool isReachedPosition = false;  // came within 3 of foodTarget: keep the heading
    bool isAIMoveDirection = false;  // steer by moveDirection instead of foodTarget
};
inline void RemapEntities(SnakeHeadTargetData& c, const engine::EntityRemap& remap) { remap(c.ai); }

struct SnakeHeadPartsData {
    int snakeParts = 0;     // pieces that exist now
    int snakeNewParts = 0;  // pieces the current points call for
};

// The snake's live length score; authoritative while the snake lives.
struct SnakePointsData {
    int points = 0;
};

struct SnakeLastPartData {
    Entity lastPiece;  // the tail piece, or the head itself when the snake has no pieces
};
inline void RemapEntities(SnakeLastPartData& c, const engine::EntityRemap& remap) { remap(c.lastPiece); }

// One element of a head's trail buffer (engine::Buffer<SnakePartBuffer>): element 0 is the head,
// element i is where piece i is drawn. A head's trail holds snakeParts + 1 elements.
struct SnakePartBuffer {
    float3 savedPosition;
};
using SnakeTrail = engine::Buffer<SnakePartBuffer>;

struct PieceData {
    int snakeId = 0;
    int pieceIndex = 0;     // 1 next to the head ... snakeParts at the tail
    float3 positionToMove;  // zero at creation; nothing reads it
    int teamId = 0;         // copy of the owner head's teamId
};

struct PieceNodeData {
    Entity entityToFollow;  // the head for piece 1, otherwise piece pieceIndex - 1
};
inline void RemapEntities(PieceNodeData& c, const engine::EntityRemap& remap) { remap(c.entityToFollow); }

struct PieceScaleData {
    int pieceIndex = 0;      // 0 on the head
    float scaleData = 1.0f;  // the snake's current body scale
};

// Shared grouping value of the head and every piece of one snake; equals the snake's id.
// World::Group(SnakeGroupData{id}) lists the live entities of one snake.
struct SnakeGroupData {
    static constexpr bool kShared = true;
    int group = 0;
    bool operator==(const SnakeGroupData&) const = default;
};

// Links to the child visuals of heads and pieces.
struct SnakeGlowData { Entity glowEntity; };
struct SnakeBallColorData { Entity snakeBallEntity; };
struct SnakeMaskData { Entity entityData; };
struct SnakeCrownData { Entity crownEntity; };
inline void RemapEntities(SnakeGlowData& c, const engine::EntityRemap& remap) { remap(c.glowEntity); }
inline void RemapEntities(SnakeBallColorData& c, const engine::EntityRemap& remap) { remap(c.snakeBallEntity); }
inline void RemapEntities(SnakeMaskData& c, const engine::EntityRemap& remap) { remap(c.entityData); }
inline void RemapEntities(SnakeCrownData& c, const engine::EntityRemap& remap) { remap(c.crownEntity); }

// Tags.
struct PlayerData {};
struct BabySnakeData {};

// Authorable constants; nothing reads them (the live values are the ECSSnake fields).
struct SnakeConstData {
    float pieceForPoints = 19;
    float referenceScale = 1;
    int pointsForScale = 500;
    float scaleOffset = 0.04f;
};

// On a bot's detector entity.
struct AIData {
    int snakeId = 0;
    Entity headTargetData;  // the bot's head, whose position and rotation the detector copies
    Entity entityToChase;   // the food orb caught as the next target, or null
    Entity enemyEntity;     // a piece of another snake touched, to flee from or chase, or null
    bool isReachedFood = true;
    bool isEscape = false;
    bool isChase = false;
    bool isSprint = false;  // carried unchanged
    int counter = 0;        // paces the bot's choices
    bool isDead = false;
    int teamId = 0;
    bool isDuelMode = false;
    bool isBabySnake = false;
};
inline void RemapEntities(AIData& c, const engine::EntityRemap& remap) {
    remap(c.headTargetData);
    remap(c.entityToChase);
    remap(c.enemyEntity);
}

// On every food orb.
struct FoodData {
    int foodValue = 1;
    bool shouldDestroy = false;
    bool isNewSpawn = true;   // a fresh orb replaces this one when it is removed
    bool absorbed = false;    // a food detector has caught the orb
    bool isAbsorbing = false;
    float3 positionToMove;
};

// On a food detector: follows its head and catches orbs.
struct FoodDetectData {
    Entity headTargetData;
    float3 currentPos;
};
inline void RemapEntities(FoodDetectData& c, const engine::EntityRemap& remap) { remap(c.headTargetData); }

// Added to an orb while it is pulled towards a head.
struct FoodAbsorbData {
    bool isAbsorbing = false;
    float3 positionToMove;
};

// Authorable leftovers with no reader.
struct DestroyFoodData { bool shouldDestroy = false; };
struct FoodNotAbsorbData {};

// Trigger layers of the arena (engine::CircleCollider::belongsTo / collidesWith). Heads, food
// detectors and bot sensors are bodies; pieces and orbs are plain colliders, so they only ever meet
// one of those.
namespace PhysicsLayer {
inline constexpr std::uint32_t kHead = 1u << 0;
inline constexpr std::uint32_t kPiece = 1u << 1;
inline constexpr std::uint32_t kFood = 1u << 2;
inline constexpr std::uint32_t kFoodDetector = 1u << 3;
inline constexpr std::uint32_t kBotSensor = 1u << 4;
} // namespace PhysicsLayer
