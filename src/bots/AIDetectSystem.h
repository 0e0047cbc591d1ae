#pragma once
// Bot decisions, every frame: each sensor moves onto its head, and what it sensed becomes the
// head's steering target (SnakeHeadTargetData): a direction away from or towards a foreign piece,
// or a food orb to reach. With nothing new, the bot is ready for food once it has reached its point
// or has no point at all.
//
// Runs on the main thread after the frame's trigger step (the heads have moved by then); the
// sensors it places take part in the next step.
#include <functional>

#include "engine/Systems.h"

class AIDetectSystem final : public engine::System {
public:
    void OnUpdate(engine::World& world, const engine::Time& time) override;

    // Called when a flee or chase order becomes a heading, with the bot's slot and that of the
    // snake the order is about; for a watcher (bench/bot_fights counts the bots' fights through it).
    std::function<void(int botSlot, int otherSlot, bool chase)> onOrder;
};
