#pragma once
// A fresh game with its controls and screens, and a player's hands on it.
#include <gtest/gtest.h>

#include <functional>

#include "controls/Controls.h"
#include "controls/JoyStickManager.h"
#include "game/Game.h"
#include "game/GameManager.h"
#include "game/MatchUi.h"
#include "snake/SnakeSpawner.h"

struct ScreensTest : testing::Test {
    void Frames(int n) {
        for (int i = 0; i < n; ++i) game.Frame();
    }
    void Seconds(float s) { Frames(static_cast<int>(s * game.options.framesPerSecond + 0.5f)); }
    // Runs frames until `done` holds, at most `limit` seconds of game time.
    bool RunUntil(const std::function<bool()>& done, float limit) {
        for (int i = 0, n = static_cast<int>(limit * game.options.framesPerSecond); i < n && !done(); ++i) game.Frame();
        return done();
    }
    // The home screen once the boot's loading screen has gone.
    void ReachHome() {
        ASSERT_TRUE(RunUntil(
            [this] {
                const render::ui::ScreenPlan p = ui.Plan();
                return p.home && !p.loading;
            },
            5))
            << "the home screen never came";
    }
    void KillPlayer() {
        ASSERT_TRUE(spawner.playerSnake);
        spawner.DestroySnake(*spawner.playerSnake);
        Seconds(0.5f);
    }

    Game game{GameOptions{}};
    JoyStickManager& layer = BuildControls(game);
    render::ui::MatchUi& ui = render::ui::BuildScreens(game);
    GameManager& gm = *GameManager::instance;
    SnakeSpawner& spawner = *SnakeSpawner::Instance;
};
