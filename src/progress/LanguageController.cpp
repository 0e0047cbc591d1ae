/*
 * Resolves a language, given as a name or a code, to one code and switches the game's string table
 * to it. Start-up and later requests both end in Load, which sets `lang` before switching the
 * table. A language given for the run goes through CodeOf, which takes names and codes;
 * CheckLanguage goes through CodeOfName, which takes names alone. GetString loads a language
 * itself if none is current yet.
 */
#include "progress/LanguageController.h"

#include <algorithm>
#include <cctype>

#include "core/GameContext.h"
#include "core/PrefKeys.h"
#include "engine/Log.h"

namespace {

struct NameCode {
    std::string_view name, code;
};

// Names are compared with lower-cased input, so they must be written in lower case here. Several
// names may share a code, as "korean" and "koreana" both give "ko".
constexpr NameCode kCodes[] = {
    {"russian", "ru"},
    {"english", "en"},
    {"ukrainian", "uk"},
    {"german", "de"},
    {"spanish", "es"},
    {"italian", "it"},
    {"french", "fr"},
    {"tchinese", "zh-CHT"},
    {"chinesetraditional", "zh-CHT"},
    {"schinese", "zh-CN"},
    {"chinese", "zh-CN"},
    {"chinesesimplified", "zh-CN"},
    {"korean", "ko"},
    {"koreana", "ko"},
    {"japanese", "ja"},
    {"portuguese", "pt"},
    {"brazilian", "pt"},
    {"czech", "cs"},
    {"dutch", "nl"},
    {"arabic", "ar"},
    {"polish", "pl"},
    {"turkish", "tr"},
    {"vietnamese", "vi"},
    {"indonesian", "id"},
    {"hungarian", "hu"},
    {"romanian", "ro"},
    {"thai", "th"},
    {"malay", "ms"},
    {"danish", "da"},
};

std::string Lower(std::string_view text) {
    std::string out(text);
    // The lambda takes an unsigned char because std::tolower is undefined for negative values,
    // which bytes of non-ASCII text can be where char is signed.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

} // namespace

void LanguageController::OnCreate() {
    if (!game_.options.language.empty()) {
        // A language given for this run is played, not stored as the player's choice.
        Load(CodeOf(game_.options.language), Lower(game_.options.language));
        return;
    }
    CheckLanguage("");
}

std::string_view LanguageController::CodeOfName(std::string_view name) {
    const std::string lower = Lower(name);
    for (const NameCode& entry : kCodes)
        if (entry.name == lower) return entry.code;
    return "en";
}

std::vector<std::string_view> LanguageController::Names() {
    std::vector<std::string_view> names;
    for (const NameCode& entry : kCodes) names.push_back(entry.name);
    return names;
}

std::string_view LanguageController::CodeOf(std::string_view nameOrCode) {
    const std::string lower = Lower(nameOrCode);
    // "zh-CHS" is not in kCodes, so without this line it would fall through to CodeOfName and come
    // out as "en".
    if (lower == "zh-chs") return "zh-CHS";
    for (const NameCode& entry : kCodes)
        if (Lower(entry.code) == lower) return entry.code;
    return CodeOfName(nameOrCode);
}

std::string_view LanguageController::GetPlatformPrefix() { return Strings::kPlatformSuffix; }

void LanguageController::CheckLanguage(std::string_view language) {
    std::string name(language);
    if (!name.empty()) {
        // The name is stored as given, unknown or not, and turned into a code on each load. The
        // system language below is not stored, so a later start follows it if it has changed.
        game_.prefs.Set(kChoosenLanguage, name);
        game_.prefs.Save();
    } else if (game_.prefs.HasKey(kChoosenLanguage.key)) {
        name = game_.prefs.Get(kChoosenLanguage);
    } else {
        name = game_.options.systemLanguage;
    }
    Load(CodeOfName(name), Lower(name));
}

void LanguageController::Load(std::string_view code, std::string_view asked) {
    lang = std::string(code);
    engine::Log("language: system language \"" + Lower(game_.options.systemLanguage) + "\", asked \"" +
                std::string(asked) + "\", code " + lang);
    game_.strings.Switch(lang);
}

std::string LanguageController::GetString(std::string_view key) {
    if (lang.empty()) CheckLanguage("");
    if (const std::string* text = game_.strings.Find(key)) return text->empty() ? std::string(key) : *text;
    engine::Warn("Exeption: key " + std::string(key) + " doesn't exists");
    return "wrong key";
}
