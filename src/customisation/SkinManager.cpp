/*
 * Loads the colour templates from JSON, checks them and hands them out as shared objects. Load
 * runs ReadTemplates on both lists, then applies the rules that concern a whole list, and stops at
 * the first problem with one line of error text. SkinManager copies the result into shared
 * pointers; from then on a team letter names a position in the team list, and ShuffleTeamColors
 * changes which template sits there.
 */
#include "customisation/SkinManager.h"

#include <nlohmann/json.hpp>

#include "core/Assets.h"
#include "core/SceneConfig.h"
#include "engine/Log.h"

using nlohmann::json;

SkinManager* SkinManager::_instance = nullptr;

namespace {

// A body repeats its template's colours; more than this many would never show as a pattern.
constexpr std::size_t kMaxColors = 16;
// Counted in bytes, so a name with accented letters reaches the limit with fewer than 40
// characters. The error text in ReadTemplates repeats the number and must change with it.
constexpr std::size_t kMaxNameBytes = 40;

// Reads one list of templates; false (with `error` set) at the first problem.
bool ReadTemplates(const json& root, const std::string& key, const std::string& file,
                   std::vector<ColorTemplate>& out, std::string& error) {
    // Sets the message and returns false, so that each check can report and leave in one
    // statement.
    const auto fail = [&](const std::string& path, const std::string& why) {
        error = file + ": \"" + path + "\" " + why;
        return false;
    };
    // Must come before root[key], since the const operator may not be used with an absent key. A
    // root that is not an object contains no key and ends here too.
    if (!root.contains(key)) return fail(key, "is missing");
    const json& list = root[key];
    if (!list.is_array() || list.empty() || list.size() > 256) return fail(key, "must be a list of 1 to 256 templates");
    for (std::size_t i = 0; i < list.size(); ++i) {
        // Positions count from 0: a bad second colour in the third template is reported as
        // "availableColorTemplate.2.colors.1".
        const std::string path = key + "." + std::to_string(i);
        const json& entry = list[i];
        if (!entry.is_object()) return fail(path, "must be an object with \"colors\"");
        ColorTemplate t;
        if (entry.contains("name")) {
            // The name is optional, but when present its type is tested first, because get_ref
            // throws on a value that is not a string.
            if (!entry["name"].is_string() || entry["name"].get_ref<const std::string&>().size() > kMaxNameBytes)
                return fail(path + ".name", "must be a text of at most 40 bytes");
            t.name = entry["name"].get<std::string>();
        }
        if (!entry.contains("colors")) return fail(path + ".colors", "is missing");
        const json& colors = entry["colors"];
        if (!colors.is_array() || colors.empty() || colors.size() > kMaxColors)
            return fail(path + ".colors", "must be a list of 1 to 16 colours");
        for (std::size_t c = 0; c < colors.size(); ++c) {
            // A value that is not a string becomes nullopt without calling get, which would throw,
            // so it shares the message for text that does not parse.
            const auto color = colors[c].is_string() ? ParseColor(colors[c].get<std::string>()) : std::nullopt;
            if (!color) return fail(path + ".colors." + std::to_string(c), "must be a colour like \"#ff8800\"");
            t.colors.push_back(*color);
        }
        // Templates read before a later failure stay in the list; Load then returns nothing, so a
        // half-filled catalogue never reaches its caller.
        out.push_back(std::move(t));
    }
    return true;
}

} // namespace

std::optional<SkinCatalogue> SkinCatalogue::Load(const std::filesystem::path& file, std::string& error) {
    const std::optional<json> document = ReadJsonFile(file, error);
    if (!document) return std::nullopt;
    const json& root = *document;
    const std::string name = file.string();
    SkinCatalogue c;
    if (!ReadTemplates(root, "availableColorTemplate", name, c.availableColorTemplate, error)) return std::nullopt;
    if (!ReadTemplates(root, "teamBasedColorTemplate", name, c.teamBasedColorTemplate, error)) return std::nullopt;
    // GetTeamBasedColorTemplate indexes entries 0 to 2 without a bounds check and relies on this
    // count.
    if (c.teamBasedColorTemplate.size() != 3) {
        error = name + ": \"teamBasedColorTemplate\" must hold exactly 3 templates (teams A, B, C)";
        return std::nullopt;
    }
    // Entry 1 is skipped whatever its size. Eight templates of at most 3 colours give 7, just
    // enough; if one other than entry 1 had 4 colours, the count would be 6 and the file refused.
    std::size_t forBots = 0;
    for (std::size_t i = 0; i < c.availableColorTemplate.size(); ++i)
        if (i != 1 && c.availableColorTemplate[i].colors.size() <= 3) ++forBots;
    if (forBots < kBotTemplatesPerMatch) {
        error = name + ": \"availableColorTemplate\" needs at least 7 templates of at most 3 colours besides entry 1";
        return std::nullopt;
    }
    const auto color = root.contains("defaultSkinColor") && root["defaultSkinColor"].is_string()
                           ? ParseColor(root["defaultSkinColor"].get<std::string>())
                           : std::nullopt;
    if (!color) {
        error = name + ": \"defaultSkinColor\" must be a colour like \"#ff8800\"";
        return std::nullopt;
    }
    c.defaultSkinColor = *color;
    return c;
}

SkinCatalogue SkinCatalogue::LoadDefault() { return LoadRequiredAsset("color_templates.json", Load); }

// Each template is copied into an object of its own, so changing a colour through the manager
// leaves the catalogue as it was loaded.
SkinManager::SkinManager(engine::Random& random, const SkinCatalogue& catalogue)
    : engine::Behaviour("SkinManager"), defaultSkinColor(catalogue.defaultSkinColor), random_(random) {
    for (const ColorTemplate& t : catalogue.availableColorTemplate)
        availableColorTemplate.push_back(std::make_shared<ColorTemplate>(t));
    for (const ColorTemplate& t : catalogue.teamBasedColorTemplate)
        teamBasedColorTemplate.push_back(std::make_shared<ColorTemplate>(t));
}

std::shared_ptr<ColorTemplate> SkinManager::GetTeamBasedColorTemplate(std::string_view team) const {
    engine::Log("team template " + std::string(team));
    if (team == "A") return teamBasedColorTemplate[0];
    if (team == "B") return teamBasedColorTemplate[1];
    if (team == "C") return teamBasedColorTemplate[2];
    engine::Log("team template " + std::string(team));
    return teamBasedColorTemplate[0];
}

void SkinManager::ShuffleTeamColors() {
    // Only the pointers are copied. The templates remain the same objects, so changes made to
    // their colours move with them, and a pointer handed out earlier still leads to its old
    // template.
    std::vector<std::shared_ptr<ColorTemplate>> remaining = teamBasedColorTemplate;
    std::vector<std::shared_ptr<ColorTemplate>> shuffled;
    shuffled.reserve(remaining.size());
    const std::size_t count = remaining.size();
    for (std::size_t i = 0; i < count; ++i) {
        // The range shrinks with the list and is never empty, as there are as many rounds as
        // templates. From a, b, c the picks 2, 0, 0 give c, a, b.
        const int pick = random_.Range(0, static_cast<int>(remaining.size()));
        shuffled.push_back(remaining[static_cast<std::size_t>(pick)]);
        remaining.erase(remaining.begin() + pick);
    }
    teamBasedColorTemplate = std::move(shuffled);
}

std::shared_ptr<ColorTemplate> SkinManager::SkinAt(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= availableColorTemplate.size()) return nullptr;
    return availableColorTemplate[static_cast<std::size_t>(index)];
}
