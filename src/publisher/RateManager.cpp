/*
 * Loads the game's web links from JSON and opens them, in the browser or only as a log line.
 * Loading is all or nothing: the first bad field ends it with an error. Opening records the
 * address before it tries the browser, so failed attempts are counted as well.
 */
#include "publisher/RateManager.h"

#include <SDL.h>

#include "core/Assets.h"
#include "engine/Log.h"

namespace {

bool IsWebLink(std::string_view url) { return url.starts_with("https://") || url.starts_with("http://"); }

} // namespace

std::optional<GameLinks> GameLinks::Load(const std::filesystem::path& file, std::string& error) {
    std::optional<nlohmann::json> doc = ReadJsonFile(file, error);
    if (!doc) return std::nullopt;
    GameLinks links;
    const std::pair<const char*, std::string*> fields[] = {{"androidAppStoreUrl", &links.androidAppStoreUrl},
                                                                {"androidNewAppLink", &links.androidNewAppLink},
                                                                {"zombieGameLink", &links.zombieGameLink}};
    for (const auto& [name, out] : fields) {
        const auto at = doc->find(name);
        // The is_string test has to come before get, which throws on a value that is not a string.
        if (at == doc->end() || !at->is_string() || !IsWebLink(at->get<std::string>())) {
            error = file.string() + ": \"" + name + "\" must be a web link (https://…)";
            return std::nullopt;
        }
        *out = at->get<std::string>();
    }
    return links;
}

bool RateManager::OpenLink(std::string_view url) {
    if (url.empty()) {
        engine::Warn("no link to open: assets/links.json was not loaded");
        return false;
    }
    // The copy also gives SDL the null-terminated string that a string_view does not promise.
    lastOpened_ = url;
    ++openedCount_;
    if (!openInBrowser_) {
        engine::Log("link: " + lastOpened_);
        return true;
    }
    if (SDL_OpenURL(lastOpened_.c_str()) != 0) {
        engine::Warn("the link " + lastOpened_ + " did not open (" + SDL_GetError() + ")");
        return false;
    }
    return true;
}
