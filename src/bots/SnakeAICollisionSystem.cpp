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
    // They are read once, so they are taken as they are found rather than kept.
    const auto sensors = [&world](engine::Entity body) { return world.Has<AIData>(body); };
    physics_.ForEachTriggerEvent(sensors, PhysicsLayer::kPiece | PhysicsLayer::kFood,
                                 [&world](std::span<const engine::TriggerEvent> contacts) {
        for (const engine::TriggerEvent& contact : contacts) Sense(world, contact);
    });
}

void SnakeAICollisionSystem::Sense(engine::World& world, const engine::TriggerEvent& contact) {
    // The sensor is found first: there are a few dozen, so their data stays near at hand. As the
    // body of a contact with a piece or an orb, it is the second entity.
    AIData* sensorB = world.TryGet<AIData>(contact.entityB);
    AIData* ai = sensorB != nullptr ? sensorB : world.TryGet<AIData>(contact.entityA);
    if (ai == nullptr || ai->isDead) return;
    const engine::Entity touched = sensorB != nullptr ? contact.entityA : contact.entityB;

    if (const PieceData* piece = world.TryGet<PieceData>(touched)) {
        // Teammates' bodies count too: the sensor does not look at sides.
        if (piece->snakeId == ai->snakeId) return;
        CountPieceContact(*ai);
        ai->enemyEntity = touched;
        return;
    }
    if (!ai->isReachedFood || ai->isEscape || ai->isChase) return;
    if (!world.Has<FoodData>(touched)) return;
    ai->entityToChase = touched;
    ai->isReachedFood = false;
}
