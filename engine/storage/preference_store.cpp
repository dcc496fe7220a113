// SQLite implementation of the preference store: one table, prepared statements reused.
#include "engine/storage/preference_store.h"

#include <sqlite3.h>

#include <utility>

#include "engine/core/log.h"
#include "engine/storage/sqlite_open.h"

namespace engine {

namespace {

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS preferences ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " value BLOB NOT NULL"
    ") WITHOUT ROWID";

// Binds as a blob, never text: the bytes are stored as given, with no encoding applied.
int BindBytes(sqlite3_stmt* statement, int index, std::string_view bytes) {
    // A null pointer would bind SQL NULL; an empty value must stay an empty value.
    static const char kEmpty = 0;
    return sqlite3_bind_blob64(statement, index, bytes.empty() ? &kEmpty : bytes.data(),
                               sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT);
}

int BindKey(sqlite3_stmt* statement, std::string_view key) {
    static const char kEmpty = 0;
    return sqlite3_bind_text64(statement, 1, key.empty() ? &kEmpty : key.data(),
                               sqlite3_uint64(key.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// The statement is reset and unbound on every exit path, so no read lock outlives a call.
struct ResetOnExit {
    sqlite3_stmt* statement;
    ~ResetOnExit() {
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
    }
};

}  // namespace

std::unique_ptr<PreferenceStore> PreferenceStore::Open(const std::string& path,
                                                       std::string* error) {
    auto fail = [&](const std::string& reason) {
        if (error) *error = "cannot open preference store '" + path + "': " + reason;
        return nullptr;
    };
    std::string reason;
    sqlite3* db = OpenSqlite(path, &reason);
    if (!db) return fail(reason);
    std::unique_ptr<PreferenceStore> store(new PreferenceStore(path, db));
    // SQLite opens a read-only file read-only without complaint; every later write would fail.
    if (sqlite3_db_readonly(db, "main") == 1) return fail("the file is read-only");
    if (!store->Prepare(&reason)) return fail(reason);
    return store;
}

PreferenceStore::PreferenceStore(std::string path, sqlite3* db) : path_(std::move(path)), db_(db) {}

PreferenceStore::~PreferenceStore() {
    sqlite3_finalize(get_);
    sqlite3_finalize(set_);
    sqlite3_finalize(delete_);
    sqlite3_finalize(deleteAll_);
    sqlite3_close(db_);
}

bool PreferenceStore::Prepare(std::string* error) {
    const WalResult wal = EnableWal(db_, error);
    if (wal == WalResult::Failed) return false;
    if (wal == WalResult::Refused)
        Log::Info("preference store '" + path_ + "': WAL unavailable, using a rollback journal");

    char* message = nullptr;
    for (const char* sql : {"PRAGMA synchronous=FULL", kSchema}) {
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
            *error = message ? message : sqlite3_errmsg(db_);
            sqlite3_free(message);
            return false;
        }
    }
    const struct {
        sqlite3_stmt** target;
        const char* sql;
    } statements[] = {
        {&get_, "SELECT value FROM preferences WHERE key = ?1"},
        {&set_, "INSERT OR REPLACE INTO preferences (key, value) VALUES (?1, ?2)"},
        {&delete_, "DELETE FROM preferences WHERE key = ?1"},
        {&deleteAll_, "DELETE FROM preferences"},
    };
    for (const auto& s : statements) {
        if (sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.target, nullptr) !=
            SQLITE_OK) {
            *error = sqlite3_errmsg(db_);
            return false;
        }
    }
    return true;
}

std::string PreferenceStore::GetString(std::string_view key) const {
    ResetOnExit reset{get_};
    if (BindKey(get_, key) != SQLITE_OK) {
        LogFailure("read", key);
        return {};
    }
    const int rc = sqlite3_step(get_);
    if (rc == SQLITE_ROW) {
        const void* bytes = sqlite3_column_blob(get_, 0);
        const int size = sqlite3_column_bytes(get_, 0);
        return bytes ? std::string(static_cast<const char*>(bytes), std::size_t(size))
                     : std::string();
    }
    if (rc != SQLITE_DONE) {
        LogFailure("read", key);
    }
    return {};
}

bool PreferenceStore::HasKey(std::string_view key) const {
    ResetOnExit reset{get_};
    if (BindKey(get_, key) != SQLITE_OK) return false;
    const int rc = sqlite3_step(get_);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        LogFailure("read", key);
    }
    return rc == SQLITE_ROW;
}

bool PreferenceStore::SetString(std::string_view key, std::string_view value) {
    ResetOnExit reset{set_};
    if (BindKey(set_, key) != SQLITE_OK || BindBytes(set_, 2, value) != SQLITE_OK) {
        LogFailure("write", key);
        return false;
    }
    return Step(set_, "write", key);
}

bool PreferenceStore::DeleteKey(std::string_view key) {
    ResetOnExit reset{delete_};
    if (BindKey(delete_, key) != SQLITE_OK) {
        LogFailure("delete", key);
        return false;
    }
    return Step(delete_, "delete", key);
}

bool PreferenceStore::DeleteAll() {
    ResetOnExit reset{deleteAll_};
    if (sqlite3_step(deleteAll_) == SQLITE_DONE) return true;
    Log::Warning("preference store '" + path_ +
                 "': cannot delete all keys: " + sqlite3_errmsg(db_));
    return false;
}

bool PreferenceStore::Step(sqlite3_stmt* statement, std::string_view what, std::string_view key) {
    // Autocommit: the step is a whole transaction, committed and synced before it returns.
    if (sqlite3_step(statement) == SQLITE_DONE) return true;
    LogFailure(what, key);
    return false;
}

void PreferenceStore::LogFailure(std::string_view what, std::string_view key) const {
    Log::Warning("preference store '" + path_ + "': cannot " + std::string(what) + " key '" +
                 std::string(key) + "': " + sqlite3_errmsg(db_));
}

}  // namespace engine
