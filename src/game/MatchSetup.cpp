#include "game/DuelModeController.h"
#include "game/Game.h"
#include "core/GameClock.h"
#include "game/GameManager.h"
#include "progress/PlayerStatsManager.h"
#include "progress/PlayerStatsPanel.h"

// The match controller, the records, and the duel and team modes that run on the controller.
void BuildMatch(Game& game) {
    game.scene.Add<GameClock>();
    PlayerStatsManager& stats = game.scene.Add<PlayerStatsManager>(game.prefs);
    game.scene.Add<PlayerStatsPanel>(false, stats);
    GameManager& gm = game.scene.Add<GameManager>(game, stats);
    BuildDuelModes(game, gm);
}
