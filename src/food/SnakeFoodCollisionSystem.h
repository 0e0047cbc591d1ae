#pragma once
// A head touching an orb eats it: the orb's value goes to the head's points and the orb is marked
// for removal. An orb is credited once, to the first head whose contact is handled.
#include "engine/Systems.h"
#include "food/TriggerSource.h"

class SnakeFoodCollisionSystem final : public engine::System {
public:
    explicit SnakeFoodCollisionSystem(engine::Systems& systems) : contacts_(systems) {}
    void OnUpdate(engine::World& world, const engine::Time& time) override;

private:
    TriggerSource contacts_;
};
