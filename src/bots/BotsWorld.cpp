#include "bots/AIDetectSystem.h"
#include "bots/Population.h"
#include "bots/SnakeAICollisionSystem.h"
#include "bots/SnakeManager.h"
#include "customisation/MaskManager.h"
#include "core/GameContext.h"
#include "progress/LocalGameService.h"

// The game service stand-in, the mask catalogue the bots dress from, the sign-in gate, the
// population, and the two bot systems.
//
// Frame order: both bot passes come after the trigger step and before pieces are dissolved and
// deaths are carried to the scene, so the entities they name are still there. Perception reads
// the step's contacts; the decisions then place each sensor on its head for the next step (a
// sensor senses from where its head was one frame before, well inside its reach). The two are not
// ordered against each other; perception is added first, so a decision acts on this frame's
// perception when there is one.
void BuildBots(GameContext& game) {
    auto& service = game.scene.Add<LocalGameService>(&game.prefs);
    game.scene.Add<MaskManager>(game.scene.random);
    game.scene.Add<SnakeManager>(game, service);
    game.scene.Add<Population>(game);

    engine::Systems& systems = game.systems;
    systems.Add<SnakeAICollisionSystem>("SnakeAICollisionSystem", *game.physics)
        .After(GameContext::kPhysicsStep)
        .Before("SnakePieceDestroySystem")
        .Before("SnakeDeathSyncSystem");
    systems.Add<AIDetectSystem>("AIDetectSystem")
        .After(GameContext::kPhysicsStep)
        .Before("SnakePieceDestroySystem")
        .Before("SnakeDeathSyncSystem");
}
