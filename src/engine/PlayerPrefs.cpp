#include "engine/PlayerPrefs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <limits>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/Utf8.h"

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

// Marks the file as ours, so that any other SQLite file in its place counts as damaged.
constexpr int kApplicationId = 0x51524e50;
// How long the open waits for another program to let go of the file. The open comes before the
// first frame, so a short wait here costs no frame, and a tool that holds the file for a moment
// at start-up no longer sends the whole session into memory.
constexpr int kOpenLockWaitMs = 2000;
// How long the last save at quitting waits for a lock: the player is leaving, no frame is drawn.
constexpr int kQuitLockWaitMs = 1000;
// The pause before trying a failed save again, doubled after each failure up to the longest.
constexpr auto kFirstRetryPause = std::chrono::milliseconds(50);
constexpr auto kLongestRetryPause = std::chrono::milliseconds(2000);
// A reason from SQLite or the system is cut to this many code points, on one line.
constexpr std::size_t kReasonMaxCodePoints = 100;

// The type column holds the index of the value's alternative, so an int 1 and a float 1 differ.
constexpr int kTypeInt = 0;
constexpr int kTypeFloat = 1;
constexpr int kTypeText = 2;

constexpr const char* kCreateSchema =
    "BEGIN;"
    "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value);"
    "PRAGMA application_id = 1364348496;"
    "PRAGMA user_version = 1;"
    "COMMIT;";
static_assert(kApplicationId == 1364348496);
static_assert(PlayerPrefs::kSchemaVersion == 1, "kCreateSchema writes the schema version");

struct DbClose {
    // close_v2 waits for any statement still alive instead of failing and leaking the connection.
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StmtFinalize {
    void operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }
};
using DbPtr = std::unique_ptr<sqlite3, DbClose>;
using StmtPtr = std::unique_ptr<sqlite3_stmt, StmtFinalize>;

bool IsDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// The first line of `text`, control characters replaced, cut to a length a log line can carry:
// SQLite's integrity check alone can report a hundred lines for one flipped bit.
std::string OneLine(std::string_view text) {
    text = text.substr(0, text.find('\n'));
    const std::string_view kept = CutToCodePoints(text, kReasonMaxCodePoints);
    std::string line(kept);
    for (char& c : line) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = '?';
    }
    if (kept.size() < text.size()) line += "...";
    return line;
}

// The integrity check's first problem and how many more it found: its report opens with a header
// line and then names every damaged page, often a hundred lines for one flipped bit.
std::string FirstProblem(std::string_view verdict) {
    std::string_view first;
    std::size_t more = 0;
    while (!verdict.empty()) {
        const std::size_t end = verdict.find('\n');
        const std::string_view line = verdict.substr(0, end);
        verdict = end == std::string_view::npos ? std::string_view() : verdict.substr(end + 1);
        if (line.empty() || line.starts_with("***")) continue;
        if (first.empty()) {
            first = line;
        } else {
            ++more;
        }
    }
    if (first.empty()) return "integrity check failed";
    std::string text = OneLine(first);
    if (more > 0) text += " and " + std::to_string(more) + " more problem" + (more == 1 ? "" : "s");
    return text;
}

std::string ErrorText(sqlite3* db, int rc) {
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    if (text.empty()) text = sqlite3_errstr(rc);
    return OneLine(text);
}

// Runs a query of one integer; returns the SQLite result code.
int QueryInt(sqlite3* db, const char* sql, sqlite3_int64& out) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    if (rc != SQLITE_OK) return rc;
    const StmtPtr stmt(raw);
    rc = sqlite3_step(stmt.get());
    if (rc == SQLITE_ROW) {
        out = sqlite3_column_int64(stmt.get(), 0);
        rc = SQLITE_OK;
    }
    return rc;
}

