#pragma once
// Head steering: every frame the three systems turn and advance the heads and write each head's
// position into element 0 of its trail.
//   PlayerSnakeHeadMoveSystem  the player's head, from the joystick axes; moves the player tracker
//                              and charges the sprint cost
//   SnakeHeadMoveSystem        every bot head, towards the target bot behaviour chose
//   SnakeBabyHeadMoveSystem    the baby companion, after the player; hands its surplus points over
// Heads advance by fixed steps per frame, not by the measured frame time.
#include "engine/Math.h"
#include "engine/Systems.h"

class SnakeSpawner;

namespace steering {
inline constexpr float kPlayerStep = 0.04f;
inline constexpr float kBotStep = 0.038f;
inline constexpr float kPlayerArenaRadius = 350;
inline constexpr float kBotArenaRadius = 340;
inline constexpr float kTargetReachedDistance = 3;
inline constexpr float kBabyFollowDistance = 50;
inline constexpr int kBabyPointsKept = 150;
inline constexpr int kSprintCostFloor = 200;  // the cost is taken while points > 200

// True when `p` lies outside the duel field whose bottom-right corner is `corner` (x > 0, z < 0);
// the border counts as inside.
[[nodiscard]] constexpr bool OutsideDuelField(engine::float3 p, engine::float3 corner) {
    return p.x > corner.x || p.x < -corner.x || p.z < corner.z || p.z > -corner.z;
}
} // namespace steering

class PlayerSnakeHeadMoveSystem final : public engine::System {
public:
    explicit PlayerSnakeHeadMoveSystem(SnakeSpawner& spawner) : spawner_(spawner) {}
    void OnUpdate(engine::World& world, const engine::Time& time) override;

private:
    SnakeSpawner& spawner_;
};

class SnakeHeadMoveSystem final : public engine::System {
public:
    explicit SnakeHeadMoveSystem(SnakeSpawner& spawner) : spawner_(spawner) {}
    void OnUpdate(engine::World& world, const engine::Time& time) override;

private:
    SnakeSpawner& spawner_;
};

class SnakeBabyHeadMoveSystem final : public engine::System {
public:
    explicit SnakeBabyHeadMoveSystem(SnakeSpawner& spawner) : spawner_(spawner) {}
    void OnUpdate(engine::World& world, const engine::Time& time) override;

private:
    SnakeSpawner& spawner_;
};
