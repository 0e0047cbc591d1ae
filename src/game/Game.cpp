#include "game/Game.h"

#include <cassert>
#include <cstdlib>

#include "core/CoroutineHelper.h"
#include "core/GlobalObject.h"
#include "core/PrefKeys.h"
#include "core/TimerTool.h"
#include "engine/Utf8.h"
#include "game/GameManager.h"
#include "game/screens/BuildScreens.h"
#include "sound/AudioScript.h"

Game* Game::current = nullptr;

namespace {

// A hand-edited name of any length would be drawn on every frame; it is cut as it loads.
constexpr engine::PlayerPrefs::TextCap kTextCaps[] = {{kPlayerName.key, engine::kNameMaxCodePoints}};

engine::PlayerPrefs OpenPrefs(const std::filesystem::path& dataDir) {
    if (dataDir.empty()) return engine::PlayerPrefs();
    return engine::PlayerPrefs(dataDir, kTextCaps);
}

} // namespace

Game::Game(GameOptions o)
    : GameContext(o, SceneConfig::Default(), Strings::Default(), engine::PlayerPrefs()) {
    assert(current == nullptr && "only one Game may exist at a time");
    assert(options.framesPerSecond > 0 && "the simulation needs a positive frame rate");
    current = this;
    engine::Logger::current = &logger;
    // Opened once the logger is bound, so that what the store has to say carries the game's prefix.
    prefs = OpenPrefs(options.dataDir);
    CoroutineRunner::Bind(&scene);

    systems.Add<engine::Physics>(kPhysicsStep);
    physics = systems.Get<engine::Physics>();
    BuildSound(*this);
    BuildSnakeWorld(*this);
    BuildFoodWorld(*this);
    BuildBots(*this);
    BuildMatch(*this);
    screens_ = BuildScreens(*this);

    std::string error;
    if (!systems.Sort(error)) {
        // A broken system order is a programming error that no player can work around.
        engine::Warn("the entity systems cannot be ordered: " + error);
        std::abort();
    }
}

Game::~Game() {
    // Closing the game leaves the match: its records are written (a duel under way is lost).
    if (GameManager::instance != nullptr) GameManager::instance->OnQuit();
    // Behaviours unregister from the bus as they go, so they go first; then the process-wide objects
    // (the event bus, the delayed-call runner) are released to start afresh with the next Game.
    scene.Clear();
    for (const auto& s : screens_) screenStack.Unregister(*s);
    screens_.clear();
    // Quitting saves: whatever the behaviours changed, to their last OnDestroy, is written now.
    prefs.Close();
    CoroutineRunner::Unbind();
    GlobalObjectManager::Release();
    TimerTool::Reset();
    engine::Logger::current = nullptr;
    current = nullptr;
}

void Game::Frame(const std::function<void()>& draw) { Frame(FrameDelta(), draw); }

void Game::Frame(double realDelta, const std::function<void()>& draw) {
    scene.BeginFrame(realDelta);
    scene.FixedSteps();
    scene.UpdatePass();
    systems.Update(world, scene.time);
    scene.LatePass();
    if (draw) draw();
    scene.EndFrame();
    // The saves asked for during the frame go to the store's writer thread, once.
    prefs.EndFrame();
}
