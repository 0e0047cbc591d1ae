#include "snake/SnakeSinSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/World.h"
#include "snake/Components.h"

namespace {

[[nodiscard]] float WaveAt(double elapsedTime, int pieceIndex) {
    const double phase = SnakeSinSystem::frequency * (elapsedTime * SnakeSinSystem::speed + pieceIndex);
    return static_cast<float>(std::sin(phase));
}

} // namespace

void SnakeSinSystem::OnUpdate(engine::World& world, const engine::Time& time) {
    const double elapsedTime = -time.time;
    // Tens of thousands of balls share a thousand or so places along a body, so the wave is worked
    // out per place rather than per ball, up front: as far as the longest trail reaches, and as far
    // as last frame's table did.
    std::size_t reached = wave_.size();
    world.View<const SnakeTrail>().Each([&reached](const SnakeTrail& trail) { reached = std::max(reached, trail.size()); });
    wave_.clear();
    for (std::size_t i = 0; i < reached; ++i) wave_.push_back(WaveAt(elapsedTime, static_cast<int>(i)));
    const float* waves = wave_.data();
    const std::size_t known = wave_.size();
    world.View<engine::NonUniformScale, const PieceScaleData>().Each(
        [waves, known, elapsedTime](engine::NonUniformScale& scale, const PieceScaleData& piece) {
            // A ball beyond the table (a negative index turns huge) works its wave out alone.
            const auto index = static_cast<std::size_t>(piece.pieceIndex);
            const float wave = index < known ? waves[index] : WaveAt(elapsedTime, piece.pieceIndex);
            const float size = piece.scaleData + amplitude * wave;
            scale.value = {size, 1, size};
        });
}
