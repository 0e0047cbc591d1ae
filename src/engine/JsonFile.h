#pragma once
// Reading a JSON file of authored content.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace engine {

// The file's top-level object, or nothing with `error` set to one line naming the file.
[[nodiscard]] std::optional<nlohmann::json> ReadJsonObject(const std::filesystem::path& file, std::string& error);

} // namespace engine
