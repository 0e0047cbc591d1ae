/*
 * Shows the game service's boards as a card and opens them from the menu, signing the player in
 * first when needed. The panel's active flag decides whether the card is up.
 */
#include "game/screens/ServiceBoardsCard.h"

#include "core/GameContext.h"
#include "core/PrefKeys.h"
#include "engine/Log.h"
#include "progress/LocalGameService.h"

namespace {

constexpr std::string_view kTabKeys[] = {"boards.classic", "boards.duel"};
// Parallel to kTabKeys: entry i of both belongs to board tab i, so they must be extended together.
constexpr std::string_view kTabControls[] = {"classic", "duel"};

} // namespace

ServiceBoardsCard::ServiceBoardsCard(LocalGameService& service, const GameContext& game)
    : Screen("boards", 57, true), service_(service), game_(game) {}

bool ServiceBoardsCard::IsUp() const { return service_.leaderboardsPanel.active; }

void ServiceBoardsCard::Controls(std::vector<ScreenControl>& out) {
    // Stops at the shorter of the two lists, so a tab without a name here is not offered.
    for (std::size_t i = 0; i < service_.boardTabs.size() && i < std::size(kTabControls); ++i)
        Add(out, kTabControls[i], service_.boardTabs[i]);
    Add(out, "close", service_.closeButton);
}

BackResult ServiceBoardsCard::Back() {
    service_.closeButton.Click();
    return BackResult::Closed;
}

std::string ServiceBoardsCard::PlayerName() const { return game_.prefs.Get(kPlayerName); }

std::string_view ServiceBoardsCard::TabKey(int index) {
    // An index outside the table, such as -1 or 2, gives an empty key.
    return index >= 0 && index < static_cast<int>(std::size(kTabKeys)) ? kTabKeys[index] : std::string_view{};
}

void OpenServiceLeaderboards(GameContext& game, LocalGameService& service) {
    if (service.IsSignedIn()) {
        service.ShowLeaderboardUI();
        return;
    }
    engine::Log("Inside leaderboard else");
    // Both objects are captured by reference and must still exist when the callback runs. The
    // result is stored on failure too, and the boards then stay closed.
    service.Authenticate([&game, &service](bool success) {
        game.services.gameService.isSignedIn = success;
        if (success) service.ShowLeaderboardUI();
        else engine::Log("Authentication failed");
    });
}
