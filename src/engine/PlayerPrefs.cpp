#include "engine/PlayerPrefs.h"

#include <sqlite3.h>

#include <cassert>
#include <cmath>
#include <limits>
#include <system_error>
#include <utility>

#include "engine/Log.h"

namespace engine {
namespace {

// Marks the file as ours, so that any other SQLite file in its place counts as damaged.
constexpr int kApplicationId = 0x51524e50;
constexpr int kSchemaVersion = 1;
// How long a save waits for another process to let go of the file before giving up until the
// next save; short, because saves happen on the frame.
constexpr int kBusyTimeoutMs = 100;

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

bool IsDamage(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

std::string ErrorText(sqlite3* db, int rc) {
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    if (text.empty()) text = sqlite3_errstr(rc);
    return text;
}

// Runs a query of one integer; returns the SQLite result code.
int QueryInt(sqlite3* db, const char* sql, sqlite3_int64& out) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(raw);
    if (rc == SQLITE_ROW) {
        out = sqlite3_column_int64(raw, 0);
        rc = SQLITE_OK;
    }
    sqlite3_finalize(raw);
    return rc;
}

std::filesystem::path WithSuffix(const std::filesystem::path& file, std::string_view suffix) {
    std::filesystem::path result = file;
    result += std::string(suffix);
    return result;
}

// Renames a damaged file to the first free "<file>.corrupt-<n>", with its journal if any.
std::optional<std::filesystem::path> MoveAside(const std::filesystem::path& file, std::string& why) {
    std::error_code ec;
    for (int n = 1; n < 1000; ++n) {
        const auto target = WithSuffix(file, ".corrupt-" + std::to_string(n));
        if (std::filesystem::exists(target, ec) || ec) continue;
        std::filesystem::rename(file, target, ec);
        if (ec) {
            why = ec.message();
            return std::nullopt;
        }
        // A leftover journal would otherwise be replayed into the fresh file.
        const auto journal = WithSuffix(file, "-journal");
        if (std::filesystem::exists(journal, ec)) std::filesystem::rename(journal, WithSuffix(target, "-journal"), ec);
        return target;
    }
    why = "too many damaged preference files beside it";
    return std::nullopt;
}

} // namespace

// close_v2 waits for any statement still alive instead of failing and leaking the connection.
void PlayerPrefs::DbClose::operator()(sqlite3* db) const { sqlite3_close_v2(db); }
void PlayerPrefs::StmtFinalize::operator()(sqlite3_stmt* stmt) const { sqlite3_finalize(stmt); }

PlayerPrefs::PlayerPrefs() = default;
PlayerPrefs::PlayerPrefs(const std::filesystem::path& dataFolder) { Open(dataFolder); }
PlayerPrefs::~PlayerPrefs() = default;
PlayerPrefs::PlayerPrefs(PlayerPrefs&&) noexcept = default;
PlayerPrefs& PlayerPrefs::operator=(PlayerPrefs&&) noexcept = default;

void PlayerPrefs::Open(const std::filesystem::path& dataFolder) {
    std::error_code ec;
    std::filesystem::create_directories(dataFolder, ec);
    std::error_code statError;
    if (!std::filesystem::is_directory(dataFolder, statError)) {
        if (!ec) ec = statError;
        memoryOnlyReason_ = "the data folder " + dataFolder.string() + " cannot be created" +
                            (ec ? " (" + ec.message() + ")" : std::string());
        Warn(memoryOnlyReason_ + "; preferences are kept in memory for this session");
        return;
    }

    file_ = dataFolder / kFileName;
    std::string why;
    OpenResult result = OpenFile(file_, why);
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
        result = OpenFile(file_, why);
    }

    switch (result) {
    case OpenResult::Ok:
        return;
    case OpenResult::ReadOnly:
        memoryOnlyReason_ = "the preference file " + file_.string() + " is read-only";
        Warn(memoryOnlyReason_ + "; changes are kept in memory for this session");
        return;
    case OpenResult::Corrupt:
    case OpenResult::Unavailable:
        memoryOnlyReason_ = "the preference file " + file_.string() + " cannot be opened (" + why + ")";
        Warn(memoryOnlyReason_ + "; preferences are kept in memory for this session");
        return;
    }
}

