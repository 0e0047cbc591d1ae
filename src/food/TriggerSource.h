#pragma once
// Where a trigger-contact pass reads the frame's contacts: the physics step registered with the
// game's systems (under Game::kPhysicsStep). Until one is registered there are no contacts.
#include <span>

#include "engine/Physics.h"
#include "engine/Systems.h"

class TriggerSource {
public:
    explicit TriggerSource(engine::Systems& systems) : systems_(&systems) {}

    // The contacts of this frame's physics step; valid until the next step.
    [[nodiscard]] std::span<const engine::TriggerEvent> Events() {
        // Looked up on first use: the step may be registered after the passes that read it.
        if (physics_ == nullptr) physics_ = systems_->Get<engine::Physics>();
        if (physics_ == nullptr) return {};
        return physics_->TriggerEvents();
    }

private:
    engine::Systems* systems_;
    const engine::Physics* physics_ = nullptr;
};
