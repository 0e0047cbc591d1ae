#pragma once
// Dissolves one destroyed snake per frame, the first in slot order: its head and every piece turn
// into an orb each (unless the snake leaves no food), worth between a third and a half of its
// points in all, and the snake's slot is emptied.
#include <memory>
#include <vector>

#include "engine/Entity.h"
#include "engine/Math.h"
#include "engine/Systems.h"
#include "core/Material.h"

namespace engine {
class Random;
}
class ECSSnake;

class SnakePieceDestroySystem final : public engine::System {
public:
    static constexpr float kScatterRadius = 3;
    static constexpr int kMinOrbValue = 1;
    static constexpr int kMaxOrbValue = 20;

    explicit SnakePieceDestroySystem(engine::Random& random) : random_(random) {}
    void OnUpdate(engine::World& world, const engine::Time& time) override;

    // The value of one orb of a snake of `points` points and `pieces` pieces: drawn from
    // [points div 3 div pieces, points div 2 div pieces] (both ends included; 0 for no pieces),
    // then clamped to [kMinOrbValue, kMaxOrbValue].
    [[nodiscard]] int DrawOrbValue(int points, int pieces);
    // How large an orb of `value` is drawn (its scale; its trigger follows it): from the field's
    // smallest orb for the least value up to twice its largest for kMaxOrbValue, in even steps. An
    // orb as wide as its value would cover a head three times over.
    [[nodiscard]] static float DroppedOrbSize(int value, float minFoodSize, float maxFoodSize);

    // Copied from the food spawner on the first update that finds one.
    engine::Entity foodEnt;
    std::vector<std::shared_ptr<Material>> foodMats;
    float minFoodSize = 2, maxFoodSize = 6;

private:
    void Dissolve(engine::World& world, ECSSnake& snake);

    engine::Random& random_;
    bool hasFood_ = false;
    struct Part {
        engine::Entity entity;
        engine::float3 position;
    };
    std::vector<Part> parts_;  // scratch of one dissolve
};
