#pragma once
// Bot perception: about five times a second, the sensor contacts of one trigger step become
// orders on the sensor's AIData: a foreign body piece makes the bot flee or chase now and then (as
// its contact counter says), a food orb becomes the next target of a bot that is ready for one.
//
// The pass reads the contacts of the frame's trigger step, so it runs after it. It writes only the
// sensor of each contact; the decision pass (AIDetectSystem) turns the orders into steering.
#include "engine/Systems.h"

namespace engine {
class Physics;
struct TriggerEvent;
}
struct AIData;

class SnakeAICollisionSystem final : public engine::System {
public:
    static constexpr float kInterval = 0.2f;  // seconds between two perception passes
    static constexpr int kCounterLimit = 100; // the contact counter wraps to 0 past this

    // `physics` outlives the system.
    explicit SnakeAICollisionSystem(const engine::Physics& physics) : physics_(physics) {}
    void OnUpdate(engine::World& world, const engine::Time& time) override;

    // The orders one more piece contact gives a sensor, and its counter afterwards.
    static void CountPieceContact(AIData& ai);

    // The countdown to the next pass; the first pass runs in the first update.
    float timeToExecute = 0;

private:
    void aiTriggerJob(engine::World& world) const;
    // What one contact of the pass tells its sensor.
    static void Sense(engine::World& world, const engine::TriggerEvent& contact);

    const engine::Physics& physics_;
};
