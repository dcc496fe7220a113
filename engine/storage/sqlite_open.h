// Opening an SQLite file the way every store of the game does: read-write and created when
// missing (or read-only when asked), waiting a while for another copy's write, with a
// write-ahead log when it can.
#pragma once

#include <string>

struct sqlite3;

namespace engine {

// How long a write waits for another copy of the game holding the file.
inline constexpr int kSqliteBusyTimeoutMs = 2000;

enum class SqliteAccess {
    ReadWrite,  // created when missing
    ReadOnly,
    // Read-only and trusted not to change, so no shared-memory file is needed: for a folder
    // that cannot hold one.
    Immutable,
};

// The open handle, or null with the reason in *error and SQLite's result in *code; a failed
// open leaves nothing open.
sqlite3* OpenSqlite(const std::string& path, std::string* error,
                    SqliteAccess access = SqliteAccess::ReadWrite, int* code = nullptr);

enum class WalResult { Granted, Refused, Failed };
// Asks for the write-ahead log. Refused: the file system keeps the rollback journal, which
// is atomic too. Failed: the file could not be read (not a database); the reason in *error
// and SQLite's extended result in *code.
WalResult EnableWal(sqlite3* db, std::string* error, int* code = nullptr);

}  // namespace engine
