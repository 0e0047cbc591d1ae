#include "snake/SnakeCollisionSystem.h"

#include "engine/World.h"
#include "snake/Components.h"

void SnakeCollisionSystem::OnUpdate(engine::World& world, const engine::Time&) {
    // Only a head touching a piece makes a kill: the contacts of the other bodies, and the orbs a
    // head touches, are not looked for.
    const auto killers = [&world](engine::Entity body) { return world.Has<SnakeHeadData>(body); };
    // A head meets hundreds of pieces, so the components are looked up through pools found once;
    // they are found again after the watchers have heard of a kill, whatever those do.
    engine::Lookup<SnakeHeadData> heads = world.LookupOf<SnakeHeadData>();
    engine::Lookup<const PieceData> pieces = world.LookupOf<const PieceData>();
    engine::Entity lastB;  // the second entity of the last contact (none at first), and its head data
    SnakeHeadData* lastHeadB = nullptr;
    for (const engine::TriggerEvent& contact : physics_.TriggerEvents(killers, PhysicsLayer::kPiece)) {
        // The head is found first: there are a few dozen, so their data stays near at hand, and an
        // immune or dead head need not look at the piece at all. Contacts come piece by piece, so
        // runs of them name the same head: the last one found is kept.
        if (contact.entityB != lastB) {
            lastB = contact.entityB;
            lastHeadB = heads.TryGet(lastB);
        }
        SnakeHeadData* headB = lastHeadB;
        SnakeHeadData* head = headB != nullptr ? headB : heads.TryGet(contact.entityA);
        if (head == nullptr) continue;
        if (head->isImmune || head->isDead || head->shouldDestroy) continue;
        const PieceData* piece = pieces.TryGet(headB != nullptr ? contact.entityA : contact.entityB);
        if (piece == nullptr) continue;
        if (piece->teamId == head->teamId || piece->snakeId == head->snakeId) continue;

        head->shouldDestroy = true;
        head->isDead = true;
        if (onPlayerKill && piece->snakeId == LivingPlayerSlot(world)) onPlayerKill(head->snakeId);
        if (onKill) onKill(head->snakeId, piece->snakeId);
        heads = world.LookupOf<SnakeHeadData>();
        pieces = world.LookupOf<const PieceData>();
        lastB = {};
        lastHeadB = nullptr;
    }
}

int SnakeCollisionSystem::LivingPlayerSlot(engine::World& world) {
    int slot = -1;
    world.View<const SnakeHeadData, const PlayerData>().Each([&slot](const SnakeHeadData& head, const PlayerData&) {
        if (!head.isDead) slot = head.snakeId;
    });
    return slot;
}
