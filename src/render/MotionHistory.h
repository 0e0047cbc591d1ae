#pragma once
// Where every drawn entity of the arena (heads, pieces, orbs) stood one simulation frame ago. The
// simulation runs at its own fixed rate while drawing follows the display, so each picture places
// things between their last two simulation frames; this is the older of the two. The history is
// the renderer's own: the simulation knows nothing of it.
#include <cstdint>
#include <vector>

#include "engine/Entity.h"
#include "engine/Math.h"

namespace engine {
class World;
}

namespace render {

// How an entity is drawn: where, how large (its scale), and for a head which way it looks.
struct Pose {
    engine::float2 position;  // world x, z
    float size = 1;
    engine::float2 heading{0, 1};
};

class MotionHistory {
public:
    // Beyond this distance in one simulation frame an entity was put somewhere, not moved there,
    // and is drawn where it is now.
    static constexpr float kMaxStep = 12;

    // Records every head, piece and orb as it is now. Call right before each simulation frame.
    void Remember(const engine::World& world);
    void Clear() { slots_.clear(); }

    // `now` moved back towards the remembered pose: alpha 0 gives the remembered pose, alpha 1
    // gives `now`. An entity that was not there one frame ago, or that jumped, is drawn as `now`.
    [[nodiscard]] Pose Between(engine::Entity e, const Pose& now, float alpha) const;
    [[nodiscard]] bool Knows(engine::Entity e) const;

private:
    struct Slot {
        std::uint32_t version = 0;  // 0: nothing remembered
        Pose pose;
    };
    void Put(engine::Entity e, const Pose& pose);

    std::vector<Slot> slots_;  // by entity index
};

[[nodiscard]] Pose Blend(const Pose& from, const Pose& to, float alpha);

} // namespace render
