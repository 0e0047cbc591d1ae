#include "bots/SnakeAICollisionSystem.h"

#include <cmath>

#include "engine/Physics.h"
#include "engine/World.h"
#include "snake/Components.h"
#include "snake/SnakeSpawner.h"

static_assert(SnakeAICollisionSystem::kSlots == SnakeSpawner::kSnakeSlots);
static_assert(SnakeAICollisionSystem::kSlots <= 64, "one bit per slot");

void SnakeAICollisionSystem::OnUpdate(engine::World& world, const engine::Time& time) {
    const float elapsed = time.deltaTime;
    // This update covers [periodTime, periodTime + elapsed) of the period: the bots whose phase
    // lies in it perceive now. At 30 frames a second a period is six frames, each with a sixth of
    // the bots.
    const std::uint64_t due = SlotsDue(periodTime, elapsed);
    if (due != 0) aiTriggerJob(world, due);
    periodTime = std::fmod(periodTime + elapsed, kInterval);
}

float SnakeAICollisionSystem::Phase(int slot) {
    // Multiples of the golden ratio's fraction, taken modulo 1, are spread evenly however many
    // of the first slots are in use.
    constexpr double kGolden = 0.6180339887498949;
    const double f = static_cast<double>(slot) * kGolden;
    return static_cast<float>((f - std::floor(f)) * kInterval);
}

std::uint64_t SnakeAICollisionSystem::SlotsDue(float from, float elapsed) {
    if (!(elapsed > 0)) return 0;
    if (elapsed >= kInterval) return (std::uint64_t{1} << kSlots) - 1;
    const float to = from + elapsed;
    std::uint64_t due = 0;
    for (int slot = 0; slot < kSlots; ++slot) {
        const float phase = Phase(slot);
        const bool in = (phase >= from && phase < to) || (to > kInterval && phase < to - kInterval);
        if (in) due |= std::uint64_t{1} << slot;
    }
    return due;
}

void SnakeAICollisionSystem::Perceive(engine::World& world, std::uint64_t slots) const { aiTriggerJob(world, slots); }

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

// The pass makes no structural change, so the components are looked up through pools found once:
// a frame senses thousands of contacts.
// Contacts come collider by collider, so runs of them name the same sensor: the last one found is
// kept.
struct SnakeAICollisionSystem::Lookups {
    engine::Lookup<AIData> sensors;
    engine::Lookup<const PieceData> pieces;
    engine::Lookup<const FoodData> orbs;
    engine::Entity lastB;            // the second entity of the last contact (none at first)
    AIData* lastSensorB = nullptr;   // its sensor data, if it is a sensor

    AIData* SensorB(engine::Entity e) {
        if (e != lastB) {
            lastB = e;
            lastSensorB = sensors.TryGet(e);
        }
        return lastSensorB;
    }
};

void SnakeAICollisionSystem::aiTriggerJob(engine::World& world, std::uint64_t slots) const {
    // Only the contacts of the sensors due are looked for: contacts with no sensor in them sense
    // nothing, and the other sensors' wait for their own frames. They are read once, so they are
    // taken as they are found rather than kept.
    const auto sensors = [&world, slots](engine::Entity body) {
        const AIData* ai = world.TryGet<AIData>(body);
        return ai != nullptr && ai->snakeId >= 0 && ai->snakeId < kSlots && ((slots >> ai->snakeId) & 1) != 0;
    };
    Lookups lookups{world.LookupOf<AIData>(), world.LookupOf<const PieceData>(), world.LookupOf<const FoodData>()};
    physics_.ForEachTriggerEvent(sensors, PhysicsLayer::kPiece | PhysicsLayer::kFood,
                                 [&lookups](std::span<const engine::TriggerEvent> contacts) {
        for (const engine::TriggerEvent& contact : contacts) Sense(lookups, contact);
    });
}

void SnakeAICollisionSystem::Sense(Lookups& lookups, const engine::TriggerEvent& contact) {
    // The sensor is found first: there are a few dozen, so their data stays near at hand. As the
    // body of a contact with a piece or an orb, it is the second entity.
    AIData* sensorB = lookups.SensorB(contact.entityB);
    AIData* ai = sensorB != nullptr ? sensorB : lookups.sensors.TryGet(contact.entityA);
    if (ai == nullptr || ai->isDead) return;
    const engine::Entity touched = sensorB != nullptr ? contact.entityA : contact.entityB;

    if (const PieceData* piece = lookups.pieces.TryGet(touched)) {
        // Its own body and its teammates' are harmless to it (a head dies only on another side's
        // body): neither threats nor prey, so they are not counted. Outside team matches a
        // snake's side is its own slot.
        if (piece->snakeId == ai->snakeId || piece->teamId == ai->teamId) return;
        CountPieceContact(*ai);
        ai->enemyEntity = touched;
        return;
    }
    if (!ai->isReachedFood || ai->isEscape || ai->isChase) return;
    if (!lookups.orbs.Has(touched)) return;
    ai->entityToChase = touched;
    ai->isReachedFood = false;
}
