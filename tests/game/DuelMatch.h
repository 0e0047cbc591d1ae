#pragma once
// A player's hands on a fresh game for duel and team matches: the menu's buttons, the result
// panels' buttons and the clock.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "TempDir.h"
#include "bots/SnakeManager.h"
#include "game/DuelModeController.h"
#include "game/Game.h"
#include "game/GameManager.h"
#include "game/TeamModeWindow.h"
#include "game/TimerCountdown.h"
#include "snake/ECSSnake.h"
#include "snake/SnakeSpawner.h"

class DuelMatch {
public:
    using State = DuelModeController::DuelState;

    explicit DuelMatch(Game& g)
        : game(g), gm(*GameManager::instance), spawner(*SnakeSpawner::Instance),
          duel(*DuelModeController::instance), manager(*SnakeManager::instance), teams(*TeamModeWindow::instance) {
        game.Frame();
    }

    void Frames(int n, const std::function<void()>& beforeEach = {}) {
        for (int i = 0; i < n; ++i) {
            if (beforeEach) beforeEach();
            game.Frame();
        }
    }
    void Seconds(float s) { Frames(FramesOf(s)); }
    [[nodiscard]] int FramesOf(float s) const { return static_cast<int>(s * game.options.framesPerSecond + 0.5f); }

    // Runs frames until `done` holds, at most `limit` seconds; false when it never did.
    bool RunUntil(const std::function<bool()>& done, float limit, const std::function<void()>& beforeEach = {}) {
        for (int i = 0, n = FramesOf(limit); i < n; ++i) {
            if (done()) return true;
            if (beforeEach) beforeEach();
            game.Frame();
        }
        return done();
    }

    // The duel button of the main menu, then the frames until the fight begins.
    bool OpenAndFight() {
        gm.ShowFreeSkinPanel(2);
        return RunUntil([this] { return duel.State() == State::Fighting; }, 8);
    }

    [[nodiscard]] ECSSnake& Player() const { return *spawner.playerSnake; }

    // The living snakes other than the player.
    [[nodiscard]] std::vector<ECSSnake*> Others() const {
        std::vector<ECSSnake*> out;
        for (const auto& s : spawner.snakes)
            if (s && !s->isDestroyed && !s->isPlayerSnake) out.push_back(s.get());
        return out;
    }

    // Kills the player as a body collision would.
    void KillPlayer() { spawner.DestroySnake(Player()); }

    Game& game;
    GameManager& gm;
    SnakeSpawner& spawner;
    DuelModeController& duel;
    SnakeManager& manager;
    TeamModeWindow& teams;
};
