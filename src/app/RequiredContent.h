#pragma once
// The start-up check of the content the game cannot play without: every required file of the
// assets folder is read and checked once before anything else starts, so a broken one is reported
// in one line (exit code 3) before a window opens or a match is built.
#include <optional>
#include <string>

namespace app {

// The first problem found (one line naming the file and the key, or listing where the assets
// folder was looked for), or nothing when every required file loads.
[[nodiscard]] std::optional<std::string> FindBrokenContent();

} // namespace app
