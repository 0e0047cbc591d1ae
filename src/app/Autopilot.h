#pragma once
// A computer player for the player's snake: steers for the richest orbs nearby, turns away from
// the bodies of other sides, keeps clear of the arena's edge and sprints now and then. It writes
// the player's steering axes, as the joystick would, and presses the sprint control through the
// match controller. Headless runs play with it.
//
// Added to the scene after the match controller, so its Update comes before the entity systems of
// the frame read the axes. Its draws come from a source of its own, so the arena's draws are the
// same with or without it.
#include <cstdint>

#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/Random.h"

class Game;

class Autopilot : public engine::Behaviour {
public:
    // Looks this far ahead for orbs, in world units.
    static constexpr float kOrbRange = 70;
    // Bodies of other sides closer than this (times the snake's scale) are turned away from.
    static constexpr float kDangerRange = 16;
    // Beyond this distance from the centre the snake heads back in (the arena's edge is 350).
    static constexpr float kEdgeRange = 300;
    // Sprints only above this many points, so a sprint never eats into the starting length much.
    static constexpr int kSprintPoints = 260;
    // In a duel, a minute on one screen against three snakes where the points decide: it turns
    // from bodies closer than kDuelDangerRange (times its scale) and from the spot kDuelHeadLead
    // ahead of each rival's head, turns in from the field's sides within kDuelWallRange, counts
    // an orb a rival's head is kDuelRivalEdge times nearer to at kDuelContestedWorth of its worth,
    // never looks away and never sprints (a sprint costs points).
    static constexpr float kDuelDangerRange = 12;
    static constexpr float kDuelHeadLead = 8;
    static constexpr float kDuelWallRange = 4;
    static constexpr float kDuelRivalEdge = 1.25f;
    static constexpr float kDuelContestedWorth = 0.5f;
    // Like a person, it now and then looks away for a moment (about once in this many frames, for up to 2.5 s) and
    // misses the bodies around it; without that it would hardly ever die and a long run would be
    // one endless match.
    static constexpr int kLapseOdds = 600;

    // `game` outlives the autopilot.
    Autopilot(Game& game, std::uint64_t seed);

    void Update() override;
    void OnDisable() override;

    // The way it chose this frame, on the x-z plane (zero: runs straight on).
    [[nodiscard]] engine::float2 Heading() const { return heading_; }

private:
    void Release();

    Game& game_;
    engine::Random random_;
    engine::float2 heading_;
    int sprintFrames_ = 0;  // frames left of the running sprint
    int restFrames_ = 0;    // frames before another sprint may start
    int lapseFrames_ = 0;   // frames left of a moment of inattention
};
