// The operating system's locale named as the language controller knows languages.
#include <gtest/gtest.h>

#include "engine/SystemLanguage.h"

// Table-driven check of the mapping from locale codes to language names. The language code is
// matched regardless of case, and for Chinese a given script outweighs the country: zh_CN with
// Hant is ChineseTraditional.
TEST(SystemLanguage, ALocaleIsNamedByItsLanguageAndForChineseByItsScriptOrCountry) {
    const struct {
        const char *language, *country, *script, *name;
    } cases[] = {
        {"ko", "KR", "", "Korean"},
        {"KO", "", "", "Korean"},
        {"ar", "EG", "", "Arabic"},
        {"pt", "BR", "", "Portuguese"},
        {"zh", "CN", "", "ChineseSimplified"},
        {"zh", "SG", "", "ChineseSimplified"},
        {"zh", "", "", "ChineseSimplified"},
        {"zh", "TW", "", "ChineseTraditional"},
        {"zh", "HK", "", "ChineseTraditional"},
        {"zh", "CN", "Hant", "ChineseTraditional"},
        {"zh", "TW", "Hans", "ChineseSimplified"},
        {"sv", "SE", "", "Swedish"},  // named, though the game plays it in English
        {"xx", "", "", "Unknown"},
        {"", "", "", "Unknown"},
    };
    // The failure message omits the script, so the two zh_CN rows can be told apart only by the
    // names compared.
    for (const auto& c : cases)
        EXPECT_EQ(engine::LanguageNameOf(c.language, c.country, c.script), c.name) << c.language << "_" << c.country;
}
