#pragma once
// The one logger of the game: diagnostic lines and warnings go to stderr (or to a sink).
// The match controller switches the diagnostic lines off at boot; `--verbose` keeps them on.
// Warnings are always written, each as one line with the program's prefix.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Logger {
public:
    using Sink = std::function<void(std::string_view)>;

    // What starts every warning line, so that a player can tell the game's lines from SDL's.
    static constexpr std::string_view kPrefix = "quillorn: ";

    bool enabled = true;

    // Writes one line through the sink (stderr when none is set) unless the logger is disabled.
    void Write(std::string_view line);
    // Writes "quillorn: <line>" through the sink (stderr when none is set), enabled or not.
    void Warn(std::string_view line);

    // Replaces where lines go; an empty sink restores stderr.
    void SetSink(Sink sink) { sink_ = std::move(sink); }

    // The logger of the current game context; lines written with no context go to stderr.
    static Logger* current;

private:
    void Emit(std::string_view line);

    Sink sink_;
};

// Writes a diagnostic line through the current logger.
void Log(std::string_view line);

// A failure the player must hear about (a corrupt preference file, an unwritable data folder, a
// bad asset): written through the current logger whatever its state, or to stderr with the
// program's prefix when there is no game context.
void Warn(std::string_view line);

} // namespace engine
