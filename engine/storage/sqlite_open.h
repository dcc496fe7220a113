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

// The making of a new store: while the file holds no page yet, the switch to the
// write-ahead log and the tables are written without a sync at each step, and Finish makes
// them durable with one sync of the file and one of its folder. A file that holds pages is
// left alone (active() is false): every write syncs as it always does. Either way the sync
// level the store had comes back at Finish (or at the end of the scope), before any save.
class NewStoreSetup {
  public:
    NewStoreSetup(sqlite3* db, std::string path);
    ~NewStoreSetup() { Finish(); }
    NewStoreSetup(const NewStoreSetup&) = delete;
    NewStoreSetup& operator=(const NewStoreSetup&) = delete;

    bool active() const { return active_; }
    // False when the file or its folder could not be synced (logged).
    bool Finish();

  private:
    sqlite3* db_;
    std::string path_;
    int level_ = 2;  // PRAGMA synchronous before
    bool active_ = false;
};

}  // namespace engine
