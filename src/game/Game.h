#pragma once
// The one game context: builds the main scene and owns every singleton of the game. The static
// `instance` fields of the game's classes point into the current Game. A test builds a fresh Game
// (virtual clock, fixed seed, temporary data folder), drives it and drops it.
#include <functional>
#include <memory>
#include <vector>

#include "core/GameContext.h"

class Game : public GameContext {
public:
    explicit Game(GameOptions options);
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Runs one simulation frame of 1 / framesPerSecond seconds (or `realDelta` when given) in the
    // order of the frame: fixed steps, Update, the entity systems, LateUpdate, `draw`, destruction.
    void Frame(const std::function<void()>& draw = {});
    void Frame(double realDelta, const std::function<void()>& draw = {});

    [[nodiscard]] double FrameDelta() const { return 1.0 / options.framesPerSecond; }

    // The current game context, or null between games.
    static Game* current;

private:
    // The screens and cards on `screenStack`; they go after the scene, whose behaviours they call.
    std::vector<std::unique_ptr<Screen>> screens_;
};

// Each subsystem adds its behaviours and entity systems to a new Game, in this order.
void BuildSnakeWorld(GameContext& game);  // src/snake/
void BuildFoodWorld(GameContext& game);   // src/food/
void BuildBots(GameContext& game);        // src/bots/: the bots, the population and the sign-in gate
void BuildMatch(Game& game);              // src/game/: the match controller and what it drives