// Runs a query of one text; returns the SQLite result code.
int QueryText(sqlite3* db, const char* sql, std::string& out) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    if (rc != SQLITE_OK) return rc;
    const StmtPtr stmt(raw);
    rc = sqlite3_step(stmt.get());
    if (rc == SQLITE_ROW) {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt.get(), 0));
        out = text ? text : "";
        rc = SQLITE_OK;
    }
    return rc;
}

std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
    std::filesystem::path result = file;
    result += std::string(suffix);
    return result;
}

// Renames a damaged file to the first free "<file>.corrupt-<n>", with its journals if any.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file, std::string& why) {
    std::error_code ec;
    for (int n = 1; n < 1000; ++n) {
        const auto target = WithSuffix(file, ".corrupt-" + std::to_string(n));
        if (std::filesystem::exists(target, ec) || ec) continue;
        std::filesystem::rename(file, target, ec);
        if (ec) {
            why = OneLine(ec.message());
            return std::nullopt;
        }
        // A leftover journal would otherwise be replayed into the fresh file.
        for (const std::string_view journal : {"-journal", "-wal", "-shm"}) {
            const auto beside = WithSuffix(file, journal);
            if (std::filesystem::exists(beside, ec)) std::filesystem::rename(beside, WithSuffix(target, journal), ec);
        }
        return target;
    }
    why = "too many damaged preference files beside it";
    return std::nullopt;
}

} // namespace

// Changes on their way to the file: the new value of each key, or nullopt for a deleted key.
struct PlayerPrefs::Batch {
    bool clearAll = false;
    std::map<std::string, std::optional<Value>, std::less<>> changes;

    [[nodiscard]] std::size_t Count() const { return changes.size() + (clearAll ? 1 : 0); }
    [[nodiscard]] bool Empty() const { return Count() == 0; }

    // Lays `newer` over this batch: its keys win, and a DeleteAll in it drops what came before.
    void Absorb(Batch&& newer) {
        if (newer.clearAll) {
            changes.clear();
            clearAll = true;
        }
        for (auto& [key, value] : newer.changes) changes.insert_or_assign(key, std::move(value));
    }
};

// The connection and the thread that writes through it. The game's thread only queues batches
// and reads the news under the mutex, which the writer holds just to swap batches, never while it
// talks to SQLite: so a frame never waits on the disk or on another program's lock.
//
// Where there are no threads (the browser) the game's thread writes at the frame's end itself: the
// file is then in memory, a commit costs no wait, and the page copies the folder to its lasting
// storage afterwards without holding up the game (platform::DataFolderChanged). A failed attempt
// is tried again at a later frame's end once its pause is over.
class PlayerPrefs::Writer {
public:
    // What happened since the game last asked: a run of failed saves began (with its reason), or
    // ended with everything written.
    struct News {
        std::optional<std::string> failed;
        bool recovered = false;
    };

    Writer(DbPtr db, StmtPtr upsert, StmtPtr erase) : db_(std::move(db)), upsert_(std::move(upsert)), erase_(std::move(erase)) {}
    ~Writer() { Stop(); }
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    void Start() {
        assert(!thread_.joinable() && "the writer starts once");
        if constexpr (platform::kWorkerThreads) thread_ = std::thread([this] { Run(); });
    }

    void Queue(Batch&& batch) {
        {
            std::unique_lock lock(mutex_);
            queued_.Absorb(std::move(batch));
            if constexpr (!platform::kWorkerThreads) {
                if (!failing_ || Clock::now() >= retryAt_) Attempt(lock);
                return;
            }
        }
        wake_.notify_one();
    }

    // Without a thread: tries again what failed, once its pause is over. Nothing with one.
    void Poll() {
        if constexpr (!platform::kWorkerThreads) {
            std::unique_lock lock(mutex_);
            if (!stop_ && failing_ && !queued_.Empty() && Clock::now() >= retryAt_) Attempt(lock);
        }
    }

