/*
 * Gathers a match's results from the objects that hold them and offers the two ways on. The
 * constructor wraps the canvas's show handler to note the time, and IsUp measures from it, so the
 * card comes up later than the canvas. The three looked-up components may be null, and their
 * numbers then count as 0.
 */
#include "game/screens/GameOverCard.h"

#include <algorithm>

#include "bots/Population.h"
#include "game/Game.h"
#include "game/GameManager.h"
#include "progress/PlayerStatsManager.h"
#include "snake/SnakeSpawner.h"

GameOverCard::GameOverCard(Game& game, GameManager& gm)
    : Screen("gameover", 52, true),
      game_(game),
      gm_(gm),
      population_(game.scene.Find<Population>()),
      stats_(game.scene.Find<PlayerStatsManager>()),
      spawner_(game.scene.Find<SnakeSpawner>()) {
    replayButton.onClick = [this] { gm_.OnReplayButtonPressed(); };
    homeButton.onClick = [this] { gm_.OnGameOverPlayButton_2(); };
    ui::Panel& panel = game.screens.gameOverCanvas;
    // The earlier handler is copied and run first, since this assignment replaces it.
    panel.onShow = [this, before = panel.onShow] {
        if (before) before();
        shownAt_ = game_.scene.time.realtimeSinceStartup();
    };
}

bool GameOverCard::IsUp() const {
    // Shown at 10.0 s, the card is still down at 10.9 and up from 11.0.
    return gm_.screens.gameOverCanvas.active && game_.scene.time.realtimeSinceStartup() - shownAt_ >= kBurstSeconds;
}

void GameOverCard::Controls(std::vector<ScreenControl>& out) {
    Add(out, "replay", replayButton);
    Add(out, "home", homeButton);
}

BackResult GameOverCard::Back() {
    homeButton.Click();
    return BackResult::Home;
}

const std::string& GameOverCard::LengthText() const { return gm_.screens.GameOverLenghtText.text; }

int GameOverCard::Rank() const { return population_ != nullptr ? population_->LastPlayerRank() : 0; }

int GameOverCard::Kills() const { return gm_.PlayerKills; }

std::int64_t GameOverCard::SurvivalTicks() const { return gm_.SurvivalTimeTicks; }

int GameOverCard::Best() const {
    const int last = spawner_ != nullptr ? spawner_->lastPoints : 0;
    // With a stored best of 300 and 450 last points this gives 450, whether or not the new record
    // has been saved.
    return std::max(stats_ != nullptr ? stats_->LoadBestScore() : 0, last);
}
