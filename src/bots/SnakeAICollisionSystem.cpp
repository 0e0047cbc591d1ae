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
    // Only the sensors' contacts are looked for: contacts with no sensor in them sense nothing.
    const auto sensors = [&world](engine::Entity body) { return world.Has<AIData>(body); };
    for (const engine::TriggerEvent& contact :
         physics_.TriggerEvents(sensors, PhysicsLayer::kPiece | PhysicsLayer::kFood)) {
        // The sensor is found first: there are a few dozen, so their data stays near at hand. As the
        // body of a contact with a piece or an orb, it is the second entity.
        AIData* sensorB = world.TryGet<AIData>(contact.entityB);
        AIData* ai = sensorB != nullptr ? sensorB : world.TryGet<AIData>(contact.entityA);
        if (ai == nullptr || ai->isDead) continue;
        const engine::Entity touched = sensorB != nullptr ? contact.entityA : contact.entityB;

        if (const PieceData* piece = world.TryGet<PieceData>(touched)) {
            // Teammates' bodies count too: the sensor does not look at sides.
            if (piece->snakeId == ai->snakeId) continue;
            CountPieceContact(*ai);
            ai->enemyEntity = touched;
            continue;
        }
        if (!ai->isReachedFood || ai->isEscape || ai->isChase) continue;
        if (!world.Has<FoodData>(touched)) continue;
        ai->entityToChase = touched;
        ai->isReachedFood = false;
    }
}