    // Has what is queued tried at once, whatever the pause after a failure, and waits for that
    // attempt; true when nothing is left unwritten.
    bool WaitForAttempt() {
        std::unique_lock lock(mutex_);
        if (AllWritten()) return true;
        const std::uint64_t ticket = ++asked_;
        if constexpr (!platform::kWorkerThreads) {
            if (!stop_) Attempt(lock);
            return AllWritten();
        }
        wake_.notify_one();
        done_.wait(lock, [&] { return AllWritten() || served_ >= ticket; });
        return AllWritten();
    }

    void SetQuitting() {
        const std::lock_guard lock(mutex_);
        quitting_ = true;
    }

    // Forgets the queue and stops; an attempt under way ends first.
    void Drop() {
        {
            const std::lock_guard lock(mutex_);
            queued_ = Batch{};
        }
        Stop();
    }

    void Stop() {
        {
            const std::lock_guard lock(mutex_);
            stop_ = true;
        }
        if (!thread_.joinable()) return;
        wake_.notify_all();
        thread_.join();
    }

    [[nodiscard]] std::size_t Unwritten() const {
        const std::lock_guard lock(mutex_);
        return queued_.Count() + inFlight_;
    }

    [[nodiscard]] std::string LastFailure() const {
        const std::lock_guard lock(mutex_);
        return lastFailure_;
    }

    News TakeNews() {
        const std::lock_guard lock(mutex_);
        return std::exchange(news_, News{});
    }

private:
    [[nodiscard]] bool AllWritten() const { return queued_.Empty() && inFlight_ == 0; }

