/*
 * Reads a whole file into a string, then parses it with exceptions turned off.
 */
#include "engine/JsonFile.h"

#include <fstream>
#include <iterator>

namespace engine {

std::optional<nlohmann::json> ReadJsonObject(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = file.string() + ": cannot be read";
        return std::nullopt;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    nlohmann::json root = nlohmann::json::parse(text, nullptr, false);
    // Valid JSON whose top level is not an object, such as [1], is refused with the same message
    // as malformed text.
    if (root.is_discarded() || !root.is_object()) {
        error = file.string() + ": is not valid JSON";
        return std::nullopt;
    }
    return root;
}

} // namespace engine
