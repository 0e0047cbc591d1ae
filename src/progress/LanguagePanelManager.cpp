/*
 * Keeps a place in a list of offered languages and has the controller load the language at that
 * place. Opening the panel runs Start, which rebuilds the list and then lets SetLanguage choose
 * the place; the buttons move it through Show. The place is stored as an index, while the
 * controller is asked by name, so the name tables here must agree with the ones it knows.
 */
#include "progress/LanguagePanelManager.h"

#include <string>

#include "core/PrefKeys.h"
#include "engine/PlayerPrefs.h"
#include "progress/LanguageController.h"

namespace {

// Indexed by the value of Language, so the order must follow that enum exactly.
constexpr std::string_view kNames[LanguagePanelManager::kLanguageCount] = {
    "russian", "english",  "ukrainian", "german",     "spanish",    "italian",   "french",    "tchinese",
    "schinese", "korean",  "japanese",  "portuguese", "czech",      "dutch",     "arabic",    "polish",
    "turkish", "vietnamese", "indonesian", "hungarian", "romanian", "thai",      "malay",     "danish",
};

// Indexed by the value of SupportedLanguages. The two enums part after dutch: polish is 14 here
// but 15 in Language, because arabic is not offered. A value of one must therefore never be cast
// to the other.
constexpr std::string_view kOffered[LanguagePanelManager::kSupportedCount] = {
    "russian", "english", "ukrainian", "german", "spanish",    "italian", "french", "tchinese", "schinese",
    "korean",  "japanese", "portuguese", "czech", "dutch",     "polish",  "hungarian", "romanian", "danish",
};

struct CodeLanguage {
    std::string_view code;
    LanguagePanelManager::Language language;
};

using L = LanguagePanelManager::Language;
constexpr CodeLanguage kByCode[] = {
    {"ru", L::russian},    {"en", L::english},     {"uk", L::ukrainian},  {"de", L::german},
    {"es", L::spanish},    {"it", L::italian},     {"fr", L::french},     {"zh-CHT", L::tchinese},
    {"zh-CHS", L::schinese}, {"zh-CN", L::schinese}, {"ko", L::korean},   {"ja", L::japanese},
    {"pt", L::portuguese}, {"cs", L::czech},       {"nl", L::dutch},      {"ar", L::arabic},
    {"pl", L::polish},     {"tr", L::turkish},     {"vi", L::vietnamese}, {"id", L::indonesian},
    {"hu", L::hungarian},  {"ro", L::romanian},    {"th", L::thai},       {"ms", L::malay},
    {"da", L::danish},
};

} // namespace

LanguagePanelManager::LanguagePanelManager(engine::PlayerPrefs& prefs, LanguageController& controller)
    : Behaviour("LanguagePanelManager"), prefs_(prefs), controller_(controller) {
    panel.onShow = [this] { Start(); };
    previousButton.onClick = [this] { PreviousLanguageButton(); };
    nextButton.onClick = [this] { NextLanguageButton(); };
}

std::string_view LanguagePanelManager::NameOf(Language language) {
    const auto i = static_cast<int>(language);
    return i >= 0 && i < kLanguageCount ? kNames[i] : "english";
}

std::string_view LanguagePanelManager::NameOf(SupportedLanguages language) {
    const auto i = static_cast<int>(language);
    return i >= 0 && i < kSupportedCount ? kOffered[i] : "english";
}

LanguagePanelManager::Language LanguagePanelManager::GetLanguage(SupportedLanguages offered) {
    const std::string_view name = NameOf(offered);
    // The name is the link between the two enums: offered place 17 gives "danish", which is found
    // at 23 in kNames.
    for (int i = 0; i < kLanguageCount; ++i)
        if (kNames[i] == name) return static_cast<Language>(i);
    return Language::english;
}

int LanguagePanelManager::GetLanguageIndex(Language language) const {
    // A std::map is walked in ascending key order, so the lowest matching place is returned.
    for (const auto& [index, entry] : LanguageList)
        if (entry == language) return index;
    return 0;
}

LanguagePanelManager::Language LanguagePanelManager::LanguageOfCode(std::string_view code) {
    for (const CodeLanguage& entry : kByCode)
        if (entry.code == code) return entry.language;
    return Language::english;
}

void LanguagePanelManager::Start() {
    LanguageList.clear();
    // The list must be filled before SetLanguage runs, since both of its branches look places up
    // in it.
    for (int i = 0; i < kSupportedCount; ++i) LanguageList[i] = GetLanguage(static_cast<SupportedLanguages>(i));
    SetLanguage();
}

void LanguagePanelManager::SetLanguage() {
    // Once this key exists the stored place decides; before that the controller's current code
    // does, and the place found from it is stored.
    if (prefs_.HasKey(kFirstTutorial.key)) {
        const int stored = prefs_.Get(kCurrentLanguageIndex);
        // A place outside the list (a hand-edited file) shows the first language.
        currentLanguageIndex = LanguageList.contains(stored) ? stored : 0;
        // The place was checked with contains first because operator[] on a map inserts a missing
        // key, which would lengthen the list the buttons count.
        currentLanguage = LanguageList[currentLanguageIndex];
    } else {
        currentLanguage = LanguageOfCode(controller_.GetLanguage());
        currentLanguageIndex = GetLanguageIndex(currentLanguage);
        prefs_.Set(kCurrentLanguageIndex, currentLanguageIndex);
    }
    // NameOf never gives an empty name, so the controller takes its storing branch and does not
    // fall back to an earlier choice.
    controller_.CheckLanguage(NameOf(currentLanguage));
}

// `index` must already be a place in the list; operator[] would add any other one as a new entry.
// Both buttons wrap the index before calling.
void LanguagePanelManager::Show(int index) {
    currentLanguageIndex = index;
    currentLanguage = LanguageList[index];
    prefs_.Set(kCurrentLanguageIndex, currentLanguageIndex);
    controller_.CheckLanguage(NameOf(currentLanguage));
}

void LanguagePanelManager::NextLanguageButton() {
    // A press before the panel was ever opened finds no list. Start builds it and sets the current
    // place, and the step is then taken from there.
    if (LanguageList.empty()) Start();
    const int count = static_cast<int>(LanguageList.size());
    // With 18 places, stepping on from 17 gives 18, which wraps to 0.
    Show(currentLanguageIndex + 1 >= count ? 0 : currentLanguageIndex + 1);
}

void LanguagePanelManager::PreviousLanguageButton() {
    if (LanguageList.empty()) Start();
    const int count = static_cast<int>(LanguageList.size());
    // With 18 places, stepping back from 0 gives -1, which wraps to 17.
    Show(currentLanguageIndex - 1 < 0 ? count - 1 : currentLanguageIndex - 1);
}

void LanguagePanelManager::ChangeLanguage() { controller_.CheckLanguage("schinese"); }
