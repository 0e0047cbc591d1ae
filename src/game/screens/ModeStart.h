#pragma once
// The modes a player can start from the home screen, and what starts each: the one table that the
// home buttons, headless play, screenshots and scripted sessions all go through.
#include <array>
#include <optional>
#include <string_view>

class Game;

enum class ModeChoice { Classic, Duel, Team2, Team3 };

struct ModeEntry {
    ModeChoice choice;
    std::string_view name;          // as the command line and the dumps name it
    int menuMode;                   // what the mode button hands the controller: 1 classic, 2 duel, 3 team
    std::string_view homeControl;   // the home screen's button
    std::string_view teamControl;   // for a team match, the team window's size button; else empty
};

inline constexpr std::array<ModeEntry, 4> kModes = {{
    {ModeChoice::Classic, "classic", 1, "home.classic", ""},
    {ModeChoice::Duel, "duel", 2, "home.duel", ""},
    {ModeChoice::Team2, "team2", 3, "home.team", "teams.two"},
    {ModeChoice::Team3, "team3", 3, "home.team", "teams.three"},
}};

[[nodiscard]] const ModeEntry& ModeOf(ModeChoice choice);
// The mode named `name` ("classic", "duel", "team2", "team3"), or none.
[[nodiscard]] std::optional<ModeChoice> ModeNamed(std::string_view name);

// Starts `choice` as a player would: the mode's home button, then for teams the size button of the
// team window it opens. The buttons' handlers run whether or not the home screen is up yet, so a
// run can start at once, behind the boot's loading screen.
void StartMode(Game& game, ModeChoice choice);
