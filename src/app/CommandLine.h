#pragma once
// The command line of the game: parsed into Options, or a one-line error (exit code 2).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/GameClock.h"

namespace app {

enum class RunMode { Window, Headless, Screenshot, Script, Help, Version };

struct Options {
    RunMode run = RunMode::Window;
    double seconds = 60;            // headless: simulated seconds to play
    std::uint64_t seed = 1;
    bool seedGiven = false;
    std::filesystem::path dataDir;  // resolved default when not given
    std::filesystem::path screenshot;
    int frames = 90;                // screenshot: simulated frames before drawing
    int width = 1280, height = 720;
    std::string mode;               // classic, duel, team2, team3; empty = home screen / classic
    std::filesystem::path dump;     // headless: write the world as JSON here at the end
    std::filesystem::path script;   // a scripted session to follow
    bool headless = false;          // with a script: draw only for its shots
    bool verbose = false;
    std::string language;           // --lang: a language name or code for this run; empty: the stored one
    bool noAds = false;             // no advertising: no placeholder panel, rewarded videos pay at once
    bool adPanels = false;          // scripts and pictures: show the advertising placeholders as cards
    std::optional<DateTime> now;    // the calendar's start (--now); empty: the system's date
};

struct ParseResult {
    std::optional<Options> options;
    std::string error;  // one line, set when options is empty
};

// Parses argv (without the program name). `env` looks up environment variables for the default
// data folder ($XDG_DATA_HOME/quillorn, else $HOME/.local/share/quillorn).
[[nodiscard]] ParseResult Parse(const std::vector<std::string_view>& args,
                                std::optional<std::string> (*env)(const char*));

[[nodiscard]] std::string HelpText();

// An ISO-8601 date and time: "2026-12-24T10:00", "2026-12-24T10:00:30" or "2026-12-24 10:00:30",
// on the local clock, or with "Z" or "+HH:MM" / "-HH:MM" after it for another zone; a date alone
// ("2026-12-24") is its local midnight. Nothing for any other text.
[[nodiscard]] std::optional<DateTime> ParseIsoDateTime(std::string_view text);

} // namespace app
