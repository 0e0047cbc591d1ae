#include "game/screens/GameOverCard.h"

#include "game/GameManager.h"

GameOverCard::GameOverCard(GameManager& gm) : Screen("gameover", 52, true), gm_(gm) {
    replayButton.onClick = [this] { gm_.OnReplayButtonPressed(); };
    homeButton.onClick = [this] { gm_.OnGameOverPlayButton_2(); };
}

bool GameOverCard::IsUp() const { return gm_.screens.gameOverCanvas.active; }

void GameOverCard::Controls(std::vector<ScreenControl>& out) {
    Add(out, "replay", replayButton);
    Add(out, "home", homeButton);
}

BackResult GameOverCard::Back() {
    homeButton.Click();
    return BackResult::Home;
}

const std::string& GameOverCard::LengthText() const { return gm_.screens.GameOverLenghtText.text; }
