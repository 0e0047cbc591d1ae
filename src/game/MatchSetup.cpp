#include "game/DuelModeController.h"
#include "game/Game.h"
#include "core/GameClock.h"
#include "game/FirstIn.h"
#include "game/GameManager.h"
#include "bots/SnakeManager.h"
#include "controls/SettingsManager.h"
#include "progress/AchievementManager.h"
#include "progress/LanguageController.h"
#include "progress/LanguagePanelManager.h"
#include "progress/LeaderBoard.h"
#include "progress/LocalGameService.h"
#include "game/MainMenuGUI.h"
#include "game/SceneChanger.h"
#include "progress/PlayerStatsManager.h"
#include "progress/PlayerStatsPanel.h"
#include "rewards/EggsManager.h"
#include "rewards/RewardsWorld.h"
#include "snake/SnakeSpawner.h"

namespace {

void BuildAchievements(Game& game, GameManager& gm);

} // namespace

// The language, the settings, the match controller, the records, the duel and team modes that
// run on the controller, the achievements, the rewards, and the main menu with the scene's boot object.
void BuildMatch(Game& game) {
    // The language comes first: every text shown afterwards is in it.
    LanguageController& language = game.scene.Add<LanguageController>(game);
    LanguagePanelManager& languagePanel = game.scene.Add<LanguagePanelManager>(game.prefs, language);
    game.scene.Add<SettingsManager>(game, languagePanel);
    GameClock& clock = game.scene.Add<GameClock>();
    if (game.options.now) clock.startDate = *game.options.now;
    PlayerStatsManager& stats = game.scene.Add<PlayerStatsManager>(game.prefs);
    game.scene.Add<PlayerStatsPanel>(false, stats);
    GameManager& gm = game.scene.Add<GameManager>(game, stats);
    BuildDuelModes(game, gm);
    BuildAchievements(game, gm);
    BuildRewards(game);
    // A duel won pays an egg; its box goes with the duel's game over.
    EggsManager* eggs = game.scene.Find<EggsManager>();
    DuelModeController* duel = game.scene.Find<DuelModeController>();
    duel->rewards.ShowEggsAndGetEggs = [eggs] { eggs->ShowEggsAndGetEggs(); };
    duel->rewards.HideEggs = [eggs] { eggs->HideEggs(); };
    SceneChanger& scenes = game.scene.Add<SceneChanger>(gm);
    game.scene.Add<FirstIn>(game, scenes);
    game.scene.Add<MainMenuGUI>(game, &scenes);
}

namespace {

// The achievements and the leaderboards on the game service: what the match reports to them.
void BuildAchievements(Game& game, GameManager& gm) {
    auto* service = game.scene.Find<LocalGameService>();
    if (service == nullptr) return;
    AchievementManager& achievements = game.scene.Add<AchievementManager>(game, *service);
    game.scene.Add<LeaderBoard>(game);
    achievements.playerMaskNo = [&gm] { return gm.playerMaskNo; };
    achievements.playerSnakeExists = [] { return SnakeSpawner::Instance != nullptr && SnakeSpawner::Instance->playerSnake; };

    GameServiceHooks& hooks = game.services.gameService;
    hooks.ReportScore = [service](std::string_view board, long long score, std::function<void(bool)> done) {
        service->ReportScore(score, board, std::move(done));
    };
    hooks.CheckPointsAchievements = [&achievements](int points) { achievements.CheckPointsAchievements(points); };
    hooks.KillCounted = [&achievements](int counter) { achievements.EnemySnakeKillCounter(counter); };
    // The snake-edit check, a second after the menu comes up.
    ui::Panel& menu = game.screens.mainMenuCanvas;
    menu.onShow = [&achievements, before = menu.onShow] {
        if (before) before();
        achievements.CheckIfColorAndMaskChangedSoon();
    };
    if (SnakeManager* manager = game.scene.Find<SnakeManager>())
        manager->onSignedIn = [&achievements] {
            achievements.PlaySessionCount();
            achievements.UnlockAllProMasks();
        };
}

} // namespace
