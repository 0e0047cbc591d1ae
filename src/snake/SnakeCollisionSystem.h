#pragma once
// The kill rule: a head touching a piece of another side's body dies. Only the snake whose head
// made the contact dies; a head never dies on its own body, on its side's bodies, or while immune.
#include <functional>

#include "engine/Physics.h"
#include "engine/Systems.h"

class SnakeCollisionSystem final : public engine::System {
public:
    // Reads the contacts of `physics`, which must outlive the system.
    explicit SnakeCollisionSystem(const engine::Physics& physics) : physics_(physics) {}
    void OnUpdate(engine::World& world, const engine::Time& time) override;

    // Called when a head dies on a piece of the player's own body while the player lives, with the
    // slot of the snake that died. The match controller counts these as the player's kills.
    std::function<void(int victimSlot)> onPlayerKill;
    // Called for every death on a body, with the slot of the snake that died and that of the body
    // it touched; for a watcher (bench/bot_fights counts the bots' fights through it).
    std::function<void(int victimSlot, int killerSlot)> onKill;

private:
    // The slot of the living player's snake, or -1.
    [[nodiscard]] static int LivingPlayerSlot(engine::World& world);

    const engine::Physics& physics_;
};
