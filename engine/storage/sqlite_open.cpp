// Opening SQLite files with the stores' common settings.
#include "engine/storage/sqlite_open.h"

#include <sqlite3.h>

#include <string_view>

namespace engine {

namespace {

// A path as the path part of an SQLite file: URI.
std::string UriPath(const std::string& path) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : path) {
        if (c == '%' || c == '?' || c == '#' || c < 0x21 || c >= 0x7f) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += char(c);
        }
    }
    return out;
}

}  // namespace

sqlite3* OpenSqlite(const std::string& path, std::string* error, SqliteAccess access, int* code) {
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    std::string name = path;
    if (access != SqliteAccess::ReadWrite) flags = SQLITE_OPEN_READONLY;
    if (access == SqliteAccess::Immutable) {
        flags |= SQLITE_OPEN_URI;
        name = "file:" + UriPath(path) + "?immutable=1";
    }
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
    if (code) *code = rc;
    if (rc != SQLITE_OK) {
        if (error) *error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
        sqlite3_close(db);  // a failed open still allocates a handle
        return nullptr;
    }
    sqlite3_busy_timeout(db, kSqliteBusyTimeoutMs);
    return db;
}

WalResult EnableWal(sqlite3* db, std::string* error, int* code) {
    // The first statement reads the file header: this is where "not a database" shows.
    sqlite3_stmt* mode = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA journal_mode=WAL", -1, &mode, nullptr) != SQLITE_OK ||
        sqlite3_step(mode) != SQLITE_ROW) {
        if (code) *code = sqlite3_extended_errcode(db);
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
