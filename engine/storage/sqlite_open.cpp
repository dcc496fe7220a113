// Opening SQLite files with the stores' common settings.
#include "engine/storage/sqlite_open.h"

#include <sqlite3.h>

#include <string_view>

namespace engine {

sqlite3* OpenSqlite(const std::string& path, std::string* error) {
    sqlite3* db = nullptr;
    const int rc =
        sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        if (error) *error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);  // a failed open still allocates a handle
        return nullptr;
    }
    sqlite3_busy_timeout(db, kSqliteBusyTimeoutMs);
    return db;
}

WalResult EnableWal(sqlite3* db, std::string* error) {
    // The first statement reads the file header: this is where "not a database" shows.
    sqlite3_stmt* mode = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA journal_mode=WAL", -1, &mode, nullptr) != SQLITE_OK ||
        sqlite3_step(mode) != SQLITE_ROW) {
        if (error) *error = sqlite3_errmsg(db);
        sqlite3_finalize(mode);
        return WalResult::Failed;
    }
    const unsigned char* granted = sqlite3_column_text(mode, 0);
    const bool wal = granted && std::string_view(reinterpret_cast<const char*>(granted)) == "wal";
    // Step to the end so the statement leaves no read open.
    while (sqlite3_step(mode) == SQLITE_ROW) {
    }
    sqlite3_finalize(mode);
    return wal ? WalResult::Granted : WalResult::Refused;
}

}  // namespace engine
