#pragma once
// The food clean-up: serves a field reset asked for through FoodSpawner::isReset (the field's own
// orbs go and a fresh field is laid at the next fixed step; a change of kind clears dropped orbs
// too), starts the pull of freshly caught orbs, and removes eaten orbs, putting a fresh orb of 2
// to 5 points somewhere else in place of every orb of the permanent field.
#include <functional>
#include <vector>

#include "engine/Entity.h"
#include "engine/Math.h"
#include "engine/Systems.h"

namespace engine {
class Random;
}

class DestroyFoodSystem final : public engine::System {
public:
    static constexpr int kMinReplacementValue = 2;
    static constexpr int kMaxReplacementValue = 5;

    explicit DestroyFoodSystem(engine::Random& random) : random_(random) {}
    void OnUpdate(engine::World& world, const engine::Time& time) override;

    // Whether the current match is a duel (replacement orbs land inside the duel field then).
    // Read once per update; unset means never a duel.
    std::function<bool()> isDuelMatch;

private:
    void ServeReset(engine::World& world);
    // Where a replacement orb goes: anywhere on the arena disc, or inside the duel field.
    [[nodiscard]] engine::float3 ReplacementPlace(bool duel, engine::float3 duelSize);

    engine::Random& random_;
    struct Pull {
        engine::Entity orb;
        engine::float3 positionToMove;
    };
    struct Eaten {
        engine::Entity orb;
        bool isNewSpawn = false;
    };
    std::vector<Pull> pulls_;    // scratch of one update
    std::vector<Eaten> eaten_;   // scratch of one update
};
