#pragma once
// The language panel: steps through the languages it offers with its next and previous buttons
// (wrapping at both ends) and asks the language controller for each one shown, which the game
// then speaks at once. Each time the panel opens it finds the current language's place in its list
// and stores it as the player's choice.
#include <cstdint>
#include <map>
#include <string_view>

#include "core/Widgets.h"
#include "engine/Behaviour.h"

class LanguageController;
namespace engine {
class PlayerPrefs;
}

class LanguagePanelManager final : public engine::Behaviour {
public:
    enum class Language : std::int32_t {
        russian, english, ukrainian, german, spanish, italian, french, tchinese, schinese, korean, japanese,
        portuguese, czech, dutch, arabic, polish, turkish, vietnamese, indonesian, hungarian, romanian, thai,
        malay, danish,
    };
    // The languages the panel offers, in the order it shows them.
    enum class SupportedLanguages : std::int32_t {
        russian, english, ukrainian, german, spanish, italian, french, tchinese, schinese, korean, japanese,
        portuguese, czech, dutch, polish, hungarian, romanian, danish,
    };
    static constexpr int kLanguageCount = 24;
    static constexpr int kSupportedCount = 18;

    // Both outlive the panel.
    LanguagePanelManager(engine::PlayerPrefs& prefs, LanguageController& controller);

    // Opens the panel; each opening starts it afresh (Start).
    void Open() { panel.Show(); }
    void Close() { panel.Hide(); }
    // Builds the list and places the panel on the current language.
    void Start();

    void NextLanguageButton();
    void PreviousLanguageButton();
    // Asks for simplified Chinese.
    void ChangeLanguage();
    // Finds the panel's place from the controller's current code (or from the stored place, once a
    // first tutorial has been played) and asks for that language, which stores it as the choice.
    void SetLanguage();

    // The language of `offered`'s name; english when none has it.
    [[nodiscard]] static Language GetLanguage(SupportedLanguages offered);
    // The first place of `language` in the list, or 0 when the panel does not offer it.
    [[nodiscard]] int GetLanguageIndex(Language language) const;
    [[nodiscard]] static std::string_view NameOf(Language language);
    [[nodiscard]] static std::string_view NameOf(SupportedLanguages language);
    // The language of a code; both codes of simplified Chinese give schinese, any other english.
    [[nodiscard]] static Language LanguageOfCode(std::string_view code);

    Language currentLanguage = Language::english;
    ui::Text languageText;  // the panel's label; the drawing layer shows the language's own name
    std::map<int, Language> LanguageList;  // panel place -> language
    std::int32_t currentLanguageIndex = 0;

    ui::Panel panel;
    ui::Button previousButton, nextButton;

private:
    void Show(int index);

    engine::PlayerPrefs& prefs_;
    LanguageController& controller_;
};
