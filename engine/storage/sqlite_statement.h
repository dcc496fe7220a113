// SqliteStatement: one prepared statement with bound parameters, finalised when it goes.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

class SqliteStatement {
  public:
    // Parameters are numbered from 1, columns from 0, as in SQLite.
    SqliteStatement(sqlite3* db, std::string_view sql);
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    SqliteStatement& Bind(int index, std::string_view text);
    SqliteStatement& Bind(int index, double value);
    SqliteStatement& Bind(int index, int64_t value);
    SqliteStatement& BindBlob(int index, std::span<const uint8_t> bytes);

    // True while a row is ready; false when done or failed (see Failed()).
    bool Step();
    // Runs a statement that returns no rows; true when it completed.
    bool Run();

    std::string Text(int column) const;
    double Double(int column) const;
    int64_t Int(int column) const;
    std::vector<uint8_t> Blob(int column) const;

    // The first failing SQLite result code, or 0.
    int Error() const { return error_; }
    bool Failed() const { return error_ != 0; }

  private:
    void Check(int rc);

    sqlite3* db_ = nullptr;
    sqlite3_stmt* stmt_ = nullptr;
    int error_ = 0;
};
