#pragma once
// The ball pulse: every head and piece swings its drawn size around the snake's body scale in a
// wave that runs from head to tail at 16 pieces a second.
#include <vector>

#include "engine/Systems.h"

class SnakeSinSystem final : public engine::System {
public:
    static constexpr float amplitude = 0.06f;
    static constexpr float speed = 16;
    static constexpr float frequency = 0.6f;  // radians per piece

    void OnUpdate(engine::World& world, const engine::Time& time) override;

private:
    // This frame's wave by piece index, the same for every snake, worked out once per index.
    std::vector<float> wave_;
};
