#include "customisation/LooknFeelDisplay.h"
#include "customisation/SkinManager.h"
#include "core/GameContext.h"
#include "snake/SnakeHeadMoveSystems.h"
#include "snake/SnakePartMoveSystem.h"
#include "snake/SnakeResizeSystem.h"
#include "snake/SnakeScaleSystem.h"
#include "snake/SnakeSinSystem.h"
#include "snake/SnakeSpawner.h"

// The skin catalogue and the preview's template (the spawner dresses snakes from them), the snake
// spawner and the snake systems.
//
// Frame order: heads steer, then bodies follow and resize; the baby steers after the resize; scale
// follows the resize and precedes the pulse. All of it runs before the trigger step, so contacts
// are found where the snakes are drawn this frame.
void BuildSnakeWorld(GameContext& game) {
    SkinManager& skins = game.scene.Add<SkinManager>(game.scene.random, SkinCatalogue::LoadDefault());
    game.scene.Add<LooknFeelDisplay>(game.prefs, skins, &game.screens.snakeLooknFellBoard);
    SnakeSpawner& spawner = game.scene.Add<SnakeSpawner>(game);

    auto& systems = game.systems;
    systems.Add<PlayerSnakeHeadMoveSystem>("PlayerSnakeHeadMoveSystem", spawner)
        .Before("SnakePartMoveSystem")
        .Before(GameContext::kPhysicsStep);
    systems.Add<SnakeHeadMoveSystem>("SnakeHeadMoveSystem", spawner)
        .Before("SnakePartMoveSystem")
        .Before(GameContext::kPhysicsStep);
    systems.Add<SnakePartMoveSystem>("SnakePartMoveSystem", spawner).Before(GameContext::kPhysicsStep);
    systems.Add<SnakeResizeSystem>("SnakeResizeSystem", spawner)
        .After("SnakePartMoveSystem")
        .Before(GameContext::kPhysicsStep);
    systems.Add<SnakeBabyHeadMoveSystem>("SnakeBabyHeadMoveSystem", spawner)
        .After("SnakeResizeSystem")
        .Before(GameContext::kPhysicsStep);
    systems.Add<SnakeScaleSystem>("SnakeScaleSystem", spawner).After("SnakeResizeSystem").Before(GameContext::kPhysicsStep);
    systems.Add<SnakeSinSystem>("SnakeSinSystem").After("SnakeScaleSystem");
}
