#pragma once
// Headless play: matches of one mode (classic, duel, 2x2 or 3x3 teams) with the autopilot at the
// controls, one after another, on the virtual clock, for a given stretch of game time.
//
// What the player does: one frame after start-up it presses the classic button
// (GameManager::ShowFreeSkinPanel(1)); when the free-skin panel opens instead, it closes it the way
// the panel does (raising GameStart), so the match starts; the survival tip that pauses a match
// after every minute of play it closes as soon as it shows. After a death it looks at the game-over
// panel for kGameOverPause seconds and presses "play again" (OnReplayButtonPressed): the quickest
// way back into the arena, and the one that keeps the arena's bots as they are. A team match
// starts from the team button and the team window's size button, and plays again the same way.
// A duel starts from the duel button; after a first loss the player looks at the result panel
// for kGameOverPause seconds and continues once; after a win or a second loss it goes home and,
// back on the main menu, presses the duel button again.
//
// Output, one JSON object per line:
//   per match:  {"mode":"classic","seed":S,"frames":F,"final_points":P,"survival_seconds":T,"cause":C,
//                "kills":K,"rank":R,"top_seconds":W}
//               F counts the frames from the player's spawn to the game over; C is "killed" (the head
//               hit another side's body) or "time" (the run ended with the player alive); K the
//               player's kills; R the player's place on the last scoreboard that ranked it (0: none);
//               W the time spent wearing the crown.
//               A duel's line adds "won":B (true or false); its F counts from the start of the fight
//               to the result (a continue included), and C is "elimination" (won as the last snake),
//               "clock" (decided on points when the clock ran out), "killed" or "time".
//               "mode" is the mode played: "classic", "duel", "team2" or "team3".
//   at the end: {"frames":F,"seconds":T,"seed":S,"matches":M,"bot_deaths":D,"orbs":{"count":N,"permanent":P}}
//               D counts the bots (not the baby) that died in play; N the orbs lying at the end, P
//               those of them that belong to the field (the rest were dropped by the dead).
// The same options give the same text.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "core/GameClock.h"

class Game;

struct HeadlessOptions {
    double seconds = 60;            // game time to play
    std::string mode = "classic";   // classic, duel, team2 or team3
    std::uint64_t seed = 1;
    std::filesystem::path dataDir;  // empty: preferences in memory only
    bool verbose = false;
    std::string language;           // a language name or code for this run; empty: the stored choice
    bool noAds = false;
    std::filesystem::path dump;     // when set, the world is written here as JSON at the end
    std::optional<DateTime> now;    // the calendar's start; empty: the system's date
    // For a watcher (bench/bot_fights): called once the game is built, before the first frame,
    // and after every frame. They must not change the game.
    std::function<void(Game&)> onStart, onFrame;
};

inline constexpr float kGameOverPause = 1.0f;

// Plays and hands every output line (without its newline) to `writeLine`. Returns the exit code:
// 0; 2, before playing, when the dump's file cannot be written (one line on stderr); 1 when writing
// the dump fails at the end all the same.
int RunHeadlessMatches(const HeadlessOptions& options, const std::function<void(const std::string&)>& writeLine);
