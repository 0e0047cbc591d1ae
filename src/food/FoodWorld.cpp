#include "food/DestroyFoodSystem.h"
#include "food/FoodAbsorbingSystem.h"
#include "food/FoodDetectCollisionSystem.h"
#include "food/FoodDetectSystem.h"
#include "food/FoodSpawner.h"
#include "food/SnakeFoodCollisionSystem.h"
#include "game/Game.h"
#include "game/GameManager.h"
#include "snake/SnakeCollisionSystem.h"
#include "snake/SnakeDeathSyncSystem.h"
#include "snake/SnakePieceDestroySystem.h"

namespace {

// The match controller is built after the food world, so it is asked each time.
bool IsDuelMatch() { return GameManager::instance != nullptr && GameManager::instance->IsDuelMode(); }

} // namespace

// The food spawner, the eating systems, and the kills and dead snakes that turn into food.
void BuildFoodWorld(Game& game) {
    game.scene.Add<FoodSpawner>(game);

    engine::Systems& systems = game.systems;
    const engine::Physics& physics = *game.physics;
    // Detectors are moved before the trigger step, so they catch where their heads are this frame.
    systems.Add<FoodDetectSystem>("FoodDetectSystem")
        .After("PlayerSnakeHeadMoveSystem")
        .After("SnakeHeadMoveSystem")
        .After("SnakeBabyHeadMoveSystem")
        .Before(Game::kPhysicsStep)
        .Before("SnakePieceDestroySystem");
    systems.Add<FoodDetectCollisionSystem>("FoodDetectCollisionSystem", physics).After(Game::kPhysicsStep);
    systems.Add<SnakeFoodCollisionSystem>("SnakeFoodCollisionSystem", physics).After(Game::kPhysicsStep);
    systems.Add<FoodAbsorbingSystem>("FoodAbsorbingSystem").After("FoodDetectCollisionSystem").Before("DestroyFoodSystem");
    systems.Add<DestroyFoodSystem>("DestroyFoodSystem", game.scene.random).After("SnakeFoodCollisionSystem");
    systems.Get<DestroyFoodSystem>()->isDuelMatch = IsDuelMatch;

    systems.Add<SnakeCollisionSystem>("SnakeCollisionSystem", physics).After(Game::kPhysicsStep);

    systems.Add<SnakeDeathSyncSystem>("SnakeDeathSyncSystem").After("SnakeHeadMoveSystem");
    systems.Get<SnakeDeathSyncSystem>()->isDuelMatch = IsDuelMatch;
    systems.Add<SnakePieceDestroySystem>("SnakePieceDestroySystem", game.scene.random).After("SnakeScaleSystem");
}
