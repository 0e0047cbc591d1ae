#pragma once
// The one logger of the game: diagnostic lines go to stderr while it is enabled.
// The match controller switches it off at boot; `--verbose` keeps it on.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Logger {
public:
    using Sink = std::function<void(std::string_view)>;

    bool enabled = true;

    // Writes one line through the sink (stderr when none is set) unless the logger is disabled.
    void Write(std::string_view line);

    // Replaces where lines go; an empty sink restores stderr.
    void SetSink(Sink sink) { sink_ = std::move(sink); }

    // The logger of the current game context; lines written with no context go to stderr.
    static Logger* current;

private:
    Sink sink_;
};

// Writes a diagnostic line through the current logger.
void Log(std::string_view line);

// Always written to stderr, whatever the logger's state: failures the player must hear about
// (a corrupt preference file, an unwritable data folder, a bad asset).
void Warn(std::string_view line);

} // namespace engine
