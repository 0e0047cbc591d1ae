#include "game/Game.h"

#include <cassert>

Game* Game::current = nullptr;

Game::Game(GameOptions o) : options(std::move(o)), scene(options.seed) {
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
