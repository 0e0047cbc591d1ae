/*
 * Converts between numbers and text in two builds of the same pair of functions. The Emscripten
 * branch gets there with the C library's strtod and snprintf plus extra checks; the other calls
 * from_chars and to_chars directly.
 */
#include "engine/Numbers.h"

#include <cctype>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <system_error>

namespace engine {

#if defined(__EMSCRIPTEN__)

bool ParseDouble(std::string_view text, double& out) {
    // strtod would skip leading space and accept a plus sign, so both are refused beforehand.
    if (text.empty() || text.front() == '+' || std::isspace(static_cast<unsigned char>(text.front()))) return false;
    const std::string_view digits = text.front() == '-' ? text.substr(1) : text;
    // strtod also reads hexadecimal; the sign was stripped first so that "-0x1F" is caught too.
    if (digits.size() > 1 && digits[0] == '0' && (digits[1] == 'x' || digits[1] == 'X')) return false;
    const std::string copy(text);  // strtod needs the end marked
    char* stop = nullptr;
    const double value = std::strtod(copy.c_str(), &stop);
    // Refuses trailing text, as in "1.5x".
    if (stop != copy.c_str() + copy.size()) return false;
    out = value;
    return true;
}

std::string ShortestText(float value) {
    char buffer[48];
    // Nine significant digits are enough for any finite float to read back exactly. 0.1f stops at
    // the first pass with "0.1".
    for (int precision = 1; precision <= 9; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*g", precision, static_cast<double>(value));
        if (std::strtof(buffer, nullptr) == value) break;
    }
    return buffer;
}

#else

bool ParseDouble(std::string_view text, double& out) {
    double value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) return false;
    out = value;
    return true;
}

std::string ShortestText(float value) {
    char buffer[48];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

#endif

} // namespace engine
