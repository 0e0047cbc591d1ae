#pragma once
// The one string lookup: every text the game shows is looked up by key in a string table, one JSON
// object of key to text per language code in assets/strings/<code>.json. English is complete; a key
// missing from another language shows the English text, and a key missing from English shows the
// key itself; either is logged once per key.
//
// A text may hold numbered places, "{0}", "{1}", filled by Format().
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

    // The text of `key`.
    [[nodiscard]] std::string_view Get(std::string_view key) const;
    // The text of `key` with "{0}", "{1}", ... replaced by `args` in order.
    [[nodiscard]] std::string Format(std::string_view key, std::initializer_list<std::string_view> args) const;
    [[nodiscard]] bool Has(std::string_view key) const { return english_.contains(key) || local_.contains(key); }
    // Whether `shown` is a text of the table, its numbered places filled with anything.
    [[nodiscard]] bool Produces(std::string_view shown) const;
    [[nodiscard]] const std::string& Code() const { return code_; }
    [[nodiscard]] const std::map<std::string, std::string, std::less<>>& English() const { return english_; }

private:
    std::string code_ = "en";
    std::map<std::string, std::string, std::less<>> english_, local_;
    mutable std::set<std::string, std::less<>> reported_;  // keys already logged as missing
};
