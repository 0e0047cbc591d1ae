#pragma once
// Bot decisions, every frame: each sensor moves onto its head, and what it sensed becomes the
// head's steering target (SnakeHeadTargetData): a direction away from a foreign piece, a direction
// that cuts off the snake a piece belongs to, or a food orb to reach. With nothing new, the bot is
// ready for food once it has reached its point or has no point at all.
//
// A chase never aims at a body (touching one kills a head): it aims at a point ahead of the prey's
// head, along the prey's heading, that the chaser reaches first, so that the chaser runs across the
// prey's way and the prey may run into the chaser's body. A prey heading away from the chaser
// cannot be cut off, nor one whose body lies across the chaser's way there: that prey is a body in
// the way like any other, and the bot turns away from the piece it sensed.
//
// Runs on the main thread after the frame's trigger step (the heads have moved by then); the
// sensors it places take part in the next step.
#include <functional>
#include <optional>
#include <span>

#include "engine/Math.h"
#include "engine/Systems.h"
#include "snake/Components.h"

class AIDetectSystem final : public engine::System {
public:
    // How much sooner than the prey the chaser reaches the point it aims at, in units of way run
    // (at equal speed): a few head widths, so it is across the prey's way when the prey comes.
    static constexpr float kChaseLead = 6;
    // How far the chaser's way to that point keeps from the prey's body, beyond the reach of the
    // chaser's head and the prey's pieces.
    static constexpr float kChaseClearance = 3;

    void OnUpdate(engine::World& world, const engine::Time& time) override;

    // The point a chaser at `chaser` aims at to cut off a prey whose head is at `preyHead`, heading
    // along `preyForward`, with its pieces at `body`: on the prey's way ahead of its head, where
    // the chaser gets kChaseLead sooner than the prey. None when the prey cannot be cut off: the
    // chaser is not far enough ahead of its head, or the chaser's way there passes within `reach`
    // of a piece (its head's radius, a piece's and kChaseClearance). Only x and z are read; y is 0.
    [[nodiscard]] static std::optional<engine::float3> ChasePoint(engine::float3 chaser, engine::float3 preyHead,
                                                                  engine::float3 preyForward,
                                                                  std::span<const SnakePartBuffer> body, float reach);

    // Called when a flee or chase order becomes a heading, with the bot's slot and that of the
    // snake the order is about; for a watcher (bench/bot_fights counts the bots' fights through it).
    std::function<void(int botSlot, int otherSlot, bool chase)> onOrder;
};
