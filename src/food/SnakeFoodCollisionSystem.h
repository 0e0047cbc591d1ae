#pragma once
// A head touching an orb eats it: the orb's value goes to the head's points and the orb is marked
// for removal. An orb is credited once, to the first head whose contact is handled.
#include <functional>

#include "engine/Physics.h"
#include "engine/Systems.h"

class SnakeFoodCollisionSystem final : public engine::System {
public:
    // Reads the contacts of `physics`, which must outlive the system.
    explicit SnakeFoodCollisionSystem(const engine::Physics& physics) : physics_(physics) {}
    void OnUpdate(engine::World& world, const engine::Time& time) override;

    // Told once in an update in which the player's snake ate at least one orb (the eating sound).
    std::function<void()> onPlayerAte;

private:
    const engine::Physics& physics_;
};
