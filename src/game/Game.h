#pragma once
// The one game context: builds the main scene and owns every singleton of the game. The static
// `instance` fields of the game's classes point into the current Game. A test builds a fresh Game
// (virtual clock, fixed seed, temporary data folder), drives it and drops it.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

#include "engine/Log.h"
#include "engine/Physics.h"
#include "engine/PlayerPrefs.h"
#include "engine/Scene.h"
#include "engine/Systems.h"
#include "engine/World.h"
#include "game/SceneConfig.h"

struct GameOptions {
    std::uint64_t seed = 1;
    std::filesystem::path dataDir;  // empty: preferences are kept in memory only
    bool verbose = false;           // keeps the diagnostic log on after boot
    int framesPerSecond = 30;       // simulation frames per second of game time
};

class Game {
public:
    // Name of the system that runs the trigger-contact step: movement systems run before it, the
    // trigger passes after it.
    static constexpr const char* kPhysicsStep = "PhysicsStep";

    explicit Game(GameOptions options);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Runs one simulation frame of 1 / framesPerSecond seconds (or `realDelta` when given) in the
    // order of the frame: fixed steps, Update, the entity systems, LateUpdate, `draw`, destruction.
    void Frame(const std::function<void()>& draw = {});
    void Frame(double realDelta, const std::function<void()>& draw = {});

    [[nodiscard]] double FrameDelta() const { return 1.0 / options.framesPerSecond; }

    const GameOptions options;
    const SceneConfig& config;
    engine::Logger logger;
    engine::PlayerPrefs prefs;  // on `dataDir/prefs.sqlite`, or in memory when that cannot be used
    engine::World world;
    engine::Systems systems;
    engine::Physics* physics = nullptr;  // the trigger-contact step, one of the systems
    engine::Scene scene;        // declared last: its behaviours go first at teardown

    // The current game context, or null between games.
    static Game* current;
};

// Each subsystem adds its behaviours and entity systems to a new Game, in this order.
void BuildSnakeWorld(Game& game);  // src/snake/
void BuildFoodWorld(Game& game);   // src/food/
void BuildBots(Game& game);        // src/bots/: the bots, the population and the sign-in gate
void BuildMatch(Game& game);       // src/game/: the match controller and what it drives
