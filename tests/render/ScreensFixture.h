#pragma once
// A fresh game with its controls, and a player's hands on its screens.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "controls/Controls.h"
#include "controls/JoyStickManager.h"
#include "game/Game.h"
#include "game/GameManager.h"
#include "game/MainMenuGUI.h"
#include "game/screens/MatchLayer.h"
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
    // The name of the screen the player looks at.
    [[nodiscard]] std::string Current() const {
        const Screen* s = stack.Current();
        return s != nullptr ? s->Name() : "none";
    }
    [[nodiscard]] bool Up(std::string_view screen) const { return stack.Find(screen)->IsUp(); }
    [[nodiscard]] MatchLayer::Parts Parts() const { return match.Shown(); }
    bool RunUntilScreen(std::string_view screen, float limit) {
        return RunUntil([this, screen] { return Current() == screen; }, limit);
    }
    // The home screen once the boot's loading screen has gone.
    void ReachHome() { ASSERT_TRUE(RunUntilScreen("home", 5)) << "the home screen never came, at " << Current(); }
    void Press(std::string_view control) { ASSERT_TRUE(stack.Press(control)) << control << " is not on screen"; }
    // Slides the home screen's drawer out from behind the gear and waits until it is out.
    void OpenDrawer() {
        MainMenuGUI& menu = *game.scene.Find<MainMenuGUI>();
        if (!menu.drawer.isOpen) Press("home.gear");
        ASSERT_TRUE(RunUntil([&menu] { return !menu.drawer.Sliding(); }, 2));
    }
    // Kills the player's snake and waits until its burst has been seen and the cards are up.
    void KillPlayer() {
        ASSERT_TRUE(spawner.playerSnake);
        spawner.DestroySnake(*spawner.playerSnake);
        Seconds(1.5f);
    }

    Game game{GameOptions{}};
    JoyStickManager& layer = BuildControls(game);
    ScreenStack& stack = game.screenStack;
    MatchLayer& match = dynamic_cast<MatchLayer&>(*stack.Find("match"));
    GameManager& gm = *GameManager::instance;
    SnakeSpawner& spawner = *SnakeSpawner::Instance;
};
