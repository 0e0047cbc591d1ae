#include "game/DuelModeController.h"
#include "game/Game.h"
#include "core/GameClock.h"
#include "game/GameManager.h"
#include "controls/SettingsManager.h"
#include "progress/LanguageController.h"
#include "progress/LanguagePanelManager.h"
#include "progress/PlayerStatsManager.h"
#include "progress/PlayerStatsPanel.h"

// The language, the settings, the match controller, the records, and the duel and team modes that
// run on the controller.
void BuildMatch(Game& game) {
    // The language comes first: every text shown afterwards is in it.
    LanguageController& language = game.scene.Add<LanguageController>(game);
    LanguagePanelManager& languagePanel = game.scene.Add<LanguagePanelManager>(game.prefs, language);
    game.scene.Add<SettingsManager>(game, languagePanel);
    game.scene.Add<GameClock>();
    PlayerStatsManager& stats = game.scene.Add<PlayerStatsManager>(game.prefs);
    game.scene.Add<PlayerStatsPanel>(false, stats);
    GameManager& gm = game.scene.Add<GameManager>(game, stats);
    BuildDuelModes(game, gm);
}