PlayerPrefs::OpenResult PlayerPrefs::OpenFile(const std::filesystem::path& file, std::string& why) {
    static_assert(std::is_same_v<std::variant_alternative_t<kTypeInt, Value>, std::int32_t> &&
                      std::is_same_v<std::variant_alternative_t<kTypeFloat, Value>, float> &&
                      std::is_same_v<std::variant_alternative_t<kTypeText, Value>, std::string>,
                  "the type column stores the value's variant index");
    values_.clear();
    sqlite3* raw = nullptr;
    const int openRc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    DbPtr db(raw);
    if (openRc != SQLITE_OK) {
        why = ErrorText(db.get(), openRc);
        return IsDamage(openRc) ? OpenResult::Corrupt : OpenResult::Unavailable;
    }
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);

    const auto fail = [&](int rc) {
        why = ErrorText(db.get(), rc);
        values_.clear();
        return IsDamage(rc) ? OpenResult::Corrupt : OpenResult::Unavailable;
    };

    // The whole file is small: checking all of it at start-up costs nothing and catches damage
    // that a plain read of the table would not reach.
    {
        sqlite3_stmt* rawCheck = nullptr;
        int rc = sqlite3_prepare_v2(db.get(), "PRAGMA quick_check", -1, &rawCheck, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
        const StmtPtr check(rawCheck);
        rc = sqlite3_step(check.get());
        if (rc != SQLITE_ROW) return fail(rc);
        const auto* verdict = reinterpret_cast<const char*>(sqlite3_column_text(check.get(), 0));
        if (!verdict || std::string_view(verdict) != "ok") {
            why = verdict ? verdict : "integrity check failed";
            return OpenResult::Corrupt;
        }
    }

    sqlite3_int64 appId = 0, version = 0, objects = 0;
    int rc = QueryInt(db.get(), "PRAGMA application_id", appId);
    if (rc == SQLITE_OK) rc = QueryInt(db.get(), "PRAGMA user_version", version);
    if (rc == SQLITE_OK) rc = QueryInt(db.get(), "SELECT count(*) FROM sqlite_schema", objects);
    if (rc != SQLITE_OK) return fail(rc);

    const bool readOnly = sqlite3_db_readonly(db.get(), "main") == 1;
    if (appId == 0 && version == 0 && objects == 0) {
        if (readOnly) return OpenResult::ReadOnly;
        char* message = nullptr;
        rc = sqlite3_exec(db.get(), kCreateSchema, nullptr, nullptr, &message);
        if (rc != SQLITE_OK) {
            why = message ? message : sqlite3_errstr(rc);
            sqlite3_free(message);
            if (!sqlite3_get_autocommit(db.get())) sqlite3_exec(db.get(), "ROLLBACK", nullptr, nullptr, nullptr);
            return IsDamage(rc) ? OpenResult::Corrupt : OpenResult::Unavailable;
        }
    } else if (appId != kApplicationId || version != kSchemaVersion) {
        why = "not a preference file of this game";
        return OpenResult::Corrupt;
    }

    // A committed save must survive a crash of the process and of the machine, and the data
    // folder keeps one file between saves: the rollback journal with full syncs gives both.
    sqlite3_exec(db.get(), "PRAGMA journal_mode = DELETE; PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);

    {
        sqlite3_stmt* rawSelect = nullptr;
        rc = sqlite3_prepare_v2(db.get(), "SELECT key, type, value FROM prefs", -1, &rawSelect, nullptr);
        if (rc != SQLITE_OK) {
            // Our marks on a table of another shape: as unusable as garbage bytes.
            why = ErrorText(db.get(), rc);
            return (rc & 0xff) == SQLITE_ERROR || IsDamage(rc) ? OpenResult::Corrupt : OpenResult::Unavailable;
        }
        const StmtPtr select(rawSelect);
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
            Log("prefs: skipping the stored value of \"" + key + "\": type " + std::to_string(type) +
                " does not match what is stored");
        }
        if (rc != SQLITE_DONE) return fail(rc);
    }

    if (readOnly) {
        // The values read stay; only saving is impossible.
        return OpenResult::ReadOnly;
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

    db_ = std::move(db);
    upsert_ = std::move(upsert);
    erase_ = std::move(erase);
    return OpenResult::Ok;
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

bool PlayerPrefs::Save() {
    if (!db_) {
        if (!memoryOnlyReason_.empty() && !saveWarned_) {
            Warn("preferences not saved: " + memoryOnlyReason_ + "; changes last until the game closes");
            saveWarned_ = true;
        }
        return false;
    }
    if (PendingCount() == 0) return true;

    std::string why;
    if (!WritePending(why)) {
        ReportSaveFailure(why);
        return false;
    }
    pending_.clear();
    clearAll_ = false;
    if (saveWarned_) Log("prefs: saved again after the earlier failure");
    saveWarned_ = false;
    return true;
}

bool PlayerPrefs::WritePending(std::string& why) {
    sqlite3* db = db_.get();
    const auto fail = [&](int rc) {
        why = ErrorText(db, rc);
        if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    };
    // IMMEDIATE takes the write lock up front, so a locked file fails here, before any work.
    int rc = sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return fail(rc);
    if (clearAll_) {
        rc = sqlite3_exec(db, "DELETE FROM prefs", nullptr, nullptr, nullptr);
        if (rc != SQLITE_OK) return fail(rc);
    }
    for (const auto& [key, value] : pending_) {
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

void PlayerPrefs::ReportSaveFailure(const std::string& why) {
    if (saveWarned_) return;
    Warn("could not save preferences to " + file_.string() + " (" + why + "); will try again at the next save");
    saveWarned_ = true;
}

} // namespace engine
