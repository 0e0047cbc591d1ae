/*
 * Reads its state straight from the board's panel; the close control and going back both use the
 * board's own button.
 */
#include "game/screens/LeaderBoardCard.h"

#include "progress/LeaderBoard.h"

LeaderBoardCard::LeaderBoardCard(LeaderBoard& board) : Screen("leaderboard", 56, true), board_(board) {}

bool LeaderBoardCard::IsUp() const { return board_.panel.active; }

void LeaderBoardCard::Controls(std::vector<ScreenControl>& out) { Add(out, "close", board_.btn); }

BackResult LeaderBoardCard::Back() {
    board_.btn.Click();
    return BackResult::Closed;
}