    void Run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            const auto ready = [&] {
                return stop_ || (!queued_.Empty() && (!failing_ || asked_ > served_ || Clock::now() >= retryAt_));
            };
            if (failing_ && !queued_.Empty()) {
                wake_.wait_until(lock, retryAt_, ready);
            } else {
                wake_.wait(lock, ready);
            }
            if (stop_) return;
            if (!ready()) continue;
            Attempt(lock);
        }
    }

    // One attempt at everything queued, with `lock` held on entry and on return (but not while
    // SQLite works).
    void Attempt(std::unique_lock<std::mutex>& lock) {
        Batch work = std::exchange(queued_, Batch{});
        inFlight_ = work.Count();
        const std::uint64_t ticket = asked_;
        const bool quitting = quitting_;
        lock.unlock();
        std::string why;
        const bool written = Write(work, quitting, why);
        lock.lock();
        inFlight_ = 0;
        if (written) {
            platform::DataFolderChanged();
            if (failing_) news_.recovered = true;
            failing_ = false;
            retryPause_ = kFirstRetryPause;
        } else {
            // Back under whatever the game queued meanwhile, which is newer.
            work.Absorb(std::move(queued_));
            queued_ = std::move(work);
            if (!failing_) news_.failed = why;
            failing_ = true;
            lastFailure_ = why;
            retryAt_ = Clock::now() + retryPause_;
            retryPause_ = std::min(retryPause_ * 2, std::chrono::duration_cast<decltype(retryPause_)>(kLongestRetryPause));
        }
        served_ = ticket;
        done_.notify_all();
    }

    // Writes `batch` in one transaction; on failure rolls back and says why.
    bool Write(const Batch& batch, bool quitting, std::string& why) {
        sqlite3* db = db_.get();
        const auto fail = [&](int rc) {
            why = ErrorText(db, rc);
            if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
            return false;
        };
        // During play a lock fails the attempt at once and the pause before the next one does the
        // waiting, so the queue stays open to the game's thread.
        sqlite3_busy_timeout(db, quitting ? kQuitLockWaitMs : 0);
        // IMMEDIATE takes the write lock up front, so a locked file fails here, before any work.
        int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
        if (batch.clearAll) {
            rc = sqlite3_exec(db, "DELETE FROM prefs", nullptr, nullptr, nullptr);
            if (rc != SQLITE_OK) return fail(rc);
        }
        for (const auto& [key, value] : batch.changes) {
            sqlite3_stmt* stmt = value ? upsert_.get() : erase_.get();
            sqlite3_reset(stmt);
            sqlite3_clear_bindings(stmt);
            sqlite3_bind_text(stmt, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            if (value) {
                sqlite3_bind_int(stmt, 2, static_cast<int>(value->index()));
                if (const auto* i = std::get_if<std::int32_t>(&*value)) {
                    sqlite3_bind_int(stmt, 3, *i);
                } else if (const auto* f = std::get_if<float>(&*value)) {
                    sqlite3_bind_double(stmt, 3, static_cast<double>(*f));
                } else {
                    const auto& text = std::get<std::string>(*value);
                    sqlite3_bind_text(stmt, 3, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
                }
            }
            rc = sqlite3_step(stmt);
            sqlite3_reset(stmt);
            if (rc != SQLITE_DONE) return fail(rc);
        }
        rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
        return true;
    }

    // Used by the writer thread only, once started. The statements are declared after the
    // connection so that they are finalised before it closes.
    DbPtr db_;
    StmtPtr upsert_;
    StmtPtr erase_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;  // the writer waits here for work, a hurry or a stop
    std::condition_variable done_;  // the game's thread waits here for an attempt to end
    Batch queued_;
    std::size_t inFlight_ = 0;      // changes in the attempt under way
    std::uint64_t asked_ = 0;       // hurried attempts asked for ...
    std::uint64_t served_ = 0;      // ... and the last one begun and ended
    bool failing_ = false;
    Clock::time_point retryAt_{};
    std::chrono::milliseconds retryPause_ = kFirstRetryPause;
    std::string lastFailure_;
    News news_;
    bool quitting_ = false;
    bool stop_ = false;
    std::thread thread_;  // last: it starts after everything above exists and stops before it goes
};

PlayerPrefs::LockFile::LockFile(LockFile&& other) noexcept : fd(std::exchange(other.fd, -1)) {}
PlayerPrefs::LockFile& PlayerPrefs::LockFile::operator=(LockFile&& other) noexcept {
    if (this != &other) {
        if (fd >= 0) ::close(fd);
        fd = std::exchange(other.fd, -1);
    }
    return *this;
}
// Closing the descriptor lets go of the flock.
PlayerPrefs::LockFile::~LockFile() {
    if (fd >= 0) ::close(fd);
}

PlayerPrefs::PlayerPrefs() = default;
PlayerPrefs::PlayerPrefs(const std::filesystem::path& dataFolder, std::span<const TextCap> caps) { Open(dataFolder, caps); }
PlayerPrefs::~PlayerPrefs() { Close(); }
PlayerPrefs::PlayerPrefs(PlayerPrefs&&) noexcept = default;

PlayerPrefs& PlayerPrefs::operator=(PlayerPrefs&& other) noexcept {
    if (this == &other) return *this;
    Close();
    values_ = std::move(other.values_);
    pending_ = std::move(other.pending_);
    clearAll_ = std::exchange(other.clearAll_, false);
    saveAsked_ = std::exchange(other.saveAsked_, false);
    memoryOnlyReason_ = std::move(other.memoryOnlyReason_);
    memoryOnlyWarned_ = other.memoryOnlyWarned_;
    failureTold_ = std::exchange(other.failureTold_, false);
    file_ = std::move(other.file_);
    lock_ = std::move(other.lock_);
    writer_ = std::move(other.writer_);
    return *this;
}

void PlayerPrefs::Open(const std::filesystem::path& dataFolder, std::span<const TextCap> caps) {
    if (const std::optional<std::string> problem = platform::StorageProblem()) {
        memoryOnlyReason_ = *problem;
        Warn(memoryOnlyReason_ + "; preferences are kept in memory for this session");
        return;
    }
    std::error_code ec;
    std::filesystem::create_directories(dataFolder, ec);
    std::error_code statError;
    if (!std::filesystem::is_directory(dataFolder, statError)) {
        if (!ec) ec = statError;
        memoryOnlyReason_ = "the data folder " + dataFolder.string() + " cannot be created" +
                            (ec ? " (" + OneLine(ec.message()) + ")" : std::string());
        Warn(memoryOnlyReason_ + "; preferences are kept in memory for this session");
        return;
    }
    file_ = dataFolder / kFileName;

    // Two copies of the game writing one file would each write back their own counters over the
    // other's. The second copy reads what is saved and keeps its changes to itself. A folder where
    // the lock file cannot be made cannot be written either, and the open below says so.
    const auto lockPath = dataFolder / kLockFileName;
    lock_.fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (lock_.fd >= 0 && ::flock(lock_.fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        lock_ = LockFile{};
        if (error == EWOULDBLOCK) {
            std::string why;
            std::unique_ptr<Writer> none;
            const OpenResult result = OpenFile(/*readOnly=*/true, why, none);
            const bool loaded = result == OpenResult::Ok || result == OpenResult::ReadOnly;
            if (!loaded) values_.clear();
            CapTexts(caps);
            memoryOnlyReason_ = "another copy of the game is using the data folder " + dataFolder.string();
            Warn(memoryOnlyReason_ + (loaded ? "; this one plays with the saved preferences and keeps its changes in memory"
                                             : "; this one plays with default preferences kept in memory"));
            memoryOnlyWarned_ = true;  // that line said it all
            return;
        }
        Log("prefs: cannot lock " + lockPath.string() + " (" + OneLine(std::strerror(error)) + "); opening without it");
    }

    std::string why;
    std::unique_ptr<Writer> writer;
    OpenResult result = OpenFile(/*readOnly=*/false, why, writer);
    if (result == OpenResult::Corrupt) {
        std::string moveWhy;
        const auto aside = MoveAside(file_, moveWhy);
        if (!aside) {
            memoryOnlyReason_ = "the preference file " + file_.string() + " is damaged (" + why +
                                ") and cannot be moved aside (" + moveWhy + ")";
            Warn(memoryOnlyReason_ + "; starting with default preferences, kept in memory for this session");
            return;
        }
        Warn("the preference file " + file_.string() + " is damaged (" + why + "); moved it to " +
             aside->string() + " and started with default preferences");
        result = OpenFile(/*readOnly=*/false, why, writer);
    }
    CapTexts(caps);

    switch (result) {
    case OpenResult::Ok:
        writer_ = std::move(writer);
        writer_->Start();
        return;
    case OpenResult::ReadOnly:
        memoryOnlyReason_ = "the preference file " + file_.string() + " is read-only";
        Warn(memoryOnlyReason_ + "; changes are kept in memory for this session");
        return;
    case OpenResult::Newer:
        memoryOnlyReason_ = "the preference file " + file_.string() + " is from a newer version of the game";
        Warn(memoryOnlyReason_ + " (" + why + "); left it untouched, preferences are kept in memory for this session");
        memoryOnlyWarned_ = true;  // that line said it all
        return;
    case OpenResult::Corrupt:
    case OpenResult::Unavailable:
        memoryOnlyReason_ = "the preference file " + file_.string() + " cannot be opened (" + why + ")";
        Warn(memoryOnlyReason_ + "; preferences are kept in memory for this session");
        return;
    }
}

PlayerPrefs::OpenResult PlayerPrefs::OpenFile(bool readOnly, std::string& why, std::unique_ptr<Writer>& writer) {
    static_assert(std::is_same_v<std::variant_alternative_t<kTypeInt, Value>, std::int32_t> &&
                      std::is_same_v<std::variant_alternative_t<kTypeFloat, Value>, float> &&
                      std::is_same_v<std::variant_alternative_t<kTypeText, Value>, std::string>,
                  "the type column stores the value's variant index");
    values_.clear();
    sqlite3* raw = nullptr;
    const int flags = readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    const int openRc = sqlite3_open_v2(file_.c_str(), &raw, flags, nullptr);
    DbPtr db(raw);
    if (openRc != SQLITE_OK) {
        why = ErrorText(db.get(), openRc);
        return IsDamage(openRc) ? OpenResult::Corrupt : OpenResult::Unavailable;
    }
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), kOpenLockWaitMs);

    const auto fail = [&](int rc) {
        why = ErrorText(db.get(), rc);
        values_.clear();
        return IsDamage(rc) ? OpenResult::Corrupt : OpenResult::Unavailable;
    };

    // The marks come first: a newer game's file is left as it is, whatever is inside.
    sqlite3_int64 appId = 0, version = 0, objects = 0;
    int rc = QueryInt(db.get(), "PRAGMA application_id", appId);
    if (rc == SQLITE_OK) rc = QueryInt(db.get(), "PRAGMA user_version", version);
    if (rc != SQLITE_OK) return fail(rc);
    if (appId == kApplicationId && version > kSchemaVersion) {
        why = "store version " + std::to_string(version) + ", this game reads " + std::to_string(kSchemaVersion);
        return OpenResult::Newer;
    }

    // The whole file is small: the full check costs little at start-up and also compares every
    // index with its table, which the quick check skips; damage it lets through would be written
    // into.
    {
        std::string verdict;
        rc = QueryText(db.get(), "PRAGMA integrity_check", verdict);
        if (rc != SQLITE_OK) return fail(rc);
        if (verdict != "ok") {
            why = FirstProblem(verdict);
            return OpenResult::Corrupt;
        }
    }

    rc = QueryInt(db.get(), "SELECT count(*) FROM sqlite_schema", objects);
    if (rc != SQLITE_OK) return fail(rc);
    const bool fileReadOnly = readOnly || sqlite3_db_readonly(db.get(), "main") == 1;
    if (appId == 0 && version == 0 && objects == 0) {
        if (fileReadOnly) return OpenResult::ReadOnly;
        char* message = nullptr;
        rc = sqlite3_exec(db.get(), kCreateSchema, nullptr, nullptr, &message);
        if (rc != SQLITE_OK) {
            why = OneLine(message ? message : sqlite3_errstr(rc));
            sqlite3_free(message);
            if (!sqlite3_get_autocommit(db.get())) sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
            return IsDamage(rc) ? OpenResult::Corrupt : OpenResult::Unavailable;
        }
    } else if (appId != kApplicationId || version != kSchemaVersion) {
        why = "not a preference file of this game";
        return OpenResult::Corrupt;
    }

    {
        sqlite3_stmt* rawSelect = nullptr;
        rc = sqlite3_prepare_v2(db.get(), "SELECT key, type, value FROM prefs", -1, &rawSelect, nullptr);
        if (rc != SQLITE_OK) {
            // Our marks on a table of another shape: as unusable as garbage bytes.
            why = ErrorText(db.get(), rc);
            return (rc & 0xff) == SQLITE_ERROR || IsDamage(rc) ? OpenResult::Corrupt : OpenResult::Unavailable;
        }
        const StmtPtr select(rawSelect);
        std::size_t skipped = 0;
        std::string firstSkipped;
        while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
            sqlite3_stmt* row = select.get();
            const auto* keyText = reinterpret_cast<const char*>(sqlite3_column_text(row, 0));
            std::string key(keyText ? keyText : "", static_cast<std::size_t>(sqlite3_column_bytes(row, 0)));
            const int type = sqlite3_column_int(row, 1);
            const int storage = sqlite3_column_type(row, 2);
            if (type == kTypeInt && storage == SQLITE_INTEGER) {
                const sqlite3_int64 v = sqlite3_column_int64(row, 2);
                if (v >= std::numeric_limits<std::int32_t>::min() && v <= std::numeric_limits<std::int32_t>::max()) {
                    values_.insert_or_assign(std::move(key), Value(static_cast<std::int32_t>(v)));
                    continue;
                }
            } else if (type == kTypeFloat && (storage == SQLITE_FLOAT || storage == SQLITE_INTEGER)) {
                values_.insert_or_assign(std::move(key), Value(static_cast<float>(sqlite3_column_double(row, 2))));
                continue;
            } else if (type == kTypeFloat && storage == SQLITE_NULL) {
                // SQLite keeps a NaN as NULL.
                values_.insert_or_assign(std::move(key), Value(std::numeric_limits<float>::quiet_NaN()));
                continue;
            } else if (type == kTypeText && storage == SQLITE_TEXT) {
                const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(row, 2));
                values_.insert_or_assign(std::move(key),
                                         Value(std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(row, 2)))));
                continue;
            }
            if (skipped++ == 0) firstSkipped = std::move(key);
        }
        if (rc != SQLITE_DONE) return fail(rc);
        if (skipped > 0) {
            Warn("prefs: skipped " + std::to_string(skipped) + " stored value(s) whose type does not match what is stored (first: \"" +
                 OneLine(firstSkipped) + "\"); they read as their defaults");
        }
    }

    if (fileReadOnly) {
        // The values read stay; only saving is impossible.
        return OpenResult::ReadOnly;
    }

    // Only now that the file has proved ours and whole: a file moved aside keeps its bytes.
    {
        // Write-ahead logging: a commit appends to prefs.sqlite-wal and, with synchronous=NORMAL,
        // syncs nothing; the syncs happen at the rare checkpoints. A process killed at any moment
        // (kill -9, a crash) keeps every committed transaction, because the appended pages are
        // already with the system; only a power cut can take the last few commits back, never
        // damage the file.
        std::string mode;
        rc = QueryText(db.get(), "PRAGMA journal_mode = WAL", mode);
        const bool wal = rc == SQLITE_OK && mode == "wal";
        // Where the folder cannot hold the log's shared-memory file, the rollback journal with
        // full syncs is as safe, only slower.
        sqlite3_exec(db.get(), wal ? "PRAGMA synchronous = NORMAL" : "PRAGMA synchronous = FULL", nullptr, nullptr,
                     nullptr);
        if (!wal) Log("prefs: write-ahead logging unavailable, using the rollback journal");
    }

    sqlite3_stmt* rawUpsert = nullptr;
    rc = sqlite3_prepare_v2(db.get(), "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)", -1,
                            &rawUpsert, nullptr);
    StmtPtr upsert(rawUpsert);
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_stmt* rawErase = nullptr;
    rc = sqlite3_prepare_v2(db.get(), "DELETE FROM prefs WHERE key = ?1", -1, &rawErase, nullptr);
    StmtPtr erase(rawErase);
    if (rc != SQLITE_OK) return fail(rc);

    writer = std::make_unique<Writer>(std::move(db), std::move(upsert), std::move(erase));
    return OpenResult::Ok;
}

