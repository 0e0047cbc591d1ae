#pragma once
// The saved preferences: a flat map from text keys to 32-bit ints, 32-bit floats or texts,
// kept in one SQLite file ("prefs.sqlite") in the data folder.
//
// Reads and writes go to an in-memory map and never touch the file. Save() only marks that the
// changes so far should be kept; EndFrame(), once at the end of each frame, hands them to the
// store's writer thread, which writes them in one transaction while the next frames run. So no
// frame ever waits for the disk or for a lock held by another program: a locked or failing file
// keeps the changes queued, tried again with a growing pause, said once in the log, and said
// again at Close() whether they were finally written. A process killed at any moment keeps every
// transaction that was committed, and loses what was still queued.
//
// Failures never stop the game: a damaged file is moved aside and the store starts empty; a file
// written by a newer version of the game is left untouched; a data folder already in use by
// another copy of the game, or that cannot be created or written, leaves the store in memory
// only. Each is reported once, in one short line, through engine::Warn.
//
// Threads: every public method belongs to the thread that made the store (the game's thread).
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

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
    // Held with flock() while a store has the data folder, so that a second copy of the game on
    // the same folder knows to keep its changes to itself.
    static constexpr std::string_view kLockFileName = "prefs.lock";
    // PRAGMA user_version of the files this build writes; a file with a higher one is newer.
    static constexpr int kSchemaVersion = 1;

    // A text key whose stored value is cut to `maxCodePoints` code points when it loads.
    struct TextCap {
        std::string_view key;
        std::size_t maxCodePoints;
    };

    // A store with no file: everything stays in memory and Flush() returns false, silently.
    PlayerPrefs();
    // Opens or creates `dataFolder`/prefs.sqlite and loads every value, cutting the texts of
    // `caps` (the span is read during the call only). Never fails: see the top. May wait for a
    // moment for another program to let go of the file, so it belongs before the first frame.
    explicit PlayerPrefs(const std::filesystem::path& dataFolder, std::span<const TextCap> caps = {});
    // Close(): a normal teardown keeps every change. DropPending() first to act out a kill.
    ~PlayerPrefs();

    PlayerPrefs(PlayerPrefs&&) noexcept;
    // Closes this store first (writing its changes), then takes the other's place.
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

    // Asks for every change so far to be written at the end of this frame. Costs a flag: call it
    // as often as the game likes.
    void Save();
    // The end of a frame: when a save was asked for, hands the changes to the writer thread (no
    // waiting for it), and writes the writer's news (a failure, a recovery) to the log.
    void EndFrame();
    // Writes every change now, asked for or not, and waits for that one attempt; true when all
    // of them are in the file. A lock held by another program fails it at once (the changes stay
    // queued and are tried again). False and one warning for a store in memory only.
    bool Flush();
    // Waits until what EndFrame() handed over has been tried once, without handing over anything
    // new; true when nothing handed over is still unwritten.
    bool WaitForWriter();
    // Quitting: flushes, waiting a little for a lock this time; after a failure during the run,
    // says whether the held changes were written at last. Later writes stay in memory. Called by
    // the destructor; a second call does nothing.
    void Close();
    // Forgets every change not yet written and stops writing, as a killed process would: for
    // tests that play a crash. An attempt already under way still ends as it would have.
    void DropPending();

    // True while the store has a file to write to.
    [[nodiscard]] bool IsPersistent() const { return writer_ != nullptr; }
    // True when Save() was asked for since the last frame end.
    [[nodiscard]] bool SaveAsked() const { return saveAsked_; }
    // Changes not yet in the file (keys set or deleted; DeleteAll counts as one), whether still
    // with the game or queued for the writer.
    [[nodiscard]] std::size_t PendingCount() const;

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
    struct Batch;
    class Writer;
    enum class OpenResult { Ok, ReadOnly, Corrupt, Newer, Unavailable };
    struct LockFile {
        int fd = -1;
        LockFile() = default;
        LockFile(LockFile&& other) noexcept;
        LockFile& operator=(LockFile&& other) noexcept;
        ~LockFile();
    };

    void Open(const std::filesystem::path& dataFolder, std::span<const TextCap> caps);
    OpenResult OpenFile(bool readOnly, std::string& why, std::unique_ptr<Writer>& writer);
    void CapTexts(std::span<const TextCap> caps);
    void MarkChanged(std::string_view key, std::optional<Value> value);
    // Moves the changes kept here into the writer's queue.
    void HandOver();
    void ReportWriterNews();
    void WarnMemoryOnlyOnce();

    std::map<std::string, Value, std::less<>> values_;
    // Keys changed since the last hand-over: the new value, or nullopt for a deleted key.
    std::map<std::string, std::optional<Value>, std::less<>> pending_;
    bool clearAll_ = false;
    bool saveAsked_ = false;
    // Why the store has no file, told once at the first save; empty for a store made without one.
    std::string memoryOnlyReason_;
    bool memoryOnlyWarned_ = false;
    // A failed save was told in the log and no success since.
    bool failureTold_ = false;
    std::filesystem::path file_;
    LockFile lock_;
    // Owns the connection and the thread that writes; null for a store in memory only.
    std::unique_ptr<Writer> writer_;
};

} // namespace engine
