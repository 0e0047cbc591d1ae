// Quillorn: parses the command line and runs the game in the chosen way.
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/CommandLine.h"
#include "app/RequiredContent.h"
#include "core/Assets.h"

namespace {

// An unset variable gives nullopt, while one set to nothing gives an empty string, so the parser
// can tell the two apart.
std::optional<std::string> Env(const char* name) {
    const char* v = std::getenv(name);
    if (!v) return std::nullopt;
    return std::string(v);
}

} // namespace

// Exits with 0 after help or version, 2 when the command line cannot be parsed,
// kBrokenContentExitCode for unusable content, and otherwise with whatever the chosen run returns.
int main(int argc, char** argv) {
    // The views point into argv, which outlives them; argv[0], the program's name, is skipped.
    std::vector<std::string_view> args(argv + 1, argv + argc);
    const app::ParseResult parsed = app::Parse(args, Env);
    if (!parsed.options) {
        std::fprintf(stderr, "quillorn: %s\n", parsed.error.c_str());
        return 2;
    }
    const app::Options& o = *parsed.options;
    if (o.run == app::RunMode::Help) {
        std::fputs(app::HelpText().c_str(), stdout);
        return 0;
    }
    if (o.run == app::RunMode::Version) {
        std::printf("quillorn %s\n", QUILLORN_VERSION);
        return 0;
    }
    // Checked after help and version have returned, so both still answer when the content is
    // broken, and before a run mode can use it.
    if (const std::optional<std::string> problem = app::FindBrokenContent()) {
        std::fprintf(stderr, "quillorn: %s\n", problem->c_str());
        return kBrokenContentExitCode;
    }
    switch (o.run) {
        case app::RunMode::Headless: return app::RunHeadless(o);
        case app::RunMode::Screenshot: return app::RunScreenshot(o);
        case app::RunMode::Script: return app::RunScriptFile(o);
        case app::RunMode::Window: return app::RunWindow(o);
        case app::RunMode::Help:
        case app::RunMode::Version: break;
    }
    return 0;
}
