#pragma once
// Where the game's authored content is found and how a file of it is read. Every file of assets/
// is read through here, so a broken one always gives the same kind of report: one line naming the
// file and what is wrong with it ("…/scene.json: is a folder, not a file").
//
// Required content (the scene, the colour templates, the masks) stops the game with exit code 3
// when it is broken; optional content (system fonts) is reported once and replaced by a fallback.
// A new required file is read with LoadRequiredAsset (or LoadAssetJson) and listed in
// app/RequiredContent.cpp, so that the start checks it before anything else.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// Exit code of a start that found its required content missing or broken.
inline constexpr int kBrokenContentExitCode = 3;

// The places the assets folder may be, in the order they are tried.
struct AssetPlaces {
    // $QUILLORN_ASSETS when set and not empty. It is then the only place looked at: a folder
    // asked for by name is never silently replaced by another.
    std::optional<std::filesystem::path> environment;
    // Tried in order; the first holding scene.json is taken.
    std::vector<std::filesystem::path> folders;
};

// The places for a binary in `binaryDir` and the environment value `environment`: that value,
// else <binaryDir>/assets, <binaryDir>/../share/quillorn/assets, the installed share folder, and
// last the source tree this program was built from.
[[nodiscard]] AssetPlaces AssetPlacesFor(std::optional<std::filesystem::path> environment,
                                         const std::filesystem::path& binaryDir);
// The places of this process ($QUILLORN_ASSETS, the folder of the running binary).
[[nodiscard]] AssetPlaces DefaultAssetPlaces();

struct AssetsFolder {
    std::optional<std::filesystem::path> dir;
    std::string error;  // one line listing every place looked at; set when `dir` is empty
};

[[nodiscard]] AssetsFolder FindAssets(const AssetPlaces& places);
// FindAssets(DefaultAssetPlaces()).
[[nodiscard]] AssetsFolder FindAssets();

// The folder FindAssets() picks, or an empty path when there is none (reading a file of it then
// reports the file missing). For tests and tools; the game reads through LoadAssetJson.
[[nodiscard]] std::filesystem::path AssetsDir();

// The whole text of `file`, or nothing with `error` set to one line: the file is missing, is a
// folder, or cannot be read.
[[nodiscard]] std::optional<std::string> ReadTextFile(const std::filesystem::path& file, std::string& error);
// The top-level object of JSON file `file`, or nothing with `error` set to one line naming it.
[[nodiscard]] std::optional<nlohmann::json> ReadJsonFile(const std::filesystem::path& file, std::string& error);

// The path of required file `name` of the assets folder ("scene.json", "strings/en.json"), or
// nothing with `error` set when no assets folder is found.
[[nodiscard]] std::optional<std::filesystem::path> AssetFile(std::string_view name, std::string& error);
// ReadJsonFile(AssetFile(name)).
[[nodiscard]] std::optional<nlohmann::json> LoadAssetJson(std::string_view name, std::string& error);

// Writes `line` on stderr and ends the program with kBrokenContentExitCode. Only for required
// content asked for where no one can report it (the first match building its scene); the start of
// the program checks the required files first and exits through main.
[[noreturn]] void StopOnBrokenContent(std::string_view line);

// Loads required file `name` of the assets folder with `load`, a function (path, error&) ->
// std::optional<T> such as SceneConfig::Load, and stops the program when it fails.
template <class Load>
[[nodiscard]] auto LoadRequiredAsset(std::string_view name, Load load) {
    std::string error;
    const std::optional<std::filesystem::path> file = AssetFile(name, error);
    if (!file) StopOnBrokenContent(error);
    auto loaded = load(*file, error);
    if (!loaded) StopOnBrokenContent(error);
    return std::move(*loaded);
}

// Whether optional file `file` (`what` names it, as in "the emoji font") is there and readable.
// When not, writes one line saying so and which fallback is used; the caller then uses it.
[[nodiscard]] bool OptionalFileReady(const std::filesystem::path& file, std::string_view what,
                                     std::string_view fallback);
