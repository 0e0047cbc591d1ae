// The gift items over the main menu and the reward panel they open: the spawner, the panel, and
// the settings and the game service's boards closing over the menu, which lets the gifts fall again.
#include "core/EventManager.h"
#include "game/Game.h"
#include "progress/LocalGameService.h"
#include "publisher/UiCanvas_RewardPanel.h"
#include "rewards/RandomReward.h"

namespace {

void Raise(ClientEventType type) { GlobalObject<EventManager>::Instance().DispatchClientEvent(type); }

// Chains `then` after whatever `hook` already does.
void After(std::function<void()>& hook, std::function<void()> then) {
    hook = [before = std::move(hook), then = std::move(then)] {
        if (before) before();
        then();
    };
}

} // namespace

void BuildGifts(Game& game) {
    MatchScreens& screens = game.screens;
    game.scene.Add<RandomReward>(game.options.seed, screens.mainMenuCanvas);
    game.scene.Add<UiCanvas_RewardPanel>(game);
    // The menu says when it comes up and what leaves it; the settings it opens say nothing as they
    // close over it, and the gifts fall again then.
    After(screens.settingsCanvas.onHide, [&screens] {
        if (screens.mainMenuCanvas.active && !screens.InGameCanvas.active) Raise(ClientEventType::StartSpawnItemReward);
    });
    // The game service's boards cover the menu as the local board does: no gift falls over them.
    if (auto* service = game.scene.Find<LocalGameService>()) {
        After(service->leaderboardsPanel.onShow, [] { Raise(ClientEventType::DestroyItemReward); });
        After(service->leaderboardsPanel.onHide, [&screens] {
            if (screens.mainMenuCanvas.active && !screens.InGameCanvas.active) Raise(ClientEventType::StartSpawnItemReward);
        });
    }
}
