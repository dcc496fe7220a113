// The preference store: string keys to string values in a SQLite database file.
#pragma once

#include <memory>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// Every write is its own committed transaction (WAL journal, synchronous=FULL), so a crash,
// a kill or a power cut leaves the old or the new value, never a torn one. Several stores,
// in this process or another copy of the game, may share one file: each waits briefly for
// the other's lock. Values are stored as raw bytes, so any text round-trips exactly.
// One store is used from one thread at a time.
class PreferenceStore {
  public:
    // Creates the file and its table if needed. Returns null, with the reason in `error`,
    // when the file cannot be opened, is read-only, or is not a database.
    static std::unique_ptr<PreferenceStore> Open(const std::string& path,
                                                 std::string* error = nullptr);
    ~PreferenceStore();
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    // An absent key, or a failed read (logged), reads as "".
    std::string GetString(std::string_view key) const;
    bool HasKey(std::string_view key) const;
    // Each returns false and logs the key and the reason on failure.
    bool SetString(std::string_view key, std::string_view value);
    bool DeleteKey(std::string_view key);
    bool DeleteAll();

    const std::string& path() const { return path_; }

  private:
    PreferenceStore(std::string path, sqlite3* db);
    bool Prepare(std::string* error);
    // Runs a bound write statement for `key`; logs and returns false if it fails.
    bool Step(sqlite3_stmt* statement, std::string_view what, std::string_view key);
    void LogFailure(std::string_view what, std::string_view key) const;

    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* get_ = nullptr;
    sqlite3_stmt* set_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    sqlite3_stmt* deleteAll_ = nullptr;
};

}  // namespace engine
