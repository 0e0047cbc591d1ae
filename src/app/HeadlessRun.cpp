#include "app/HeadlessRun.h"

#include <cmath>
#include <optional>

#include <nlohmann/json.hpp>

#include "bots/Population.h"
#include "engine/Log.h"
#include "app/Autopilot.h"
#include "app/ScreenFit.h"
#include "game/DuelModeController.h"
#include "core/EventManager.h"
#include "game/Game.h"
#include "core/GameClock.h"
#include "game/GameManager.h"
#include "game/screens/ModeStart.h"
#include "game/UiCanvas_TipPanel.h"
#include "publisher/UiCanvas_SkinPanel.h"
#include "app/WorldDump.h"
#include "snake/SnakeSpawner.h"

namespace {

// DuelResult: the duel's result panel is up; GoingHome: on the way from a duel to the main menu.
enum class Phase { Home, Playing, GameOver, Replaying, DuelOpening, DuelResult, GoingHome };

double Seconds(std::int64_t ticks) { return std::round(static_cast<double>(ticks) / kTicksPerSecond * 100) / 100; }

} // namespace

int RunHeadlessMatches(const HeadlessOptions& options, const std::function<void(const std::string&)>& writeLine) {
    // A dump that cannot be written is found out before the run, not after it.
    if (std::string error; !options.dump.empty() && !CanWriteDump(options.dump, error)) {
        engine::Warn(error);
        return 2;
    }
    GameOptions gameOptions;
    gameOptions.seed = options.seed;
    gameOptions.dataDir = options.dataDir;
    gameOptions.verbose = options.verbose;
    gameOptions.language = options.language;
    gameOptions.noAds = options.noAds;
    gameOptions.now = options.now;
    Game game(gameOptions);
    app::FitGameToWindow(game, app::kVirtualWidth, app::kVirtualHeight);
    game.scene.Add<Autopilot>(game, options.seed);
    GameManager& gm = *GameManager::instance;
    SnakeSpawner& spawner = *SnakeSpawner::Instance;
    const ModeChoice mode = ModeNamed(options.mode).value_or(ModeChoice::Classic);
    const std::string modeName(ModeOf(mode).name);
    DuelModeController& duel = *DuelModeController::instance;
    UiCanvas_TipPanel* tipPanel = game.scene.Find<UiCanvas_TipPanel>();
    UiCanvas_SkinPanel* skinPanel = game.scene.Find<UiCanvas_SkinPanel>();
    bool continued = false;  // the duel's one continue has been used
    std::optional<bool> won;  // the duel's result, once there is one
    bool duelPending = false;  // a duel has begun and is not reported yet
    std::int64_t duelStart = 0;  // the frame its fight began in

    const auto frames = static_cast<std::int64_t>(options.seconds * game.options.framesPerSecond + 0.5);
    const auto pauseFrames = static_cast<std::int64_t>(kGameOverPause * game.options.framesPerSecond + 0.5);
    Phase phase = Phase::Home;
    std::int64_t phaseFrame = 0;  // the frame the current phase began in
    int matches = 0;

    auto report = [&](std::int64_t matchFrames, int points, std::int64_t survivalTicks, const char* cause) {
        nlohmann::ordered_json line;
        line["mode"] = modeName;
        line["seed"] = options.seed;
        line["frames"] = matchFrames;
        line["final_points"] = points;
        line["survival_seconds"] = Seconds(survivalTicks);
        line["cause"] = cause;
        line["kills"] = gm.PlayerKills;
        line["rank"] = Population::instance != nullptr ? Population::instance->LastPlayerRank() : 0;
        std::int64_t topTicks = gm.TopOneTimeTicks;
        if (gm._isTopOneTrackingEnabled) topTicks += (GameClock::TimeNow() - gm.TopOneStartTime).count();
        line["top_seconds"] = Seconds(topTicks);
        if (mode == ModeChoice::Duel) line["won"] = won.value_or(false);
        writeLine(line.dump());
        ++matches;
    };

    // A duel's survival time is its frames on the virtual clock.
    auto duelTicks = [&](std::int64_t matchFrames) {
        return static_cast<std::int64_t>(static_cast<double>(matchFrames) / game.options.framesPerSecond * kTicksPerSecond);
    };

    if (options.onStart) options.onStart(game);
    for (std::int64_t frame = 0; frame < frames; ++frame) {
        if (phase == Phase::Home && frame >= 1) {
            StartMode(game, mode);
            // A team match starts through the replay routine, a duel after its opening.
            phase = mode == ModeChoice::Classic ? Phase::Playing : mode == ModeChoice::Duel ? Phase::DuelOpening : Phase::Replaying;
            phaseFrame = frame;
        } else if (phase == Phase::GameOver && frame - phaseFrame >= pauseFrames) {
            gm.OnReplayButtonPressed();
            phase = Phase::Replaying;
        } else if (phase == Phase::DuelResult && frame - phaseFrame >= pauseFrames) {
            if (!*won && !continued) {
                continued = true;
                won.reset();
                duel.continueBtnDuelMode.Click();
                phase = Phase::Playing;
            } else {
                duel.homeBtnDuelMode.Click();
                phase = Phase::GoingHome;
            }
        }

        // The trial-skin offer: the player declines it and the chosen mode starts.
        if (skinPanel != nullptr && skinPanel->panel.active) skinPanel->OnClickClose();

        game.Frame();
        if (options.onFrame) options.onFrame(game);
        // The survival tip: the player reads it and closes it at once.
        if (tipPanel != nullptr && tipPanel->panel.active) tipPanel->OnClickClose();

        if (phase == Phase::Replaying && gm.isPlayerActive) {
            phase = Phase::Playing;
            phaseFrame = frame;
        } else if (phase == Phase::DuelOpening && duel.State() == DuelModeController::DuelState::Fighting) {
            phase = Phase::Playing;
            duelStart = frame;
            continued = false;
            won.reset();
            duelPending = true;
        } else if (phase == Phase::GoingHome && gm.screens.mainMenuCanvas.active && !gm.screens.loadingGUI.active) {
            phase = Phase::Home;
        } else if (phase == Phase::Playing && mode == ModeChoice::Duel) {
            const DuelModeController::DuelState state = duel.State();
            if (state != DuelModeController::DuelState::Won && state != DuelModeController::DuelState::Lost) continue;
            won = state == DuelModeController::DuelState::Won;
            // A loss is reported once the one continue is spent.
            if (*won || continued) {
                const char* cause = duel.DecidedByClock() ? "clock" : *won ? "elimination" : "killed";
                const std::int64_t matchFrames = frame + 1 - duelStart;
                report(matchFrames, spawner.playerSnake->points, duelTicks(matchFrames), cause);
                duelPending = false;
            }
            phase = Phase::DuelResult;
            phaseFrame = frame + 1;
        } else if (phase == Phase::Playing && !gm.isPlayerActive) {
            // OnGameOver_Event has run: the final points and the survival time are in, the stats
            // step that clears them comes with the next press.
            report(frame + 1 - phaseFrame, spawner.lastPoints, gm.SurvivalTimeTicks, "killed");
            phase = Phase::GameOver;
            phaseFrame = frame + 1;
        }
    }

    if (duelPending) {
        won = false;
        report(frames - duelStart, spawner.playerSnake->points, duelTicks(frames - duelStart), "time");
    } else if (phase == Phase::Playing) {
        const ECSSnake* player = spawner.playerSnake.get();
        const std::int64_t alive = (GameClock::TimeNow() - GameClock::DateAt(spawner.SpawnTime)).count();
        report(frames - phaseFrame, player != nullptr ? player->points : 0, alive, "time");
    }

    nlohmann::ordered_json summary;
    summary["frames"] = frames;
    summary["seconds"] = std::round(game.scene.time.time * 1e6) / 1e6;
    summary["seed"] = options.seed;
    summary["matches"] = matches;
    summary["bot_deaths"] = spawner.botDeaths;
    const OrbCount orbs = CountOrbs(game);
    summary["orbs"] = {{"count", orbs.count}, {"permanent", orbs.permanent}};
    writeLine(summary.dump());

    if (!options.dump.empty()) {
        std::string error;
        if (!WriteWorldDump(game, options.dump, error)) {
            engine::Warn(error);
            return 1;
        }
    }
    return 0;
}
