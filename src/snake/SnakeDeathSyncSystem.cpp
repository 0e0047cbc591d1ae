/*
 * Finishes the deaths that are marked on heads by shouldDestroy together with isDead. Each pass
 * first collects the marked heads and then changes them, bots before the player. Clearing
 * shouldDestroy makes a death count once, while isDead stays set.
 */
#include "snake/SnakeDeathSyncSystem.h"

#include <string>

#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/World.h"
#include "snake/Components.h"
#include "snake/ECSSnake.h"
#include "snake/SnakeSpawner.h"

namespace {

void RemovePhysicsBody(engine::World& world, engine::Entity head) {
    world.Remove<engine::CircleCollider>(head);
    world.Remove<engine::PhysicsVelocity>(head);
    world.Remove<engine::PhysicsMass>(head);
}

} // namespace

void SnakeDeathSyncSystem::OnUpdate(engine::World& world, const engine::Time&) {
    BotPass(world);
    PlayerPass(world);
}

void SnakeDeathSyncSystem::BotPass(engine::World& world) {
    // Heads are gathered before anything is removed, because removing components during the walk
    // could move the data being walked.
    dying_.clear();
    world.View<const SnakeHeadData, const SnakeHeadTargetData>().Each(
        [this](engine::Entity e, const SnakeHeadData& head, const SnakeHeadTargetData&) {
            if (head.shouldDestroy && head.isDead) dying_.push_back(e);
        });
    for (const engine::Entity e : dying_) {
        SnakeHeadData& head = world.Get<SnakeHeadData>(e);
        engine::Log("Snake head with id : " + std::to_string(head.snakeId) + " Triggered!");
        // The handle of the ai entity is stored in the component, so the entity is destroyed
        // before the component goes.
        world.Destroy(world.Get<SnakeHeadTargetData>(e).ai);
        world.Remove<SnakeHeadTargetData>(e);
        RemovePhysicsBody(world, e);
        // Removing components may move them: look the head up again.
        SnakeHeadData& dead = world.Get<SnakeHeadData>(e);
        dead.shouldDestroy = false;
        if (ECSSnake* snake = SnakeInSlot(dead.snakeId)) {
            snake->isDestroyed = true;
            // Babies and snakes that leave no food are not counted as bot deaths.
            if (!snake->dontSpawnFood && !dead.isBabySnake) ++SnakeSpawner::Instance->botDeaths;
        }
    }
}

void SnakeDeathSyncSystem::PlayerPass(engine::World& world) {
    dying_.clear();
    world.View<const SnakeHeadData, const PlayerData>().Each(
        [this](engine::Entity e, const SnakeHeadData& head, const PlayerData&) {
            if (head.shouldDestroy && head.isDead) dying_.push_back(e);
        });
    // The match is asked only when a player head has died; an unset callback counts as no duel.
    const bool duel = !dying_.empty() && isDuelMatch && isDuelMatch();
    for (const engine::Entity e : dying_) {
        const int snakeId = world.Get<SnakeHeadData>(e).snakeId;
        ECSSnake* snake = SnakeInSlot(snakeId);
        // The death is final outside a duel, or in a duel when an earlier death has already set
        // isDuelModeDestroyed.
        if (!duel || (snake != nullptr && snake->isDuelModeDestroyed)) {
            RemovePhysicsBody(world, e);
            world.Get<SnakeHeadData>(e).shouldDestroy = false;
            if (snake != nullptr) snake->isDestroyed = true;
            continue;
        }
        // A lost life: the head keeps its body and stays frozen until the duel is continued or ends.
        world.Get<SnakeHeadData>(e).shouldDestroy = false;
        if (snake != nullptr) {
            snake->sprinting = false;
            snake->isDuelModeDestroyed = true;
        }
    }
}

ECSSnake* SnakeDeathSyncSystem::SnakeInSlot(int snakeId) {
    SnakeSpawner* spawner = SnakeSpawner::Instance;
    // The index is checked before the table is read, so an id of -1 yields null.
    if (spawner == nullptr || snakeId < 0 || snakeId >= SnakeSpawner::kSnakeSlots) return nullptr;
    return spawner->snakes[static_cast<std::size_t>(snakeId)].get();
}
