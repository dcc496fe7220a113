// The preference store: string keys to string values in a SQLite database file.
#pragma once

#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// What an open or a read found. A failed read is never the same as an absent key.
enum class StoreStatus {
    Ok,
    Absent,   // reads only: the key is not there
    Passing,  // busy, locked or interrupted: trying again later may work
    Damaged,  // SQLite reports the file corrupt or not a database, or the table has the wrong shape
    Failed,   // anything else: an I/O error, no permission, no memory
};

class PreferenceStore;

struct StoreRead {
    StoreStatus status = StoreStatus::Ok;
    std::string value;   // Ok only
    std::string reason;  // a failure in plain words ("the disk is full")
};

struct StoreOpening {
    std::unique_ptr<PreferenceStore> store;  // null unless Ok
    StoreStatus status = StoreStatus::Ok;
    std::string error;  // names the file and the reason
};

// Every write is its own committed transaction (WAL journal, synchronous=FULL), so a crash,
// a kill or a power cut leaves the old or the new value, never a torn one. Several stores,
// in this process or another copy of the game, may share one file: each waits briefly for
// the other's lock. Values are stored as raw bytes, so any text round-trips exactly.
// One store is used from one thread at a time.
class PreferenceStore {
  public:
    // Creates the file and its table if needed (not when read-only). A damaged file (see
    // StoreStatus) is reported as such and left as it is. `atRest` (read-only only): no copy
    // of the game can write the file meanwhile, so when it has no write-ahead log it is read
    // as immutable, and nothing at all is created beside it.
    static StoreOpening OpenChecked(const std::string& path, bool readOnly = false,
                                    bool atRest = false);
    // OpenChecked for writing; null, with the reason in `error`, on any failure.
    static std::unique_ptr<PreferenceStore> Open(const std::string& path,
                                                 std::string* error = nullptr);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // The value, Absent, or why it could not be read. A passing error is retried for about
    // READ_RETRY_MS before it is reported.
    StoreRead Read(std::string_view key) const;
    static constexpr int READ_RETRY_MS = 1000;
    // An absent key, or a failed read (logged), reads as "".
    std::string GetString(std::string_view key) const;
    bool HasKey(std::string_view key) const;
    // Each returns false and logs the key and the reason on failure.
    bool SetString(std::string_view key, std::string_view value);
    bool DeleteKey(std::string_view key);
    bool DeleteAll();

    // Writes that failed since the store was opened, and the last one's reason in plain words.
    int failedWrites() const { return failedWrites_; }
    const std::string& lastWriteError() const { return lastWriteError_; }
    const std::string& path() const { return path_; }

    // An SQLite result code in plain words, as a player is told it.
    static std::string Describe(int sqliteCode);

    // Tests make reads and writes fail as a busy, full or broken disk would: the hook returns
    // the SQLite result code to report instead of doing the operation, or 0 to do it.
    enum class Operation { Read, Write };
    using FaultHook = int (*)(Operation operation);
    static void SetFaultHook(FaultHook hook);
    // While not 0, every write fails with this SQLite result code, as a full or broken disk
    // would: for a backend whose durable copy lives elsewhere (a page's IndexedDB) and
    // refused the last flush. 0 accepts writes again.
    static void SetWritesRefused(int sqliteCode);
    static int writesRefused();

  private:
    PreferenceStore(std::string path, sqlite3* db);
    bool Prepare(bool readOnly, int* code, std::string* error);
    bool CheckShape(int* code, std::string* error);
    // One attempt of a read: SQLite's result code, the value on SQLITE_ROW.
    int ReadOnce(std::string_view key, std::string* value) const;
    // Runs a bound write statement for `key`; logs and returns false if it fails.
    bool Step(sqlite3_stmt* statement, std::string_view what, std::string_view key);
    void LogFailure(std::string_view what, std::string_view key, int code) const;
    bool WriteFailed(int code);

    std::string path_;
    sqlite3* db_ = nullptr;
    bool readOnly_ = false;
    bool hasTable_ = false;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* set_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
    int failedWrites_ = 0;
    std::string lastWriteError_;
};

}  // namespace engine
