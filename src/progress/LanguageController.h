#pragma once
// Which language the game speaks: at start-up the player's stored choice or, failing that, the
// system language; later whatever the language panel asks for. It owns the current language code
// and switches the game's string table (`game.strings`) to it, so every screen shows it at once.
//
// Languages are asked for by name ("korean", "schinese"); a name the game does not know plays
// English. The first controller of a game is `Instance`; a later one removes itself (the game's
// singleton table binds it).
#include <string>
#include <string_view>
#include <vector>

#include "engine/Behaviour.h"

class GameContext;

class LanguageController final : public engine::Behaviour {
public:
    // `game` outlives the controller.
    explicit LanguageController(GameContext& game) : Behaviour("LanguageController"), game_(game) {}

    // Loads the language: the run's own language when the game was started with one, else
    // CheckLanguage(""). Every controller does, the copy that removes itself too.
    void OnCreate() override;

    // Sets the current code from the language `language` names and loads its table. A name is
    // stored as the player's choice; an empty one uses the stored choice, else the system language.
    void CheckLanguage(std::string_view language);
    [[nodiscard]] const std::string& GetLanguage() const { return lang; }
    // The text of `key` in the current language (its platform twin first); the key itself for an
    // empty text, "wrong key" (and a warning) for a key no table has.
    [[nodiscard]] std::string GetString(std::string_view key);
    [[nodiscard]] static std::string_view GetPlatformPrefix();

    // The code of a language name, in any case ("Korean" -> "ko"); "en" for a name the game does
    // not know.
    [[nodiscard]] static std::string_view CodeOfName(std::string_view name);
    // Every language name the game knows, in the order of its table.
    [[nodiscard]] static std::vector<std::string_view> Names();
    // As CodeOfName, and a code itself ("ko", "zh-cht") is taken as it is.
    [[nodiscard]] static std::string_view CodeOf(std::string_view nameOrCode);

    inline static LanguageController* Instance = nullptr;
    std::string lang;  // the current language code, "en", "zh-CHT", ...

private:
    // Makes `code` current and loads it; `asked` is the lower-cased name that gave it, for the log.
    void Load(std::string_view code, std::string_view asked);

    GameContext& game_;
};
