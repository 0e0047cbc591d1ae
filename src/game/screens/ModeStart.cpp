/*
 * Looks modes up in kModes and starts one by clicking the same buttons a player would.
 */
#include "game/screens/ModeStart.h"

#include "game/Game.h"
#include "game/screens/HomeScreen.h"
#include "game/screens/TeamWindowCard.h"

const ModeEntry& ModeOf(ModeChoice choice) {
    for (const ModeEntry& m : kModes)
        if (m.choice == choice) return m;
    // A value outside the table falls back to the first entry, classic.
    return kModes[0];
}

std::optional<ModeChoice> ModeNamed(std::string_view name) {
    for (const ModeEntry& m : kModes)
        if (m.name == name) return m.choice;
    return std::nullopt;
}

void StartMode(Game& game, ModeChoice choice) {
    auto* home = dynamic_cast<HomeScreen*>(game.screenStack.Find("home"));
    if (home == nullptr) return;
    home->ButtonFor(choice).Click();
    const ModeEntry& mode = ModeOf(choice);
    // Classic and duel end here. Team3 goes on to click "teams.three", after the home button has
    // opened the team window.
    if (mode.teamControl.empty()) return;
    if (auto* teams = dynamic_cast<TeamWindowCard*>(game.screenStack.Find("teams"))) {
        if (ui::Button* size = teams->ButtonNamed(mode.teamControl)) size->Click();
    }
}
