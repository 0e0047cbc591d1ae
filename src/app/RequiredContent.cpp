/*
 * Loads the required assets in table order and returns the first error, keeping nothing of what
 * was loaded; a missing assets folder ends the check before any file is read.
 */
#include "app/RequiredContent.h"

#include <filesystem>

#include "core/Assets.h"
#include "core/SceneConfig.h"
#include "core/Strings.h"
#include "customisation/SkinManager.h"
#include "render/MaskCatalog.h"

namespace app {
namespace {

struct RequiredFile {
    const char* name;  // inside the assets folder
    // Gets the full path and returns false when nothing loads. Strings::Load takes a folder and a
    // language, so its entry splits strings/en.json into the strings folder and "en".
    bool (*loads)(const std::filesystem::path& file, std::string& error);
};

// Each required file with the loader that checks it, in the order the game reads them.
constexpr RequiredFile kRequiredFiles[] = {
    {"scene.json", [](const std::filesystem::path& f, std::string& e) { return SceneConfig::Load(f, e).has_value(); }},
    {"color_templates.json",
     [](const std::filesystem::path& f, std::string& e) { return SkinCatalogue::Load(f, e).has_value(); }},
    {"strings/en.json",
     [](const std::filesystem::path& f, std::string& e) { return Strings::Load(f.parent_path(), "en", e).has_value(); }},
    {"masks.json",
     [](const std::filesystem::path& f, std::string& e) { return render::MaskCatalog::Load(f, e).has_value(); }},
};

} // namespace

std::optional<std::string> FindBrokenContent() {
    const AssetsFolder folder = FindAssets();
    if (!folder.dir) return folder.error;
    for (const RequiredFile& required : kRequiredFiles) {
        std::string error;
        // Later files stay unchecked: a broken masks.json is reported only once the three before
        // it load.
        if (!required.loads(*folder.dir / required.name, error)) return error;
    }
    return std::nullopt;
}

} // namespace app
