#pragma once
// The one string lookup: every text the game shows is looked up by key in a string table, one JSON
// object of key to text per language code in assets/strings/<code>.json. English is complete; a key
// missing from another language shows the English text, and a key missing from English shows the
// key itself; either is logged once per key.
//
// A text may hold numbered places, "{0}", "{1}", filled by Format().
//
// The table is switched at run time (Switch): whoever holds the game's table sees the new language
// on the next lookup. A key with a "_android" twin in the table shows the twin's text. In Japanese
// and Chinese tables a space follows every "，", "。" and "、" as they load. Simplified Chinese
// has two codes, "zh-CN" and "zh-CHS", for one table (zh-CN.json).
#include <filesystem>
#include <initializer_list>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

class Strings {
public:
    // The table of `code` over English, read from `folder`; none, with `error` set to one line
    // naming the file, when English cannot be read. A missing or damaged table of another language
    // is logged and leaves English.
    [[nodiscard]] static std::optional<Strings> Load(const std::filesystem::path& folder, std::string_view code,
                                                     std::string& error);
    // The game's tables from its assets folder, in English; loaded once. A missing English table
    // stops the game with a one-line message (exit code 3), as any damaged required content does.
    [[nodiscard]] static const Strings& Default();

    // The file code of `code`: "zh-CHS" reads the simplified Chinese table, "zh-CN".
    [[nodiscard]] static std::string_view FileCode(std::string_view code);
    // The suffix of a key's twin that this platform shows instead, when the table has it.
    static constexpr std::string_view kPlatformSuffix = "_android";

    // Shows the table of `code` over English from now on. A code with no readable table leaves the
    // current table, logs "Failed to load language: <code>" and returns false.
    bool Switch(std::string_view code);

    // The text of `key`.
    [[nodiscard]] std::string_view Get(std::string_view key) const;
    // The text of `key` with "{0}", "{1}", ... replaced by `args` in order.
    [[nodiscard]] std::string Format(std::string_view key, std::initializer_list<std::string_view> args) const;
    [[nodiscard]] bool Has(std::string_view key) const { return english_.contains(key) || local_.contains(key); }
    // The text of `key` as Get() shows it (its platform twin first), or null when neither the
    // language nor English has the key. Nothing is logged.
    [[nodiscard]] const std::string* Find(std::string_view key) const;
    // Whether `shown` is a text of the table, its numbered places filled with anything.
    [[nodiscard]] bool Produces(std::string_view shown) const;
    [[nodiscard]] const std::string& Code() const { return code_; }
    [[nodiscard]] const std::map<std::string, std::string, std::less<>>& English() const { return english_; }
    // The texts of the language shown (empty for English), after the load-time rules.
    [[nodiscard]] const std::map<std::string, std::string, std::less<>>& Local() const { return local_; }
    // Counts every Switch that changed the table, so a drawing layer can tell a new language.
    [[nodiscard]] int Version() const { return version_; }

private:
    using Table = std::map<std::string, std::string, std::less<>>;
    void Resolve();

    std::filesystem::path folder_;
    std::string code_ = "en";
    Table english_, local_;
    Table twins_;  // key -> the text of its platform twin, in the language shown
    int version_ = 0;
    mutable std::set<std::string, std::less<>> reported_;  // keys already logged as missing
};
