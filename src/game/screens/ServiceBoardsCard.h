#pragma once
// The game service's leaderboards: the classic and the duel board with the scores this game
// reported, one tab each; the close button goes back to the menu.
#include <string_view>

#include "core/ScreenStack.h"

class GameContext;
class LocalGameService;

class ServiceBoardsCard final : public Screen {
public:
    // `service` and `game` outlive the card.
    ServiceBoardsCard(LocalGameService& service, const GameContext& game);

    [[nodiscard]] bool IsUp() const override;
    void Controls(std::vector<ScreenControl>& out) override;
    BackResult Back() override;

    [[nodiscard]] const LocalGameService& Service() const { return service_; }
    // The name the player's scores go under.
    [[nodiscard]] std::string PlayerName() const;
    // The string-table key of board `index`'s tab.
    [[nodiscard]] static std::string_view TabKey(int index);

private:
    LocalGameService& service_;
    const GameContext& game_;
};

// The menu's leaderboard button: the service's leaderboards at once when the player is signed in,
// else after a successful sign-in.
void OpenServiceLeaderboards(GameContext& game, LocalGameService& service);
