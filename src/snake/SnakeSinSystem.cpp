#include "snake/SnakeSinSystem.h"

#include <cmath>

#include "engine/World.h"
#include "snake/Components.h"

void SnakeSinSystem::OnUpdate(engine::World& world, const engine::Time& time) {
    const double elapsedTime = -time.time;
    world.View<engine::NonUniformScale, const PieceScaleData>().Each(
        [&](engine::NonUniformScale& scale, const PieceScaleData& piece) {
            const double phase = frequency * (elapsedTime * speed + piece.pieceIndex);
            const float size = piece.scaleData + amplitude * static_cast<float>(std::sin(phase));
            scale.value = {size, 1, size};
        });
}
