#include "game/screens/BuildScreens.h"

#include <cassert>

#include "game/DuelModeController.h"
#include "game/Game.h"
#include "game/GameManager.h"
#include "game/TeamModeWindow.h"
#include "game/screens/DuelPrepCard.h"
#include "game/screens/DuelResultCard.h"
#include "game/screens/GameOverCard.h"
#include "game/screens/HomeScreen.h"
#include "game/screens/LoadingCard.h"
#include "game/screens/MatchLayer.h"
#include "game/screens/TeamWindowCard.h"
#include "game/screens/ToastLayer.h"
#include "core/PrefKeys.h"
#include "publisher/PublisherServices.h"

std::vector<std::unique_ptr<Screen>> BuildScreens(Game& game) {
    GameManager* gm = game.scene.Find<GameManager>();
    DuelModeController* duel = game.scene.Find<DuelModeController>();
    TeamModeWindow* teams = game.scene.Find<TeamModeWindow>();
    assert(gm != nullptr && duel != nullptr && teams != nullptr && "the screens are built after the match");
    std::vector<std::unique_ptr<Screen>> screens;
    auto home = std::make_unique<HomeScreen>(game.screens, *gm, *duel, game.prefs);
    home->shareButton.onClick = [&game] {
        game.Publisher().ShareScore(std::to_string(game.prefs.Get(kLastScore)), game.scene.time.unscaledTime);
    };
    home->rateButton.onClick = [&game] { game.Publisher().rate.OpenLink(game.Publisher().rate.Links().androidNewAppLink); };
    screens.push_back(std::move(home));
    screens.push_back(std::make_unique<MatchLayer>(game, *gm));
    screens.push_back(std::make_unique<DuelPrepCard>(*gm, *duel));
    screens.push_back(std::make_unique<TeamWindowCard>(game.screens, *teams));
    screens.push_back(std::make_unique<GameOverCard>(game, *gm));
    screens.push_back(std::make_unique<DuelResultCard>(game.screens, *duel, game.prefs));
    screens.push_back(std::make_unique<LoadingCard>(game));
    screens.push_back(std::make_unique<ToastLayer>(game.Publisher().share, game.scene.time));
    for (const auto& s : screens) game.screenStack.Register(*s);
    return screens;
}
