#include "core/Strings.h"

#include <cstdlib>

#include "core/Assets.h"
#include "engine/Log.h"

namespace {

bool ReadTable(const std::filesystem::path& file, std::map<std::string, std::string, std::less<>>& out,
               std::string& error) {
    const auto json = ReadJsonFile(file, error);
    if (!json) return false;
    for (const auto& [key, value] : json->items()) {
        if (!value.is_string()) {
            error = file.string() + ": the text of \"" + key + "\" is not a string";
            return false;
        }
        out.emplace(key, value.get<std::string>());
    }
    return true;
}

// Whether `shown` is `pattern` with each "{n}" standing for any text.
bool FitsPattern(std::string_view pattern, std::string_view shown) {
    const std::size_t open = pattern.find('{');
    if (open == std::string_view::npos) return pattern == shown;
    const std::size_t close = pattern.find('}', open);
    if (close == std::string_view::npos) return pattern == shown;
    if (shown.substr(0, open) != pattern.substr(0, open)) return false;
    const std::string_view rest = pattern.substr(close + 1);
    for (std::size_t skip = open; skip <= shown.size(); ++skip)
        if (FitsPattern(rest, shown.substr(skip))) return true;
    return false;
}

} // namespace

std::optional<Strings> Strings::Load(const std::filesystem::path& folder, std::string_view code, std::string& error) {
    Strings strings;
    if (!ReadTable(folder / "en.json", strings.english_, error)) return std::nullopt;
    if (code.empty() || code == "en") return strings;
    std::string why;
    if (!ReadTable(folder / (std::string(code) + ".json"), strings.local_, why)) {
        engine::Warn(why + "; showing English");
        return strings;
    }
    strings.code_ = std::string(code);
    return strings;
}

const Strings& Strings::Default() {
    // Authored data never changes while the program runs, so loading it once is safe to share.
    static const Strings strings = LoadRequiredAsset("strings/en.json", [](const std::filesystem::path& english, std::string& error) {
        return Load(english.parent_path(), "en", error);
    });
    return strings;
}

std::string_view Strings::Get(std::string_view key) const {
    if (const auto it = local_.find(key); it != local_.end()) return it->second;
    const auto it = english_.find(key);
    if (!reported_.contains(key) && (it == english_.end() || code_ != "en")) {
        reported_.emplace(key);
        engine::Warn(it == english_.end() ? "no text for \"" + std::string(key) + "\""
                                          : "no " + code_ + " text for \"" + std::string(key) + "\"; showing English");
    }
    return it != english_.end() ? std::string_view(it->second) : key;
}

std::string Strings::Format(std::string_view key, std::initializer_list<std::string_view> args) const {
    const std::string_view pattern = Get(key);
    std::string out;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '{') {
            const std::size_t close = pattern.find('}', i);
            if (close != std::string_view::npos && close > i + 1) {
                const int n = std::atoi(std::string(pattern.substr(i + 1, close - i - 1)).c_str());
                if (n >= 0 && static_cast<std::size_t>(n) < args.size()) {
                    out += *(args.begin() + n);
                    i = close;
                    continue;
                }
            }
        }
        out += pattern[i];
    }
    return out;
}

bool Strings::Produces(std::string_view shown) const {
    for (const auto* table : {&local_, &english_})
        for (const auto& [key, text] : *table)
            if (FitsPattern(text, shown)) return true;
    return false;
}
