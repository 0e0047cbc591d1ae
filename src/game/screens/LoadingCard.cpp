/*
 * Up while one or more of three loading panels is active; the snake manager's counts only if the
 * manager existed at construction.
 */
#include "game/screens/LoadingCard.h"

#include "bots/SnakeManager.h"
#include "core/GameContext.h"

LoadingCard::LoadingCard(GameContext& game)
    : Screen("loading", 100, true), game_(game), snakes_(game.scene.Find<SnakeManager>()) {}

bool LoadingCard::IsUp() const {
    const MatchScreens& s = game_.screens;
    return s.loadingGUI.active || s.loadingOverlay.active || (snakes_ != nullptr && snakes_->loadingUI.active);
}
