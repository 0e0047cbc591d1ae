/*
 * Plays classic matches one after another for a fixed number of frames with the autopilot
 * steering, and writes one JSON line per match and a summary at the end. A loop presses the
 * buttons a player would press, steps the game by one frame, then reads isPlayerActive to see
 * whether a match began or ended. The phase carries this from frame to frame: Home, Playing,
 * GameOver, Replaying and back to Playing. Button presses come before the frame and the checks
 * after it, so a press can take effect within the same frame.
 */
#include "game/HeadlessRun.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "game/Autopilot.h"
#include "game/EventManager.h"
#include "game/Game.h"
#include "game/GameClock.h"
#include "game/GameManager.h"
#include "game/WorldDump.h"
#include "snake/SnakeSpawner.h"

namespace {

// Closes the free-skin panel as soon as it opens, as a player who wants to play would.
class FreeSkinPanelCloser final : public IClientEventListener {
public:
    FreeSkinPanelCloser() {
        // The bus is handed this object's address, so the destructor has to take it back, and
        // copying is deleted because a copy would never have been registered.
        GlobalObject<EventManager>::Instance().RegisterClientEventListener(ClientEventType::OpenFreeSkinPanel, this);
    }
    ~FreeSkinPanelCloser() override {
        GlobalObject<EventManager>::Instance().UnRegisterClientEventListener(ClientEventType::OpenFreeSkinPanel, this);
    }
    FreeSkinPanelCloser(const FreeSkinPanelCloser&) = delete;
    FreeSkinPanelCloser& operator=(const FreeSkinPanelCloser&) = delete;

    // Records the opening and leaves the rest to the loop: raising GameStart from here would start
    // the match while ShowFreeSkinPanel is still running.
    void OnClientEventHandler(ClientEventType, const ClientEventParam&) override { opened = true; }

    bool opened = false;
};

enum class Phase { Home, Playing, GameOver, Replaying };

// Ticks to seconds, rounded to hundredths: 12.3456 s becomes 12.35.
double Seconds(std::int64_t ticks) { return std::round(static_cast<double>(ticks) / kTicksPerSecond * 100) / 100; }

} // namespace

int RunHeadlessMatches(const HeadlessOptions& options, const std::function<void(const std::string&)>& writeLine) {
    GameOptions gameOptions;
    gameOptions.seed = options.seed;
    gameOptions.dataDir = options.dataDir;
    gameOptions.verbose = options.verbose;
    Game game(gameOptions);
    game.scene.Add<Autopilot>(game, options.seed);
    // Both singletons are dereferenced unchecked, so constructing the Game must already have built
    // the match controller and the snake world.
    GameManager& gm = *GameManager::instance;
    SnakeSpawner& spawner = *SnakeSpawner::Instance;
    FreeSkinPanelCloser closer;

    // Adding 0.5 before the cast rounds to the nearest frame: 2.51 s at 60 frames per second is
    // 150.6, which gives 151 instead of 150.
    const auto frames = static_cast<std::int64_t>(options.seconds * game.options.framesPerSecond + 0.5);
    const auto pauseFrames = static_cast<std::int64_t>(kGameOverPause * game.options.framesPerSecond + 0.5);
    Phase phase = Phase::Home;
    std::int64_t phaseFrame = 0;  // the frame the current phase began in
    int matches = 0;

    auto report = [&](std::int64_t matchFrames, int points, std::int64_t survivalTicks, const char* cause) {
        nlohmann::ordered_json line;
        line["mode"] = "classic";
        line["seed"] = options.seed;
        line["frames"] = matchFrames;
        line["final_points"] = points;
        line["survival_seconds"] = Seconds(survivalTicks);
        line["cause"] = cause;
        writeLine(line.dump());
        ++matches;
    };

    for (std::int64_t frame = 0; frame < frames; ++frame) {
        // Frame 0 passes without a press, so the boot work of the first frame is done before a
        // match is asked for.
        if (phase == Phase::Home && frame >= 1) {
            closer.opened = false;
            gm.ShowFreeSkinPanel(1);
            // When the press opened the panel instead of a match, the mode's event is raised here,
            // as closing the panel would do. The player must be active by the end of this frame,
            // or the check below reports the match as over.
            if (closer.opened) GlobalObject<EventManager>::Instance().DispatchClientEvent(ClientEventType::GameStart);
            phase = Phase::Playing;
            phaseFrame = frame;
        } else if (phase == Phase::GameOver && frame - phaseFrame >= pauseFrames) {
            gm.OnReplayButtonPressed();
            phase = Phase::Replaying;
        }

        game.Frame();

        // A replayed match starts some frames after the press, so its count begins at the frame in
        // which the player is found active.
        if (phase == Phase::Replaying && gm.isPlayerActive) {
            phase = Phase::Playing;
            phaseFrame = frame;
        } else if (phase == Phase::Playing && !gm.isPlayerActive) {
            // OnGameOver_Event has run: the final points and the survival time are in, the stats
            // step that clears them comes with the next press.
            report(frame + 1 - phaseFrame, spawner.lastPoints, gm.SurvivalTimeTicks, "killed");
            phase = Phase::GameOver;
            // The pause counts from the frame after the death: with a death in frame 10 and a
            // pause of 60 frames, frames 11 to 70 run and replay is pressed before frame 71.
            phaseFrame = frame + 1;
        }
    }

    // A match still running when the time is up has no final figures yet, so its points come from
    // the live snake and its survival from the spawn time. A run that ends in the game-over pause
    // or while waiting for a replay adds no line here.
    if (phase == Phase::Playing) {
        const ECSSnake* player = spawner.playerSnake.get();
        const std::int64_t alive = (GameClock::TimeNow() - GameClock::DateAt(spawner.SpawnTime)).count();
        report(frames - phaseFrame, player != nullptr ? player->points : 0, alive, "time");
    }

    nlohmann::ordered_json summary;
    summary["frames"] = frames;
    summary["seconds"] = std::round(game.scene.time.time * 1e6) / 1e6;
    summary["seed"] = options.seed;
    summary["matches"] = matches;
    writeLine(summary.dump());

    // The dump comes after the output lines, so a failed dump changes the exit code to 1 but loses
    // no results.
    if (!options.dump.empty()) {
        std::string error;
        if (!WriteWorldDump(game, options.dump, error)) {
            engine::Warn(error);
            return 1;
        }
    }
    return 0;
}