void PlayerPrefs::CapTexts(std::span<const TextCap> caps) {
    for (const TextCap& cap : caps) {
        const auto it = values_.find(cap.key);
        if (it == values_.end()) continue;
        auto* text = std::get_if<std::string>(&it->second);
        if (!text) continue;
        const std::string_view kept = CutToCodePoints(*text, cap.maxCodePoints);
        if (kept.size() == text->size()) continue;
        Warn("prefs: the stored \"" + OneLine(cap.key) + "\" is " + std::to_string(CountCodePoints(*text)) +
             " characters long; using its first " + std::to_string(cap.maxCodePoints));
        text->resize(kept.size());
    }
}

std::int32_t PlayerPrefs::GetInt(std::string_view key, std::int32_t def) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return def;
    const auto* v = std::get_if<std::int32_t>(&it->second);
    return v ? *v : def;
}

float PlayerPrefs::GetFloat(std::string_view key, float def) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return def;
    const auto* v = std::get_if<float>(&it->second);
    return v ? *v : def;
}

std::string PlayerPrefs::GetString(std::string_view key, std::string_view def) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::string(def);
    const auto* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(def);
}

bool PlayerPrefs::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

void PlayerPrefs::SetInt(std::string_view key, std::int32_t value) { MarkChanged(key, Value(value)); }
void PlayerPrefs::SetFloat(std::string_view key, float value) { MarkChanged(key, Value(value)); }
void PlayerPrefs::SetString(std::string_view key, std::string_view value) { MarkChanged(key, Value(std::string(value))); }
void PlayerPrefs::DeleteKey(std::string_view key) { MarkChanged(key, std::nullopt); }

