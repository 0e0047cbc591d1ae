#include "game/Game.h"

#include <cassert>
#include <cstdlib>

#include "core/PrefKeys.h"
#include "engine/Utf8.h"
#include "game/GameManager.h"
#include "game/screens/BuildScreens.h"
#include "publisher/PublisherServices.h"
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
    : GameContext(o, SceneConfig::Default(), Strings::Default(), engine::PlayerPrefs()), binding_(scene, prefs) {
    assert(options.framesPerSecond > 0 && "the simulation needs a positive frame rate");
    previous_ = current;
    older_ = newest_;
    newest_ = this;
    scene.SetObserver(&binding_);
    MakeCurrent(this);
    // Opened once the logger is bound, so that what the store has to say carries the game's prefix.
    prefs = OpenPrefs(options.dataDir);

    systems.Add<engine::Physics>(kPhysicsStep);
    physics = systems.Get<engine::Physics>();
    BuildSound(*this);
    BuildPublisher(*this);
    BuildSnakeWorld(*this);
    BuildFoodWorld(*this);
    BuildBots(*this);
    BuildMatch(*this);
    BuildGifts(*this);
    publisher_ = BuildPublisherServices(*this);
    // The come-back reminder of the quit is the numbered one of the schedule.
    if (auto* audio = scene.Find<AudioScript>()) {
        audio->scheduleReminder = [this](const QuitReminder& r) {
            publisher_->notifications.SendNotification(r.id, r.secondsAhead, r.title, r.text, publisher_->Now());
        };
    }
    screens_ = BuildScreens(*this);

    std::string error;
    if (!systems.Sort(error)) {
        // A broken system order is a programming error that no player can work around.
        engine::Warn("the entity systems cannot be ordered: " + error);
        std::abort();
    }
}

Game::~Game() {
    Game* const after = current == this ? previous_ : current;
    MakeCurrent(this);
    // Closing the game leaves the match: its records are written (a duel under way is lost).
    if (GameManager::instance != nullptr) GameManager::instance->OnQuit();
    // The delayed-call runner goes next, so that no behaviour's teardown schedules a task on a
    // scene being cleared. Behaviours unregister from the bus as they go, and each singleton is
    // unbound as its behaviour goes; then the Game's process-wide objects (the event bus) go.
    CoroutineRunner::Unbind();
    scene.Clear();
    scene.SetObserver(nullptr);
    assert(binding_.Empty() && "every singleton is unbound with its behaviour");
    for (const auto& s : screens_) screenStack.Unregister(*s);
    screens_.clear();
    // What the scene scheduled as it went is kept.
    publisher_->notifications.Flush();
    // Quitting saves: whatever the behaviours changed, to their last OnDestroy, is written now.
    prefs.Close();
    GlobalObjectManager::Release();

    for (Game** link = &newest_; *link != nullptr; link = &(*link)->older_)
        if (*link == this) {
            *link = older_;
            break;
        }
    for (Game* g = newest_; g != nullptr; g = g->older_)
        if (g->previous_ == this) g->previous_ = previous_;
    MakeCurrent(after);
}

void Game::MakeCurrent(Game* game) {
    if (current == game) return;
    if (current != nullptr) current->binding_.Return();
    current = game;
    if (game != nullptr) game->binding_.Lend();
    engine::Logger::current = game != nullptr ? &game->logger : nullptr;
}

void Game::Frame(const std::function<void()>& draw) { Frame(FrameDelta(), draw); }

void Game::Frame(double realDelta, const std::function<void()>& draw) {
    Game* const outer = current;
    MakeCurrent(this);
    scene.BeginFrame(realDelta);
    scene.FixedSteps();
    scene.UpdatePass();
    systems.Update(world, scene.time);
    scene.LatePass();
    if (draw) draw();
    scene.EndFrame();
    // The saves asked for during the frame go to the store's writer thread, once.
    prefs.EndFrame();
    MakeCurrent(outer);
}
