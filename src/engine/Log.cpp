#include "engine/Log.h"

#include <cstdio>

namespace engine {

Logger* Logger::current = nullptr;

void Logger::Write(std::string_view line) {
    if (!enabled) return;
    if (sink_) {
        sink_(line);
        return;
    }
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

void Log(std::string_view line) {
    if (Logger::current) {
        Logger::current->Write(line);
        return;
    }
    std::fprintf(stderr, "%.*s\n", static_cast<int>(line.size()), line.data());
}

void Warn(std::string_view line) {
    std::fprintf(stderr, "quillorn: %.*s\n", static_cast<int>(line.size()), line.data());
}

} // namespace engine
