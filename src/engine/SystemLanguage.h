#pragma once
// The operating system's language, by the names the language controller knows ("Korean",
// "ChineseSimplified", "ChineseTraditional"), from the player's preferred locales.
#include <string>
#include <string_view>

namespace engine {

// The name of a locale's language ("ko", "zh"), with its country ("TW") and script ("Hant") where
// the locale gives them: "Korean", "ChineseTraditional"; "Unknown" for a language the game has no
// name for.
[[nodiscard]] std::string LanguageNameOf(std::string_view language, std::string_view country = {},
                                         std::string_view script = {});

// The name of the first preferred locale's language (SDL_GetPreferredLocales); "Unknown" when the
// system tells none.
[[nodiscard]] std::string SystemLanguageName();

} // namespace engine