void PlayerPrefs::DeleteAll() {
    values_.clear();
    pending_.clear();
    clearAll_ = true;
}

void PlayerPrefs::MarkChanged(std::string_view key, std::optional<Value> value) {
    if (value) {
        values_.insert_or_assign(std::string(key), *value);
    } else {
        const auto it = values_.find(key);
        if (it != values_.end()) values_.erase(it);
    }
    pending_.insert_or_assign(std::string(key), std::move(value));
}

std::size_t PlayerPrefs::PendingCount() const {
    return pending_.size() + (clearAll_ ? 1 : 0) + (writer_ ? writer_->Unwritten() : 0);
}

void PlayerPrefs::Save() { saveAsked_ = true; }

void PlayerPrefs::HandOver() {
    if (!writer_ || (pending_.empty() && !clearAll_)) return;
    Batch batch;
    batch.clearAll = std::exchange(clearAll_, false);
    batch.changes = std::exchange(pending_, {});
    writer_->Queue(std::move(batch));
}

void PlayerPrefs::EndFrame() {
    if (saveAsked_) {
        saveAsked_ = false;
        if (writer_) {
            HandOver();
        } else {
            WarnMemoryOnlyOnce();
        }
    }
    ReportWriterNews();
}

bool PlayerPrefs::Flush() {
    saveAsked_ = false;
    if (!writer_) {
        WarnMemoryOnlyOnce();
        return false;
    }
    HandOver();
    const bool written = writer_->WaitForAttempt();
    ReportWriterNews();
    return written;
}

