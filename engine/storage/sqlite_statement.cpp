// Prepared statements: the only way the games service talks to its database.
#include "engine/storage/sqlite_statement.h"

#include <sqlite3.h>

#include "engine/core/log.h"

// Wraps one SQLite statement from preparation to finalising, with an error that sticks. The
// constructor compiles the SQL, the Bind calls chain to fill parameters, and Step or Run executes
// it. The first failure is kept in error_ and makes later steps do nothing, so a caller can bind
// and run without checks and ask once at the end. The column readers are for use after Step has
// returned true, and the connection must outlive this object.
SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) : db_(db) {
    if (!db) {
        error_ = SQLITE_MISUSE;
        return;
    }
    const int rc = sqlite3_prepare_v2(db, sql.data(), int(sql.size()), &stmt_, nullptr);
    if (rc != SQLITE_OK) {
        engine::Log::Error("SQLite cannot prepare \"" + std::string(sql) +
                           "\": " + sqlite3_errmsg(db));
        error_ = rc;
    }
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(stmt_);
}

void SqliteStatement::Check(int rc) {
    // Keeps the first failure, since later ones may only follow from it.
    if (rc != SQLITE_OK && error_ == 0) error_ = rc;
}

SqliteStatement& SqliteStatement::Bind(int index, std::string_view text) {
    // SQLITE_TRANSIENT: SQLite copies the text, so a temporary view is safe to pass.
    if (stmt_)
        Check(sqlite3_bind_text(stmt_, index, text.data(), int(text.size()), SQLITE_TRANSIENT));
    return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, double value) {
    if (stmt_) Check(sqlite3_bind_double(stmt_, index, value));
    return *this;
}

SqliteStatement& SqliteStatement::Bind(int index, int64_t value) {
    if (stmt_) Check(sqlite3_bind_int64(stmt_, index, sqlite3_int64(value)));
    return *this;
}

SqliteStatement& SqliteStatement::BindBlob(int index, std::span<const uint8_t> bytes) {
    if (!stmt_) return *this;
    // A null pointer would bind NULL; an empty save is a zero-length blob.
    if (bytes.empty()) {
        Check(sqlite3_bind_zeroblob(stmt_, index, 0));
    } else {
        Check(sqlite3_bind_blob(stmt_, index, bytes.data(), int(bytes.size()), SQLITE_TRANSIENT));
    }
    return *this;
}

bool SqliteStatement::Step() {
    // A failed bind also ends here, so the statement never runs with a parameter missing.
    if (!stmt_ || error_ != 0) return false;
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) {
        error_ = rc;
        engine::Log::Error(std::string("SQLite step failed: ") + sqlite3_errmsg(db_));
    }
    // SQLITE_DONE ends here without an error. Stop at the first false: stepping a finished
    // statement again would make SQLite restart it.
    return false;
}

bool SqliteStatement::Run() {
    while (Step()) {
    }
    return !Failed();
}

std::string SqliteStatement::Text(int column) const {
    const unsigned char* text = sqlite3_column_text(stmt_, column);
    // Asked after sqlite3_column_text, which may convert the value and so change its byte count.
    // Using the size keeps embedded zero bytes; a NULL column gives an empty string.
    const int size = sqlite3_column_bytes(stmt_, column);
    return text ? std::string(reinterpret_cast<const char*>(text), size_t(size)) : std::string();
}

double SqliteStatement::Double(int column) const {
    return sqlite3_column_double(stmt_, column);
}

int64_t SqliteStatement::Int(int column) const {
    return sqlite3_column_int64(stmt_, column);
}

std::vector<uint8_t> SqliteStatement::Blob(int column) const {
    const auto* data = static_cast<const uint8_t*>(sqlite3_column_blob(stmt_, column));
    const int size = sqlite3_column_bytes(stmt_, column);
    // SQLite returns a null pointer for a zero-length blob as well as for NULL, so both come back
    // as an empty vector.
    return data && size > 0 ? std::vector<uint8_t>(data, data + size) : std::vector<uint8_t>();
}
