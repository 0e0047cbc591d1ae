#include "game/Game.h"

#include <cassert>

Game* Game::current = nullptr;

namespace {

engine::PlayerPrefs OpenPrefs(const std::filesystem::path& dataDir) {
    if (dataDir.empty()) return engine::PlayerPrefs();
    return engine::PlayerPrefs(dataDir);
}

} // namespace

Game::Game(GameOptions o) : options(std::move(o)), prefs(OpenPrefs(options.dataDir)), scene(options.seed) {
    assert(current == nullptr && "only one Game may exist at a time");
    assert(options.framesPerSecond > 0 && "the simulation needs a positive frame rate");
    current = this;
    engine::Logger::current = &logger;
}

Game::~Game() {
    engine::Logger::current = nullptr;
    current = nullptr;
}

void Game::Frame(const std::function<void()>& draw) { Frame(FrameDelta(), draw); }

void Game::Frame(float realDelta, const std::function<void()>& draw) {
    scene.BeginFrame(realDelta);
    scene.FixedSteps();
    scene.UpdatePass();
    scene.LatePass();
    if (draw) draw();
    scene.EndFrame();
}