bool PlayerPrefs::WaitForWriter() {
    if (!writer_) return true;
    const bool written = writer_->WaitForAttempt();
    ReportWriterNews();
    return written;
}

void PlayerPrefs::Close() {
    if (!writer_) return;
    HandOver();
    saveAsked_ = false;
    writer_->SetQuitting();
    const bool written = writer_->WaitForAttempt();
    const Writer::News news = writer_->TakeNews();
    const bool troubled = failureTold_ || news.failed;
    if (!written) {
        Warn("at exit, " + std::to_string(writer_->Unwritten()) + " preference change(s) could not be written to " +
             file_.string() + " (" + writer_->LastFailure() + "); they are lost");
    } else if (troubled) {
        Warn("at exit, the held preference changes were written to " + file_.string());
    }
    failureTold_ = false;
    writer_.reset();
    lock_ = LockFile{};
}

void PlayerPrefs::DropPending() {
    pending_.clear();
    clearAll_ = false;
    saveAsked_ = false;
    if (!writer_) return;
    writer_->Drop();
    writer_.reset();
    lock_ = LockFile{};
}

void PlayerPrefs::ReportWriterNews() {
    if (!writer_) return;
    writer_->Poll();
    const Writer::News news = writer_->TakeNews();
    if (news.failed) {
        Warn("could not save preferences to " + file_.string() + " (" + *news.failed +
             "); keeping the changes and trying again");
        failureTold_ = true;
    }
    if (news.recovered && failureTold_) {
        Warn("saved the held preference changes to " + file_.string());
        failureTold_ = false;
    }
}

void PlayerPrefs::WarnMemoryOnlyOnce() {
    if (memoryOnlyReason_.empty() || memoryOnlyWarned_) return;
    Warn("preferences not saved: " + memoryOnlyReason_ + "; changes last until the game closes");
    memoryOnlyWarned_ = true;
}

} // namespace engine
