/*
 * Finds the assets folder and reads files from it, handing failures back as one-line texts.
 * DefaultAssetPlaces feeds FindAssets, AssetFile joins a name to the folder found, and
 * LoadAssetJson passes that path to ReadJsonFile, which builds on ReadTextFile. The folder is not
 * cached, so each AssetFile call searches again. ReadTextFile and OptionalFileReady share
 * FileProblem, so required and optional files are described in the same words.
 */
#include "core/Assets.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/Log.h"

namespace fs = std::filesystem;

namespace {

// The file that marks a folder as the game's assets folder.
constexpr const char* kMarkerFile = "scene.json";

// Closes the file on every way out of ReadTextFile; unique_ptr does not call it for a null
// pointer, so a failed fopen needs no special care.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

// What stops `file` from being read as a file, or "" when nothing does.
[[nodiscard]] std::string FileProblem(const fs::path& file) {
    std::error_code ec;
    const fs::file_status status = fs::status(file, ec);
    // Tested before ec, because a missing file can set ec too and would then be reported as
    // unreadable.
    if (status.type() == fs::file_type::not_found) return "is missing";
    if (ec) return "cannot be read (" + ec.message() + ")";
    // On Linux fopen can open a folder for reading and only the read fails, so it is caught by
    // type here.
    if (fs::is_directory(status)) return "is a folder, not a file";
    // Opening a named pipe could block until something writes to it. Links are followed by
    // fs::status, so a link to a regular file passes.
    if (!fs::is_regular_file(status)) return "is not a plain file";
    if (::access(file.c_str(), R_OK) != 0) return std::string("cannot be read (") + std::strerror(errno) + ")";
    return {};
}

void AddUnique(std::vector<fs::path>& folders, const fs::path& folder) {
    if (folder.empty()) return;
    // Works on the text of the path alone: bin/../share becomes share, and so matches the same
    // folder spelled directly. The first spelling keeps its place in the search order.
    const fs::path normal = folder.lexically_normal();
    for (const fs::path& f : folders)
        if (f == normal) return;
    folders.push_back(normal);
}

} // namespace

AssetPlaces AssetPlacesFor(std::optional<fs::path> environment, const fs::path& binaryDir) {
    AssetPlaces places;
    if (environment && !environment->empty()) places.environment = std::move(environment);
    // With an empty folder these two entries would turn into paths relative to the current
    // directory.
    if (!binaryDir.empty()) {
        AddUnique(places.folders, binaryDir / "assets");
        AddUnique(places.folders, binaryDir / ".." / "share" / "quillorn" / "assets");
    }
    AddUnique(places.folders, QUILLORN_INSTALLED_ASSETS_DIR);
    AddUnique(places.folders, QUILLORN_ASSETS_DIR);
    return places;
}

AssetPlaces DefaultAssetPlaces() {
    std::optional<fs::path> environment;
    if (const char* dir = std::getenv("QUILLORN_ASSETS"); dir && *dir) environment = dir;
    std::error_code ec;
    const fs::path binary = fs::read_symlink("/proc/self/exe", ec);
    return AssetPlacesFor(std::move(environment), ec ? fs::path() : binary.parent_path());
}

AssetsFolder FindAssets(const AssetPlaces& places) {
    std::error_code ec;
    if (places.environment) {
        // The marker file is not asked for here: a named folder without scene.json is accepted,
        // and the lack shows when the file is read.
        if (fs::is_directory(*places.environment, ec)) return {*places.environment, {}};
        return {std::nullopt, "QUILLORN_ASSETS names " + places.environment->string() +
                                  ", which is not a folder (when set, it is the only place looked at)"};
    }
    std::string looked;
    for (const fs::path& folder : places.folders) {
        // With ec passed, a folder that cannot be examined gives false and the search goes on.
        if (fs::exists(folder / kMarkerFile, ec)) return {folder, {}};
        looked += (looked.empty() ? "" : ", ") + folder.string();
    }
    return {std::nullopt, std::string("no assets folder (one holding ") + kMarkerFile +
                              ") found; looked at $QUILLORN_ASSETS (not set), " + looked};
}

AssetsFolder FindAssets() { return FindAssets(DefaultAssetPlaces()); }

fs::path AssetsDir() { return FindAssets().dir.value_or(fs::path()); }

std::optional<std::string> ReadTextFile(const fs::path& file, std::string& error) {
    if (std::string problem = FileProblem(file); !problem.empty()) {
        error = file.string() + ": " + problem;
        return std::nullopt;
    }
    const std::unique_ptr<std::FILE, FileCloser> in(std::fopen(file.c_str(), "rb"));
    if (!in) {
        error = file.string() + ": cannot be read (" + std::strerror(errno) + ")";
        return std::nullopt;
    }
    std::string text;
    // A file of 40000 bytes arrives as 16384, 16384 and 7232.
    char buffer[1 << 14];
    std::size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, in.get())) > 0) text.append(buffer, got);
    // fread gives 0 both at the end of the file and on an error; without this test a half-read
    // file would pass as whole.
    if (std::ferror(in.get())) {
        error = file.string() + ": cannot be read (" + std::strerror(errno) + ")";
        return std::nullopt;
    }
    return text;
}

std::optional<nlohmann::json> ReadJsonFile(const fs::path& file, std::string& error) {
    const std::optional<std::string> text = ReadTextFile(file, error);
    if (!text) return std::nullopt;
    // The false turns exceptions off, so bad input gives a discarded value to test instead of a
    // throw.
    nlohmann::json root = nlohmann::json::parse(*text, nullptr, false);
    if (root.is_discarded()) {
        error = file.string() + ": is not valid JSON";
        return std::nullopt;
    }
    if (!root.is_object()) {
        error = file.string() + ": must hold one JSON object";
        return std::nullopt;
    }
    return root;
}

std::optional<fs::path> AssetFile(std::string_view name, std::string& error) {
    AssetsFolder folder = FindAssets();
    if (!folder.dir) {
        error = std::move(folder.error);
        return std::nullopt;
    }
    return *folder.dir / name;
}

std::optional<nlohmann::json> LoadAssetJson(std::string_view name, std::string& error) {
    const std::optional<fs::path> file = AssetFile(name, error);
    if (!file) return std::nullopt;
    return ReadJsonFile(*file, error);
}

void StopOnBrokenContent(std::string_view line) {
    engine::Warn(line);
    // std::exit does not unwind the stack, so the destructors of the callers' local objects do not
    // run.
    std::exit(kBrokenContentExitCode);
}

bool OptionalFileReady(const fs::path& file, std::string_view what, std::string_view fallback) {
    const std::string problem = FileProblem(file);
    if (problem.empty()) return true;
    engine::Warn(std::string(what) + " " + file.string() + " " + problem + "; " + std::string(fallback));
    return false;
}
