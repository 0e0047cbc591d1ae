/*
 * Reads JSON text tables and looks texts up by key, falling back from the chosen language to
 * English. Load and Switch read a table, apply the spacing rule and then call Resolve, which
 * copies the platform twins into twins_, the map that Get and Find search first. Since twins_
 * holds copies, it has to be rebuilt whenever local_ changes. Get, and Format through it, records
 * reported keys in reported_, while Find searches in the same order silently.
 */
#include "core/Strings.h"

#include <cstdlib>

#include "core/Assets.h"
#include "engine/Log.h"

namespace {

// On failure `out` keeps the entries read before the bad value, so it is to be used only when this
// returns true.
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
    // Each call handles the first place and recurses on what follows it. For "Won {0} eggs"
    // against "Won 12 eggs", open is 4 and the rest, " eggs", fits once skip reaches 6.
    const std::size_t open = pattern.find('{');
    if (open == std::string_view::npos) return pattern == shown;
    const std::size_t close = pattern.find('}', open);
    if (close == std::string_view::npos) return pattern == shown;
    // A `shown` shorter than the prefix also fails here, so the loop below starts inside the text
    // or at its end.
    if (shown.substr(0, open) != pattern.substr(0, open)) return false;
    const std::string_view rest = pattern.substr(close + 1);
    // Includes size() itself, so a place at the very end can take all the remaining text.
    for (std::size_t skip = open; skip <= shown.size(); ++skip)
        if (FitsPattern(rest, shown.substr(skip))) return true;
    return false;
}

// Japanese and Chinese set their commas and full stops apart with a space.
bool SpacesAfterMarks(std::string_view code) {
    // Both simplified codes are listed because callers pass the code as given, before FileCode()
    // maps it.
    return code == "ja" || code == "zh-CHT" || code == "zh-CHS" || code == "zh-CN";
}

void SpaceAfterMarks(std::string& text) {
    for (const std::string_view mark : {"\uFF0C", "\u3002", "\u3001"}) {
        for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at)) {
            // Stepping past the whole mark puts the space behind it, and the next search starts at
            // that space, so the same mark is not found twice.
            at += mark.size();
            text.insert(at, 1, ' ');
        }
    }
}

} // namespace

std::string_view Strings::FileCode(std::string_view code) { return code == "zh-CHS" ? "zh-CN" : code; }

std::optional<Strings> Strings::Load(const std::filesystem::path& folder, std::string_view code, std::string& error) {
    Strings strings;
    strings.folder_ = folder;
    if (!ReadTable(folder / "en.json", strings.english_, error)) return std::nullopt;
    // Resolved already here because the two returns below hand out the English-only table.
    strings.Resolve();
    if (code.empty() || code == "en") return strings;
    std::string why;
    // Read apart from strings.local_, so a table that fails halfway leaves nothing behind.
    Table local;
    if (!ReadTable(folder / (std::string(FileCode(code)) + ".json"), local, why)) {
        engine::Warn(why + "; showing English");
        return strings;
    }
    // Done before Resolve(), which copies twin texts as they stand.
    if (SpacesAfterMarks(code))
        for (auto& [key, text] : local) SpaceAfterMarks(text);
    strings.local_ = std::move(local);
    // Keeps the file code, which Switch() compares against: after loading "zh-CHS" this is
    // "zh-CN".
    strings.code_ = std::string(FileCode(code));
    strings.Resolve();
    return strings;
}

bool Strings::Switch(std::string_view code) {
    const std::string_view file = FileCode(code.empty() ? std::string_view("en") : code);
    // Moving between two codes of one table changes nothing, so Version() stays the same and
    // nothing is read.
    if (file == code_) return true;
    // Stays empty for English, which makes every lookup fall through to english_.
    Table local;
    if (file != "en") {
        std::string why;
        if (!ReadTable(folder_ / (std::string(file) + ".json"), local, why)) {
            engine::Warn("Failed to load language: " + std::string(code));
            engine::Log(why);
            return false;
        }
        if (SpacesAfterMarks(code))
            for (auto& [key, text] : local) SpaceAfterMarks(text);
    }
    local_ = std::move(local);
    code_ = std::string(file);
    // A key missing from the previous language may be missing from this one too, and is then
    // logged again.
    reported_.clear();
    Resolve();
    ++version_;
    return true;
}

void Strings::Resolve() {
    twins_.clear();
    // English goes first so that a twin from the language overwrites the English one under the
    // same base key.
    for (const Table* table : {&english_, &local_}) {
        for (const auto& [key, text] : *table) {
            if (!key.ends_with(kPlatformSuffix)) continue;
            // If English has "ok" and "ok_android" but the language has only "ok", the English
            // twin is skipped and lookups find the language's "ok".
            const std::string base = key.substr(0, key.size() - kPlatformSuffix.size());
            // The language's own texts, twin or not, win over English ones.
            if (table == &local_ || (!local_.contains(key) && !local_.contains(base))) twins_[base] = text;
        }
    }
}

// The pointer reaches into the maps, so don't keep it across a Switch() that changes the table.
const std::string* Strings::Find(std::string_view key) const {
    if (const auto it = twins_.find(key); it != twins_.end()) return &it->second;
    if (const auto it = local_.find(key); it != local_.end()) return &it->second;
    if (const auto it = english_.find(key); it != english_.end()) return &it->second;
    return nullptr;
}

const Strings& Strings::Default() {
    // Authored data never changes while the program runs, so loading it once is safe to share.
    static const Strings strings = LoadRequiredAsset("strings/en.json", [](const std::filesystem::path& english, std::string& error) {
        return Load(english.parent_path(), "en", error);
    });
    return strings;
}

// The view points into a table or, when no text exists, at the caller's own key, so it must not
// outlive either.
std::string_view Strings::Get(std::string_view key) const {
    if (const auto it = twins_.find(key); it != twins_.end()) return it->second;
    if (const auto it = local_.find(key); it != local_.end()) return it->second;
    const auto it = english_.find(key);
    // With English shown, a hit in english_ is the normal case and goes unlogged.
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
                // A number with no argument stays as written: "{2}" with two arguments is copied
                // out literally.
                if (n >= 0 && static_cast<std::size_t>(n) < args.size()) {
                    // The argument goes straight to the output and is not scanned again, so braces
                    // inside it stay plain text.
                    out += *(args.begin() + n);
                    // Lands on the closing brace; the loop's own step then moves past it.
                    i = close;
                    continue;
                }
            }
        }
        out += pattern[i];
    }
    return out;
}

// English is searched as well, since a shown text may be a fallback. Twin texts need no extra
// search because both tables hold them under their suffixed keys.
bool Strings::Produces(std::string_view shown) const {
    for (const auto* table : {&local_, &english_})
        for (const auto& [key, text] : *table)
            if (FitsPattern(text, shown)) return true;
    return false;
}
