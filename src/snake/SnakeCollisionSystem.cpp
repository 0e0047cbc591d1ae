#include "snake/SnakeCollisionSystem.h"

#include "engine/World.h"
#include "snake/Components.h"

void SnakeCollisionSystem::OnUpdate(engine::World& world, const engine::Time&) {
    // Only a head or a piece takes part in a kill: the contacts of the other bodies are not looked for.
    const auto killers = [&world](engine::Entity body) {
        return world.Has<SnakeHeadData>(body) || world.Has<PieceData>(body);
    };
    for (const engine::TriggerEvent& contact : physics_.TriggerEvents(killers)) {
        const PieceData* pieceA = world.TryGet<PieceData>(contact.entityA);
        const PieceData* piece = pieceA != nullptr ? pieceA : world.TryGet<PieceData>(contact.entityB);
        if (piece == nullptr) continue;
        SnakeHeadData* head = world.TryGet<SnakeHeadData>(pieceA != nullptr ? contact.entityB : contact.entityA);
        if (head == nullptr) continue;
        if (head->isImmune || head->isDead || head->shouldDestroy) continue;
        if (piece->teamId == head->teamId || piece->snakeId == head->snakeId) continue;

        head->shouldDestroy = true;
        head->isDead = true;
        if (onPlayerKill && piece->snakeId == LivingPlayerSlot(world)) onPlayerKill(head->snakeId);
    }
}

int SnakeCollisionSystem::LivingPlayerSlot(engine::World& world) {
    int slot = -1;
    world.View<const SnakeHeadData, const PlayerData>().Each([&slot](const SnakeHeadData& head, const PlayerData&) {
        if (!head.isDead) slot = head.snakeId;
    });
    return slot;
}
