#pragma once
// The one game context: builds the main scene and owns every singleton of the game. The static
// `instance` fields of the game's classes and the state of the static classes (KavenTool,
// TimerTool, CoroutineHelper, the event bus) are the current Game's: see SingletonBinding.h. A test
// builds a fresh Game (virtual clock, fixed seed, temporary data folder), drives it and drops it;
// several may live at once.
#include <functional>
#include <memory>
#include <vector>

#include "core/GameContext.h"
#include "game/SingletonBinding.h"

struct PublisherServices;

class Game : public GameContext {
public:
    // Builds the scene; the new Game is current until it is dropped or another is made current.
    explicit Game(GameOptions options);
    // Tears the scene down as the current Game, then makes current the Game that was current
    // before this one was built (or, when another was current at the time, that one).
    ~Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Runs one simulation frame of 1 / framesPerSecond seconds (or `realDelta` when given) in the
    // order of the frame: fixed steps, Update, the entity systems, LateUpdate, `draw`, destruction.
    // The Game is current for the frame, and the one current before is current again after it.
    void Frame(const std::function<void()>& draw = {});
    void Frame(double realDelta, const std::function<void()>& draw = {});

    [[nodiscard]] double FrameDelta() const { return 1.0 / options.framesPerSecond; }

    // Makes `game` (null: none) the current Game: its singletons and static state go into the
    // statics, those of the Game current until now back into that Game, and engine::Logger::current
    // follows. The only way `current` changes.
    static void MakeCurrent(Game* game);

    // The current game context, or null when no Game is current. The game's one swappable global:
    // every static singleton and static class reads as this Game's. Set only by MakeCurrent.
    static Game* current;

    // The reminders, the sharing and the links of this game.
    [[nodiscard]] PublisherServices& Publisher() const { return *publisher_; }

private:
    SingletonBinding binding_;
    Game* previous_ = nullptr;  // current when this one was built; restored when it is dropped
    Game* older_ = nullptr;     // the next live Game in the list of live Games, newest first
    inline static Game* newest_ = nullptr;
    // Kept past the scene: the scene's last behaviours still schedule as they go.
    std::unique_ptr<PublisherServices> publisher_;
    // The screens and cards on `screenStack`; they go after the scene, whose behaviours they call.
    std::vector<std::unique_ptr<Screen>> screens_;
};

// Each subsystem adds its behaviours and entity systems to a new Game, in this order.
void BuildPublisher(GameContext& game);   // src/publisher/: the SDK variant, its panels, the ad hooks
void BuildSnakeWorld(GameContext& game);  // src/snake/
void BuildFoodWorld(GameContext& game);   // src/food/
void BuildBots(GameContext& game);        // src/bots/: the bots, the population and the sign-in gate
void BuildMatch(Game& game);              // src/game/: the match controller and what it drives
void BuildGifts(Game& game);              // src/game/: the gift items over the menu and their reward panel
