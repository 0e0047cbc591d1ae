#pragma once
// A headless run as the command line plays it: its output lines, its dump and its exit code.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/HeadlessRun.h"

struct Played {
    std::vector<std::string> lines;
    std::string dump;
    int code = -1;
};

inline Played Play(double seconds, std::uint64_t seed, const std::filesystem::path& dumpFile) {
    HeadlessOptions options;
    options.seconds = seconds;
    options.seed = seed;
    options.dump = dumpFile;
    Played run;
    run.code = RunHeadlessMatches(options, [&](const std::string& line) { run.lines.push_back(line); });
    std::ifstream in(dumpFile);
    std::stringstream text;
    text << in.rdbuf();
    run.dump = text.str();
    return run;
}
