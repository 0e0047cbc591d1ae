#include "engine/Utf8.h"

namespace engine {
namespace {

[[nodiscard]] bool StartsCodePoint(char byte) { return (static_cast<unsigned char>(byte) & 0xc0) != 0x80; }

} // namespace

std::size_t CountCodePoints(std::string_view text) {
    std::size_t count = 0;
    for (const char byte : text) count += StartsCodePoint(byte) ? 1 : 0;
    // A text that opens with continuation bytes still has them as its first code point.
    if (!text.empty() && !StartsCodePoint(text.front())) ++count;
    return count;
}

std::string_view CutToCodePoints(std::string_view text, std::size_t maxCodePoints) {
    if (maxCodePoints == 0) return text.substr(0, 0);
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i > 0 && !StartsCodePoint(text[i])) continue;
        if (seen == maxCodePoints) return text.substr(0, i);
        ++seen;
    }
    return text;
}

} // namespace engine
