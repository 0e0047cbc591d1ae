#pragma once
// The world as JSON, for debugging and for comparing runs: the frame, the mode, every snake of the
// spawner's table and a summary of the food field. Numbers are rounded (positions to 1/100, scales
// to 1/10000), so the same run writes the same text.
//
//   {"frame": 7200, "game_mode": "Normal", "food_spawn_type": "Normal",
//    "snakes": [{"slot": 0, "name": "You", "team": "", "teamId": 0, "points": 212, "published_points": 209,
//                "snakeParts": 11, "snakeNewParts": 11, "trail": 12, "scale": 1.0167, "head": [12.5, -40.25],
//                "isDead": false, "isImmune": false, "isDestroyed": false, "player": true, "baby": false,
//                "colors": [[0.298, 0.7882, 0.9412, 0.75], [0.2627, 0.3804, 0.9333, 0.75]], "mask": null},
//               {"slot": 1, "name": "viper", ..., "bot": {"foodTarget": [40.5, 12.25], "moveDirection": [0.0, 0.0],
//                "isReachedPosition": false, "isAIMoveDirection": false, "counter": 3}}],
//    "orbs": {"count": 611, "permanent": 600, "min_value": 2, "max_value": 30, "max_distance": 338.9},
//    "scoreboard": [{"name": "viper", "points": 28406}, ...], "crown": "viper"}
//
// `colors` is the snake's own template as RGBA lists (channels 0..1, to 1/10000), alpha included;
// `mask` the mask it wears as [category, number], or null for none.
// `bot` (bots and the baby) is the head's steering target and its sensor's contact counter.
// `scoreboard` is the classic or duel board of the last refresh, top row first, as many rows as the
// board shows; `crown` the name that wears the crown ("none" before the first).
//
// In a team match `"team_totals": {"A": n, "B": n, "C": n}` follows: the published points of each
// team's snakes, dead ones not yet dissolved included (C is 0 with two teams).
//
// `points`, the parts, `scale`, `head` and the life flags are the head's; `published_points` and
// `isDestroyed` are the snake's scene-side copy. A snake whose head is already gone shows zeros there.
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

class Game;

[[nodiscard]] nlohmann::ordered_json DumpWorld(Game& game);
// The orbs lying in `game`'s world, and how many of them belong to the field (replaced when eaten).
struct OrbCount {
    int count = 0;
    int permanent = 0;
};
[[nodiscard]] OrbCount CountOrbs(const Game& game);
// Whether `file` can be written, without changing it (a file that was not there is not left
// behind); false with a one-line `error` naming the file and the reason.
[[nodiscard]] bool CanWriteDump(const std::filesystem::path& file, std::string& error);
// Writes DumpWorld to `file`; false with `error` set when the file cannot be written.
[[nodiscard]] bool WriteWorldDump(Game& game, const std::filesystem::path& file, std::string& error);
