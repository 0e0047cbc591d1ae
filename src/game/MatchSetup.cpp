#include "game/DuelModeController.h"
#include "game/Game.h"
#include "core/GameClock.h"
#include "game/GameManager.h"
#include "core/TimerTool.h"
#include "progress/KavenTool.h"
#include "progress/PlayerStatsManager.h"
#include "progress/PlayerStatsPanel.h"

namespace {

// Binds the process-wide record helpers to this Game for as long as its scene lives. Added first
// among the match's objects, so it goes last at teardown.
class MatchBinding final : public engine::Behaviour {
public:
    explicit MatchBinding(Game& game) : Behaviour("[MatchBinding]") {
        KavenTool::Bind(&game.prefs, &game.scene.random);
        TimerTool::SetClock([] { return TimerTool::DateTime(GameClock::TimeNow()); });
    }
    void OnDestroy() override {
        KavenTool::Unbind();
        TimerTool::SetClock({});
    }
};

} // namespace

// The match controller, the records, and the duel and team modes that run on the controller.
void BuildMatch(Game& game) {
    game.scene.Add<MatchBinding>(game);
    game.scene.Add<GameClock>();
    PlayerStatsManager& stats = game.scene.Add<PlayerStatsManager>(game.prefs);
    game.scene.Add<PlayerStatsPanel>(false, stats);
    GameManager& gm = game.scene.Add<GameManager>(game, stats);
    BuildDuelModes(game, gm);
}
