#pragma once
// Bot perception: about five times a second, the sensor contacts of one trigger step become
// orders on the sensor's AIData: a piece of another side's body makes the bot flee or chase now
// and then (as its contact counter says), a food orb becomes the next target of a bot that is
// ready for one. Its own body and its teammates' are ignored.
//
// Each bot perceives once per period of 0.2 s, on its own phase of the period (set by its snake
// slot), so that the bots' passes are spread over the frames of the period instead of all falling
// on one frame: a frame asks the trigger step only for the contacts of the sensors due in it.
//
// The pass reads the contacts of the frame's trigger step, so it runs after it. It writes only the
// sensor of each contact; the decision pass (AIDetectSystem) turns the orders into steering.
#include <cstdint>

#include "engine/Systems.h"

namespace engine {
class Physics;
struct TriggerEvent;
}
struct AIData;

class SnakeAICollisionSystem final : public engine::System {
public:
    static constexpr float kInterval = 0.2f;  // seconds between two perception passes of a bot
    static constexpr int kCounterLimit = 100; // the contact counter wraps to 0 past this
    static constexpr int kSlots = 40;         // snake slots (SnakeSpawner::kSnakeSlots)

    // `physics` outlives the system.
    explicit SnakeAICollisionSystem(const engine::Physics& physics) : physics_(physics) {}
    void OnUpdate(engine::World& world, const engine::Time& time) override;

    // The orders one more piece contact gives a sensor, and its counter afterwards.
    static void CountPieceContact(AIData& ai);

    // When in the period the bot of snake slot `slot` perceives, in seconds from the period's start
    // (0 <= phase < kInterval). Slots taken in order, from 0, are spread evenly over the period.
    [[nodiscard]] static float Phase(int slot);
    // The slots (one bit each) whose phase falls in the `elapsed` seconds of the period from
    // `from`, wrapping at its end; every slot when `elapsed` covers the whole period.
    [[nodiscard]] static std::uint64_t SlotsDue(float from, float elapsed);

    // The pass for the sensors of the slots in `slots` (one bit each) over the last trigger
    // step's contacts.
    void Perceive(engine::World& world, std::uint64_t slots) const;

    // The time into the period at the next update; the first update starts the first period, so
    // the bot of slot 0 perceives in it.
    float periodTime = 0;

private:
    struct Lookups;
    void aiTriggerJob(engine::World& world, std::uint64_t slots) const;
    // What one contact of the pass tells its sensor.
    static void Sense(Lookups& lookups, const engine::TriggerEvent& contact);

    const engine::Physics& physics_;
};
