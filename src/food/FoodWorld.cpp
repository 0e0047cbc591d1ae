#include "food/DestroyFoodSystem.h"
#include "food/FoodAbsorbingSystem.h"
#include "food/FoodDetectCollisionSystem.h"
#include "food/FoodDetectSystem.h"
#include "food/FoodSpawner.h"
#include "food/SnakeFoodCollisionSystem.h"
#include "game/Game.h"

// The food spawner and the eating systems.
void BuildFoodWorld(Game& game) {
    game.scene.Add<FoodSpawner>(game);

    engine::Systems& systems = game.systems;
    systems.Add<FoodDetectSystem>("FoodDetectSystem");
    systems.Add<FoodDetectCollisionSystem>("FoodDetectCollisionSystem", *game.physics).After(Game::kPhysicsStep);
    systems.Add<SnakeFoodCollisionSystem>("SnakeFoodCollisionSystem", *game.physics).After(Game::kPhysicsStep);
    systems.Add<FoodAbsorbingSystem>("FoodAbsorbingSystem").Before("DestroyFoodSystem");
    systems.Add<DestroyFoodSystem>("DestroyFoodSystem", game.scene.random);
}
