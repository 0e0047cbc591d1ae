#pragma once
// The loading screen over everything: at boot until the game service has answered, and on the
// way home or into the next match. Nothing can be pressed and going back does nothing.
#include "core/ScreenStack.h"

class GameContext;
class SnakeManager;

class LoadingCard final : public Screen {
public:
    // `game` outlives the card.
    explicit LoadingCard(GameContext& game);

    [[nodiscard]] bool IsUp() const override;
    void Controls(std::vector<ScreenControl>&) override {}
    BackResult Back() override { return BackResult::None; }

private:
    GameContext& game_;
    const SnakeManager* snakes_;
};
