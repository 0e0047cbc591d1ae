#pragma once
// The saved preferences: a flat map from text keys to 32-bit ints, 32-bit floats or texts,
// kept in one SQLite file ("prefs.sqlite") in the data folder.
//
// Reads and writes go to an in-memory map; only Save() touches the file, writing every change
// since the last save in one transaction. A process killed between two saves loses exactly the
// writes since the last successful Save(); the destructor never saves.
//
// Failures never stop the game: a corrupt file is moved aside and the store starts empty; a data
// folder that cannot be created or written leaves the store in memory only. Each is reported
// once through engine::Warn.
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// A typed key with the default read when the key is missing. `Key` is std::string_view for the
// compile-time keys and std::string for keys built at run time (a prefix and a number).
template <typename T, typename Key = std::string_view>
struct PrefKey {
    Key key;
    T def;
};

// The same key read with another default, for the readers that use one of their own.
template <typename T, typename Key>
[[nodiscard]] constexpr PrefKey<T, Key> WithDefault(const PrefKey<T, Key>& pref, std::type_identity_t<T> def) {
    return {pref.key, def};
}

class PlayerPrefs {
public:
    static constexpr std::string_view kFileName = "prefs.sqlite";

    // A store with no file: Save() keeps everything in memory and returns false, silently.
    PlayerPrefs();
    // Opens or creates `dataFolder`/prefs.sqlite and loads every value. Never fails: see the top.
    explicit PlayerPrefs(const std::filesystem::path& dataFolder);
    // Drops unsaved writes on purpose, as a killed process would.
    ~PlayerPrefs();

    PlayerPrefs(PlayerPrefs&&) noexcept;
    PlayerPrefs& operator=(PlayerPrefs&&) noexcept;
    PlayerPrefs(const PlayerPrefs&) = delete;
    PlayerPrefs& operator=(const PlayerPrefs&) = delete;

    // The stored value, or `def` when the key is missing or holds another type.
    [[nodiscard]] std::int32_t GetInt(std::string_view key, std::int32_t def = 0) const;
    [[nodiscard]] float GetFloat(std::string_view key, float def = 0.0f) const;
    [[nodiscard]] std::string GetString(std::string_view key, std::string_view def = {}) const;
    // True whatever the type of the stored value.
    [[nodiscard]] bool HasKey(std::string_view key) const;

    // A write replaces the key's value and its type.
    void SetInt(std::string_view key, std::int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes every change since the last successful save in one durable transaction. Returns false
    // when nothing could be written (store in memory only, database locked, disk error); the
    // changes then stay pending for the next call. One warning per run of failures.
    bool Save();

    // True when Save() has a file to write to.
    [[nodiscard]] bool IsPersistent() const { return db_ != nullptr; }
    // Changes not yet saved (keys set or deleted; DeleteAll counts as one).
    [[nodiscard]] std::size_t PendingCount() const { return pending_.size() + (clearAll_ ? 1 : 0); }

    template <typename Key>
    [[nodiscard]] std::int32_t Get(const PrefKey<std::int32_t, Key>& pref) const { return GetInt(pref.key, pref.def); }
    template <typename Key>
    [[nodiscard]] float Get(const PrefKey<float, Key>& pref) const { return GetFloat(pref.key, pref.def); }
    template <typename Key>
    [[nodiscard]] std::string Get(const PrefKey<std::string_view, Key>& pref) const { return GetString(pref.key, pref.def); }
    template <typename Key>
    void Set(const PrefKey<std::int32_t, Key>& pref, std::int32_t value) { SetInt(pref.key, value); }
    template <typename Key>
    void Set(const PrefKey<float, Key>& pref, float value) { SetFloat(pref.key, value); }
    template <typename Key>
    void Set(const PrefKey<std::string_view, Key>& pref, std::string_view value) { SetString(pref.key, value); }
    template <typename T, typename Key>
    [[nodiscard]] bool HasKey(const PrefKey<T, Key>& pref) const { return HasKey(std::string_view(pref.key)); }
    template <typename T, typename Key>
    void DeleteKey(const PrefKey<T, Key>& pref) { DeleteKey(std::string_view(pref.key)); }

private:
    using Value = std::variant<std::int32_t, float, std::string>;
    struct DbClose { void operator()(sqlite3* db) const; };
    struct StmtFinalize { void operator()(sqlite3_stmt* stmt) const; };
    using DbPtr = std::unique_ptr<sqlite3, DbClose>;
    using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtFinalize>;
    enum class OpenResult { Ok, ReadOnly, Corrupt, Unavailable };

    void Open(const std::filesystem::path& dataFolder);
    OpenResult OpenFile(const std::filesystem::path& file, std::string& why);
    void MarkChanged(std::string_view key, std::optional<Value> value);
    bool WritePending(std::string& why);
    void ReportSaveFailure(const std::string& why);

    std::map<std::string, Value, std::less<>> values_;
    // Keys changed since the last save: the new value, or nullopt for a deleted key.
    std::map<std::string, std::optional<Value>, std::less<>> pending_;
    bool clearAll_ = false;
    // Why the store has no file, told once at the first Save(); empty for a store made without one.
    std::string memoryOnlyReason_;
    bool saveWarned_ = false;
    std::filesystem::path file_;
    // The statements are declared after the connection so that they are finalised before it closes.
    DbPtr db_;
    StmtPtr upsert_;
    StmtPtr erase_;
};

} // namespace engine
