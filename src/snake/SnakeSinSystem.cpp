#include "snake/SnakeSinSystem.h"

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
    // out per place rather than per ball: the places last frame needed up front, and any a body has
    // grown past them as the loop meets it.
    const std::size_t reached = wave_.size();
    wave_.clear();
    for (std::size_t i = 0; i < reached; ++i) wave_.push_back(WaveAt(elapsedTime, static_cast<int>(i)));
    const float* waves = wave_.data();
    std::size_t known = wave_.size();
    world.View<engine::NonUniformScale, const PieceScaleData>().Each(
        [&](engine::NonUniformScale& scale, const PieceScaleData& piece) {
            // A negative index turns huge and takes the slow way.
            const auto index = static_cast<std::size_t>(piece.pieceIndex);
            float wave;
            if (index < known) {
                wave = waves[index];
            } else {
                wave = Wave(elapsedTime, piece.pieceIndex);
                waves = wave_.data();
                known = wave_.size();
            }
            const float size = piece.scaleData + amplitude * wave;
            scale.value = {size, 1, size};
        });
}

float SnakeSinSystem::Wave(double elapsedTime, int pieceIndex) {
    if (pieceIndex < 0) return WaveAt(elapsedTime, pieceIndex);
    const auto index = static_cast<std::size_t>(pieceIndex);
    while (wave_.size() <= index) wave_.push_back(WaveAt(elapsedTime, static_cast<int>(wave_.size())));
    return wave_[index];
}
