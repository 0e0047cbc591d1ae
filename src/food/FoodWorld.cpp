/*
 * Sets up the food part of the game: creates the spawner, registers the systems and declares the
 * order they run in. Detectors follow their heads, the physics step yields contacts, and two
 * collision systems mark orbs in FoodData as caught or eaten. DestroyFoodSystem then acts on the
 * eaten marks in the same frame.
 */
#include "food/DestroyFoodSystem.h"
#include "food/FoodAbsorbingSystem.h"
#include "food/FoodDetectCollisionSystem.h"
#include "food/FoodDetectSystem.h"
#include "food/FoodSpawner.h"
#include "food/SnakeFoodCollisionSystem.h"
#include "core/GameContext.h"
#include "snake/SnakeCollisionSystem.h"
#include "snake/SnakeDeathSyncSystem.h"
#include "food/SnakePieceDestroySystem.h"

// The food spawner, the eating systems, and the kills and dead snakes that turn into food.
void BuildFoodWorld(GameContext& game) {
    game.scene.Add<FoodSpawner>(game);
    // Asks the match afresh at each call, so a change of match needs no new wiring. It holds
    // `game` by reference, so `game` must outlive the systems that keep it.
    const auto isDuelMatch = [&game] { return game.Match().IsDuel(); };

    engine::Systems& systems = game.systems;
    const engine::Physics& physics = *game.physics;
    // Detectors are moved before the trigger step, so they catch where their heads are this frame.
    systems.Add<FoodDetectSystem>("FoodDetectSystem")
        .After("PlayerSnakeHeadMoveSystem")
        .After("SnakeHeadMoveSystem")
        .After("SnakeBabyHeadMoveSystem")
        .Before(GameContext::kPhysicsStep)
        .Before("SnakePieceDestroySystem");
    systems.Add<FoodDetectCollisionSystem>("FoodDetectCollisionSystem", physics).After(GameContext::kPhysicsStep);
    systems.Add<SnakeFoodCollisionSystem>("SnakeFoodCollisionSystem", physics).After(GameContext::kPhysicsStep);
    systems.Get<SnakeFoodCollisionSystem>()->onPlayerAte = [&game] { CallHook(game.services.sound.Play, SoundCue::Eat); };
    // Running ahead of the clean-up means that an orb caught in this frame gets its FoodAbsorbData
    // afterwards and first moves in the next frame.
    systems.Add<FoodAbsorbingSystem>("FoodAbsorbingSystem").After("FoodDetectCollisionSystem").Before("DestroyFoodSystem");
    systems.Add<DestroyFoodSystem>("DestroyFoodSystem", game.scene.random).After("SnakeFoodCollisionSystem");
    systems.Get<DestroyFoodSystem>()->isDuelMatch = isDuelMatch;

    systems.Add<SnakeCollisionSystem>("SnakeCollisionSystem", physics).After(GameContext::kPhysicsStep);

    systems.Add<SnakeDeathSyncSystem>("SnakeDeathSyncSystem").After("SnakeHeadMoveSystem");
    systems.Get<SnakeDeathSyncSystem>()->isDuelMatch = isDuelMatch;
    systems.Add<SnakePieceDestroySystem>("SnakePieceDestroySystem", game.scene.random).After("SnakeScaleSystem");
}
