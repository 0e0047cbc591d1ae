#pragma once
// The local leaderboard over the menu: ten rivals and the player, best first, rows coming up one
// after another; the close button goes back to the menu.
#include "core/ScreenStack.h"

class LeaderBoard;

class LeaderBoardCard final : public Screen {
public:
    // `board` outlives the card.
    explicit LeaderBoardCard(LeaderBoard& board);

    [[nodiscard]] bool IsUp() const override;
    void Controls(std::vector<ScreenControl>& out) override;
    // Going back closes it, as its button does.
    BackResult Back() override;

    [[nodiscard]] const LeaderBoard& Board() const { return board_; }

private:
    LeaderBoard& board_;
};
