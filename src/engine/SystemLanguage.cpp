/*
 * Turns the system's first preferred locale into an English language name. The locale's language
 * text is split into a code and a script, which go with the country to a lookup that handles
 * Chinese apart and finds the rest in a constant table. Where no name is found, the result is
 * "Unknown".
 */
#include "engine/SystemLanguage.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

namespace engine {
namespace {

// Only the incoming code is lowercased before the comparison, so a code in the table must be lower
// case to be found.
struct LanguageName {
    std::string_view code, name;
};

// The languages the game has tables for, and a few it has not, named so the log says which.
constexpr LanguageName kNames[] = {
    {"ru", "Russian"},    {"en", "English"},    {"uk", "Ukrainian"},  {"de", "German"},    {"es", "Spanish"},
    {"it", "Italian"},    {"fr", "French"},     {"ko", "Korean"},     {"ja", "Japanese"},  {"pt", "Portuguese"},
    {"cs", "Czech"},      {"nl", "Dutch"},      {"ar", "Arabic"},     {"pl", "Polish"},    {"tr", "Turkish"},
    {"vi", "Vietnamese"}, {"id", "Indonesian"}, {"hu", "Hungarian"},  {"ro", "Romanian"},  {"th", "Thai"},
    {"ms", "Malay"},      {"da", "Danish"},     {"sv", "Swedish"},    {"nb", "Norwegian"}, {"no", "Norwegian"},
    {"fi", "Finnish"},    {"el", "Greek"},      {"he", "Hebrew"},     {"bg", "Bulgarian"}, {"sk", "Slovak"},
    {"ca", "Catalan"},    {"eu", "Basque"},     {"is", "Icelandic"},  {"lt", "Lithuanian"}, {"lv", "Latvian"},
    {"et", "Estonian"},   {"sl", "Slovenian"},  {"sr", "SerboCroatian"}, {"hr", "SerboCroatian"},
    {"be", "Belarusian"}, {"af", "Afrikaans"},  {"fo", "Faroese"},    {"hi", "Hindi"},
};

std::string Lower(std::string_view text) {
    std::string out(text);
    // The lambda takes an unsigned char because std::tolower is undefined for negative values
    // other than EOF.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

} // namespace

std::string LanguageNameOf(std::string_view language, std::string_view country, std::string_view script) {
    const std::string code = Lower(language);
    if (code == "zh") {
        const std::string region = Lower(country), writing = Lower(script);
        // A given script outweighs the region: "Hans" with "TW" is simplified, no script with "HK"
        // is traditional, and neither gives simplified.
        const bool traditional =
            writing == "hant" || (writing.empty() && (region == "tw" || region == "hk" || region == "mo"));
        return traditional ? "ChineseTraditional" : "ChineseSimplified";
    }
    for (const LanguageName& n : kNames)
        if (n.code == code) return std::string(n.name);
    return "Unknown";
}

std::string SystemLanguageName() {
    SDL_Locale* locales = SDL_GetPreferredLocales();
    if (locales == nullptr) return "Unknown";
    std::string name = "Unknown";
    if (locales[0].language != nullptr) {
        // SDL gives "zh" and "TW", or "zh_Hant" as the language on some systems.
        std::string_view language = locales[0].language;
        std::string_view script;
        // "zh_Hant" becomes "zh" and "Hant"; a plain "ko" has no separator and leaves the script
        // empty.
        if (const std::size_t cut = language.find_first_of("_-"); cut != std::string_view::npos) {
            script = language.substr(cut + 1);
            language = language.substr(0, cut);
        }
        name = LanguageNameOf(language, locales[0].country != nullptr ? locales[0].country : "", script);
    }
    // The views above point into this list, so it is freed only once the name is an owned string.
    SDL_free(locales);
    return name;
}

} // namespace engine
