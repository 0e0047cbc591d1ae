#include "bots/SnakeAICollisionSystem.h"

#include "engine/Physics.h"
#include "engine/World.h"
#include "snake/Components.h"

void SnakeAICollisionSystem::OnUpdate(engine::World& world, const engine::Time& time) {
    if (timeToExecute <= 0) {
        aiTriggerJob(world);
        timeToExecute = kInterval;
    }
    timeToExecute -= time.deltaTime;
}

void SnakeAICollisionSystem::CountPieceContact(AIData& ai) {
    const int c = ai.counter + 1;
    if (ai.isBabySnake && !ai.isDuelMode) {
        // The baby keeps out of every fight.
        ai.isEscape = true;
        ai.isChase = false;
    } else if (ai.isDuelMode) {
        if (c % 2 == 0) {
            ai.isEscape = true;
            ai.isChase = false;
        }
    } else if (c % 8 == 6) {
        ai.isEscape = false;
        ai.isChase = true;
    } else if (c % 4 == 0) {
        ai.isEscape = true;
        ai.isChase = false;
    }
    ai.counter = c <= kCounterLimit ? c : 0;
    ai.isDead = false;
}

void SnakeAICollisionSystem::aiTriggerJob(engine::World& world) const {
    for (const engine::TriggerEvent& contact : physics_.TriggerEvents()) {
        const engine::Entity a = contact.entityA;
        const engine::Entity b = contact.entityB;

        const PieceData* pieceA = world.TryGet<PieceData>(a);
        const PieceData* piece = pieceA != nullptr ? pieceA : world.TryGet<PieceData>(b);
        if (piece != nullptr) {
            const engine::Entity pieceEntity = pieceA != nullptr ? a : b;
            AIData* ai = world.TryGet<AIData>(pieceA != nullptr ? b : a);
            if (ai == nullptr) continue;
            // Teammates' bodies count too: the sensor does not look at sides.
            if (ai->isDead || piece->snakeId == ai->snakeId) continue;
            CountPieceContact(*ai);
            ai->enemyEntity = pieceEntity;
            continue;
        }

        const FoodData* foodA = world.TryGet<FoodData>(a);
        const bool hasFood = foodA != nullptr || world.Has<FoodData>(b);
        if (!hasFood) continue;
        const engine::Entity orb = foodA != nullptr ? a : b;
        AIData* ai = world.TryGet<AIData>(foodA != nullptr ? b : a);
        if (ai == nullptr) continue;
        if (!ai->isReachedFood || ai->isEscape || ai->isChase || ai->isDead) continue;
        ai->entityToChase = orb;
        ai->isReachedFood = false;
    }
}
