// Opening SQLite files with the stores' common settings.
#include "engine/storage/sqlite_open.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string_view>

#include "engine/core/log.h"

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

namespace {

int ReadInt(sqlite3* db, const char* sql, int fallback) {
    sqlite3_stmt* st = nullptr;
    int value = fallback;
    if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        value = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    return value;
}

bool SyncPath(const std::string& path, bool folder) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | (folder ? O_DIRECTORY : 0));
    if (fd < 0) return false;
    const bool ok = (folder ? ::fsync(fd) : ::fdatasync(fd)) == 0;
    ::close(fd);
    return ok;
}

}  // namespace

NewStoreSetup::NewStoreSetup(sqlite3* db, std::string path) : db_(db), path_(std::move(path)) {
    if (!db_ || ReadInt(db_, "PRAGMA page_count", -1) != 0) return;
    level_ = ReadInt(db_, "PRAGMA synchronous", 2);
    active_ = sqlite3_exec(db_, "PRAGMA synchronous=OFF", nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool NewStoreSetup::Finish() {
    if (!active_) return true;
    active_ = false;
    const std::string level = "PRAGMA synchronous=" + std::to_string(level_);
    sqlite3_exec(db_, level.c_str(), nullptr, nullptr, nullptr);
    // The file's first page (the log's mark) and its name in the folder; the log itself is
    // synced by the first save, as every commit syncs it.
    const std::string folder = std::filesystem::path(path_).parent_path().string();
    const bool ok = SyncPath(path_, false) && SyncPath(folder.empty() ? "." : folder, true);
    if (!ok) Log::Warning("new store '" + path_ + "': cannot sync it to disk");
    return ok;
}

}  // namespace engine
