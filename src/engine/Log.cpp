/*
 * Routes each line to the current logger, or to stderr while there is none. Inside a logger both
 * kinds of line end in Emit, which picks the sink or stderr.
 */
#include "engine/Log.h"

#include <cstdio>

namespace engine {

Logger* Logger::current = nullptr;

void Logger::Emit(std::string_view line) {
    if (sink_) {
        sink_(line);
        return;
    }
    // A string_view need not end in a zero byte, so its length is passed as the precision.
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

void Logger::Write(std::string_view line) {
    if (!enabled) return;
    Emit(line);
}

void Logger::Warn(std::string_view line) {
    std::string prefixed(kPrefix);
    prefixed += line;
    Emit(prefixed);
}

void Log(std::string_view line) {
    if (Logger::current) {
        Logger::current->Write(line);
        return;
    }
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

void Warn(std::string_view line) {
    if (Logger::current) {
        Logger::current->Warn(line);
        return;
    }
    std::fprintf(stderr, "%.*s%.*s\n", static_cast<int>(Logger::kPrefix.size()), Logger::kPrefix.data(),
                 static_cast<int>(line.size()), line.data());
}

} // namespace engine
