// SQLite implementation of the preference store: one table, prepared statements reused.
#include "engine/storage/preference_store.h"

#include <sqlite3.h>
#include <sys/stat.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <utility>

#include "engine/core/log.h"
#include "engine/storage/sqlite_open.h"

namespace engine {

namespace {

// Keeps key-value pairs in a SQLite table and reports each outcome as a status or a plain-language
// reason. Opening checks the file's integrity and table shape before changing anything, then sets
// up journaling, creates the table and prepares the statements that later calls reuse. Reads wait
// out brief lock conflicts, pausing this long between tries, while writes are stepped once and
// recorded on failure. A test hook and a refusal code, shared by all stores in the process, can
// make an operation fail before it reaches SQLite.
constexpr int kReadRetryPauseMs = 50;

// CheckShape accepts exactly these two columns, so a change here must be matched there, or
// existing and new files are reported as damaged.
constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS preferences ("
    " key TEXT PRIMARY KEY NOT NULL,"
    " value BLOB NOT NULL"
    ") WITHOUT ROWID";

PreferenceStore::FaultHook faultHook = nullptr;
std::atomic<int> refusedWrites{0};

// Returns the SQLite code to fail with, or 0 to go ahead. For writes, a refusal code set by
// SetWritesRefused wins and the hook is not asked.
int Fault(PreferenceStore::Operation operation) {
    if (operation == PreferenceStore::Operation::Write)
        if (const int refused = refusedWrites.load()) return refused;
    return faultHook ? faultHook(operation) : 0;
}

StoreStatus Classify(int code) {
    // Extended codes keep the primary code in the low byte: SQLITE_BUSY_SNAPSHOT is 517, and 517 &
    // 0xff is 5, SQLITE_BUSY, so it counts as passing.
    switch (code & 0xff) {
        case SQLITE_OK:
        case SQLITE_ROW:
        case SQLITE_DONE:
            return StoreStatus::Ok;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return StoreStatus::Damaged;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_INTERRUPT:
            return StoreStatus::Passing;
        default:
            return StoreStatus::Failed;
    }
}

// Binds as a blob, never text: the bytes are stored as given, with no encoding applied.
int BindBytes(sqlite3_stmt* statement, int index, std::string_view bytes) {
    // A null pointer would bind SQL NULL; an empty value must stay an empty value.
    static const char kEmpty = 0;
    // SQLITE_TRANSIENT makes SQLite take its own copy, so the caller's bytes need not outlive the
    // bind.
    return sqlite3_bind_blob64(statement, index, bytes.empty() ? &kEmpty : bytes.data(),
                               sqlite3_uint64(bytes.size()), SQLITE_TRANSIENT);
}

// Keys are bound as text, unlike values: SQLite never treats a blob as equal to a text, so lookups
// and writes must agree on the type. An empty key gets a non-null pointer for the same reason as
// an empty value.
int BindKey(sqlite3_stmt* statement, std::string_view key) {
    static const char kEmpty = 0;
    return sqlite3_bind_text64(statement, 1, key.empty() ? &kEmpty : key.data(),
                               sqlite3_uint64(key.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
}

// The statement is reset and unbound on every exit path, so no read lock outlives a call.
struct ResetOnExit {
    sqlite3_stmt* statement;
    ~ResetOnExit() {
        if (!statement) return;
        sqlite3_reset(statement);
        // A reset keeps the bindings, so the copied key and value are released separately.
        sqlite3_clear_bindings(statement);
    }
};

}  // namespace

void PreferenceStore::SetFaultHook(FaultHook hook) {
    faultHook = hook;
}

// Until it is set back to 0, a nonzero code makes sets and deletes in every store fail with it;
// reads go on. With SQLITE_FULL, SetString returns false and the recorded error is "the disk is
// full".
void PreferenceStore::SetWritesRefused(int sqliteCode) {
    refusedWrites.store(sqliteCode);
}

int PreferenceStore::writesRefused() {
    return refusedWrites.load();
}

std::string PreferenceStore::Describe(int code) {
    switch (code & 0xff) {
        case SQLITE_FULL:
            return "the disk is full";
        case SQLITE_READONLY:
            return "the save file or its folder is read-only";
        case SQLITE_IOERR:
            return "the disk could not be read or written";
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            return "the save file is in use by another program";
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return "the save file is damaged";
        case SQLITE_PERM:
        case SQLITE_AUTH:
            return "permission denied";
        case SQLITE_CANTOPEN:
            return "the save file cannot be opened";
        case SQLITE_NOMEM:
            return "out of memory";
        case SQLITE_INTERRUPT:
            return "the operation was interrupted";
        default:
            // The full code is passed here, not the masked one, so SQLite can give its own wording
            // for codes without a case above.
            return sqlite3_errstr(code);
    }
}

StoreOpening PreferenceStore::OpenChecked(const std::string& path, bool readOnly, bool atRest) {
    StoreOpening out;
    int code = SQLITE_OK;
    std::string reason;
    if (readOnly) {
        struct stat st {};
        if (::stat(path.c_str(), &st) != 0) {
            out.status = StoreStatus::Failed;
            out.error = "cannot open preference store '" + path + "': no such file";
            return out;
        }
    }
    // Read-only, a WAL database needs its shared-memory file; in a folder that cannot hold
    // one (read-only, immutable, full) the file is read as immutable instead.
    // At rest and without a log, the main file holds every committed write.
    struct stat wal {};
    // A non-empty log may hold commits that the main file lacks, and an immutable open ignores the
    // log, so such a file is first tried as plain read-only.
    const bool logged = ::stat((path + "-wal").c_str(), &wal) == 0 && wal.st_size > 0;
    const int first = readOnly && atRest && !logged ? 1 : 0;
    // Read-write makes attempt 0 alone. Read-only tries 0 and then 1, the immutable open; at rest
    // without a log it starts at 1, so immutable is the single try.
    for (int attempt = first; attempt < (readOnly ? 2 : 1); ++attempt) {
        const bool immutable = attempt == 1;
        const SqliteAccess access = !readOnly   ? SqliteAccess::ReadWrite
                                    : immutable ? SqliteAccess::Immutable
                                                : SqliteAccess::ReadOnly;
        sqlite3* db = OpenSqlite(path, &reason, access, &code);
        if (!db) continue;
        // The store owns the connection from here on, so leaving the loop or starting the next
        // attempt closes it.
        std::unique_ptr<PreferenceStore> store(new PreferenceStore(path, db));
        store->readOnly_ = readOnly;
        // SQLite opens a read-only file read-only without complaint; every write would fail.
        if (!readOnly && sqlite3_db_readonly(db, "main") == 1) {
            code = SQLITE_READONLY;
            reason = "the file is read-only";
            break;
        }
        if (store->Prepare(readOnly, &code, &reason)) {
            out.store = std::move(store);
            return out;
        }
        if (Classify(code) == StoreStatus::Damaged) break;  // immutable would not mend it
    }
    out.status = Classify(code);
    // No store was produced, so the status must not say Ok even if the last code recorded was
    // SQLITE_OK.
    if (out.status == StoreStatus::Ok) out.status = StoreStatus::Failed;
    out.error = "cannot open preference store '" + path + "': " + reason;
    return out;
}

// Drops the status and passes on the error text alone; callers that must tell a damaged file from
// a failed open need OpenChecked.
std::unique_ptr<PreferenceStore> PreferenceStore::Open(const std::string& path,
                                                       std::string* error) {
    StoreOpening opening = OpenChecked(path);
    if (!opening.store && error) *error = opening.error;
    return std::move(opening.store);
}

PreferenceStore::PreferenceStore(std::string path, sqlite3* db) : path_(std::move(path)), db_(db) {}

PreferenceStore::~PreferenceStore() {
    // Statements go before the connection, because sqlite3_close refuses to close while any are
    // unfinalized. Finalizing a null one, as a read-only store has, does nothing.
    sqlite3_finalize(get_);
    sqlite3_finalize(set_);
    sqlite3_finalize(delete_);
    sqlite3_finalize(deleteAll_);
    sqlite3_close(db_);
}

// The order matters: check the shape, set the journal mode and sync level, create the table, then
// prepare. SQLite resolves table names while preparing, so the statements cannot be made before
// the table exists.
bool PreferenceStore::Prepare(bool readOnly, int* code, std::string* error) {
    auto fail = [&](int rc, std::string why) {
        *code = rc;
        *error = std::move(why);
        return false;
    };
    // Checked before anything is written: a damaged file must be moved aside as it was found.
    // The first read of the file header is where "not a database" shows.
    if (!CheckShape(code, error)) return false;
    if (!readOnly) {
        int rc = SQLITE_OK;
        std::string why;
        const WalResult wal = EnableWal(db_, &why, &rc);
        if (wal == WalResult::Failed) return fail(rc, why);
        if (wal == WalResult::Refused)
            Log::Info("preference store '" + path_ +
                      "': WAL unavailable, using a rollback journal");
        char* message = nullptr;
        // The sync level comes first so that creating the table is already covered by it. In WAL
        // mode, FULL syncs the log at each commit, which is what lets a finished write survive a
        // power cut.
        for (const char* sql : {"PRAGMA synchronous=FULL", kSchema}) {
            if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
                const int rc = sqlite3_extended_errcode(db_);
                std::string why = message ? message : sqlite3_errmsg(db_);
                // SQLite allocated the message, so it is copied into the reason before being
                // freed.
                sqlite3_free(message);
                return fail(rc, why);
            }
        }
    } else if (!hasTable_) {
        return true;  // nothing stored: every key reads as absent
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
        // The write statements stay unprepared in a read-only store; the write methods test
        // readOnly_ before they touch them.
        if (readOnly && s.target != &get_) continue;
        if (sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.target, nullptr) !=
            SQLITE_OK) {
            return fail(sqlite3_extended_errcode(db_), sqlite3_errmsg(db_));
        }
    }
    return true;
}

// Sets hasTable_ for Prepare and writes nothing. A missing table passes, since a new file has
// none; a failed integrity check or a table of another shape is reported as SQLITE_CORRUPT, which
// classifies as damaged.
bool PreferenceStore::CheckShape(int* code, std::string* error) {
    // Every page is read once: a damaged page shows now, not at the first save.
    sqlite3_stmt* check = nullptr;
    int rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check(1)", -1, &check, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(check);
    // A healthy file yields one row saying "ok". No row at all means the check itself could not
    // run, for example because the file is locked or not a database.
    if (rc != SQLITE_ROW) {
        *code = sqlite3_extended_errcode(db_);
        *error = sqlite3_errmsg(db_);
        sqlite3_finalize(check);
        return false;
    }
    const unsigned char* verdict = sqlite3_column_text(check, 0);
    const std::string result = verdict ? reinterpret_cast<const char*>(verdict) : "";
    sqlite3_finalize(check);
    if (result != "ok") {
        *code = SQLITE_CORRUPT;
        *error = "database disk image is malformed (" + result + ")";
        return false;
    }

    // The table the game made: exactly a key column that is the primary key and a value.
    sqlite3_stmt* columns = nullptr;
    // For a missing table this query gives no rows rather than an error. The pk column is the
    // 1-based place in the primary key, or 0 for a column outside it.
    rc = sqlite3_prepare_v2(db_, "SELECT name, pk FROM pragma_table_info('preferences')", -1,
                            &columns, nullptr);
    if (rc != SQLITE_OK) {
        *code = sqlite3_extended_errcode(db_);
        *error = sqlite3_errmsg(db_);
        return false;
    }
    int count = 0;
    bool keyFound = false, valueFound = false;
    while ((rc = sqlite3_step(columns)) == SQLITE_ROW) {
        ++count;
        const unsigned char* name = sqlite3_column_text(columns, 0);
        const std::string_view n = name ? reinterpret_cast<const char*>(name) : "";
        const int pk = sqlite3_column_int(columns, 1);
        if (n == "key" && pk == 1) keyFound = true;
        if (n == "value" && pk == 0) valueFound = true;
    }
    sqlite3_finalize(columns);
    if (rc != SQLITE_DONE) {
        *code = sqlite3_extended_errcode(db_);
        *error = sqlite3_errmsg(db_);
        return false;
    }
    hasTable_ = count > 0;
    // A table with key, value and a third column counts 3 and is refused, even though both
    // expected columns were found.
    if (hasTable_ && (count != 2 || !keyFound || !valueFound)) {
        *code = SQLITE_CORRUPT;
        *error = "the preferences table has the wrong shape";
        return false;
    }
    return true;
}

// Makes one try and returns SQLITE_ROW with the value filled in, SQLITE_DONE when the key is
// absent, or an error code. Read turns these into a status and decides on retries.
int PreferenceStore::ReadOnce(std::string_view key, std::string* value) const {
    if (!get_) return SQLITE_DONE;  // read-only, and the table was never made
    if (const int fault = Fault(Operation::Read)) return fault;
    ResetOnExit reset{get_};
    if (BindKey(get_, key) != SQLITE_OK) return sqlite3_extended_errcode(db_);
    const int rc = sqlite3_step(get_);
    if (rc == SQLITE_ROW) {
        const void* bytes = sqlite3_column_blob(get_, 0);
        const int size = sqlite3_column_bytes(get_, 0);
        // SQLite returns a null pointer for a zero-length blob; the value then stays empty, as
        // Read passed it in. The bytes are copied here because the reset on return ends their
        // lifetime.
        if (bytes) value->assign(static_cast<const char*>(bytes), std::size_t(size));
        return rc;
    }
    return rc == SQLITE_DONE ? rc : sqlite3_extended_errcode(db_);
}

// Blocks the calling thread while another connection holds the file, up to about READ_RETRY_MS. An
// absent key is a normal answer and is not logged; a failure is logged once, after the last try.
StoreRead PreferenceStore::Read(std::string_view key) const {
    StoreRead read;
    const auto deadline =
        std::chrono::steady_clock::now() + std::chrono::milliseconds(READ_RETRY_MS);
    for (;;) {
        read = {};
        const int rc = ReadOnce(key, &read.value);
        if (rc == SQLITE_ROW) return read;
        if (rc == SQLITE_DONE) {
            read.status = StoreStatus::Absent;
            return read;
        }
        read.status = Classify(rc);
        if (read.status == StoreStatus::Ok) read.status = StoreStatus::Failed;
        // The deadline is tested before the pause, so the last pause may run up to 50 ms past it
        // and one more try follows.
        if (read.status == StoreStatus::Passing && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(kReadRetryPauseMs));
            continue;
        }
        read.value.clear();
        read.reason = Describe(rc);
        LogFailure("read", key, rc);
        return read;
    }
}

// An absent key, a failed read and a stored empty value all come back as an empty string; use Read
// to tell them apart.
std::string PreferenceStore::GetString(std::string_view key) const {
    StoreRead read = Read(key);
    return read.status == StoreStatus::Ok ? std::move(read.value) : std::string();
}

// A failed read also gives false, so false does not prove that the key is absent.
bool PreferenceStore::HasKey(std::string_view key) const {
    return Read(key).status == StoreStatus::Ok;
}

bool PreferenceStore::SetString(std::string_view key, std::string_view value) {
    // Read-only is tested first because set_ was never prepared in such a store. Each failing path
    // records the failure once and logs it.
    if (const int fault = readOnly_ ? SQLITE_READONLY : Fault(Operation::Write)) {
        WriteFailed(fault);
        LogFailure("write", key, fault);
        return false;
    }
    ResetOnExit reset{set_};
    if (BindKey(set_, key) != SQLITE_OK || BindBytes(set_, 2, value) != SQLITE_OK) {
        const int rc = sqlite3_extended_errcode(db_);
        WriteFailed(rc);
        LogFailure("write", key, rc);
        return false;
    }
    return Step(set_, "write", key);
}

// Deleting a key that is not stored succeeds, since a DELETE that matches no row still finishes
// with SQLITE_DONE.
bool PreferenceStore::DeleteKey(std::string_view key) {
    if (const int fault = readOnly_ ? SQLITE_READONLY : Fault(Operation::Write)) {
        WriteFailed(fault);
        LogFailure("delete", key, fault);
        return false;
    }
    ResetOnExit reset{delete_};
    if (BindKey(delete_, key) != SQLITE_OK) {
        const int rc = sqlite3_extended_errcode(db_);
        WriteFailed(rc);
        LogFailure("delete", key, rc);
        return false;
    }
    return Step(delete_, "delete", key);
}

bool PreferenceStore::DeleteAll() {
    int rc = readOnly_ ? SQLITE_READONLY : Fault(Operation::Write);
    if (rc == SQLITE_OK) {
        // The inner scope resets the statement after its error code has been fetched and before
        // the failure is recorded.
        ResetOnExit reset{deleteAll_};
        rc = sqlite3_step(deleteAll_);
        if (rc == SQLITE_DONE) return true;
        rc = sqlite3_extended_errcode(db_);
    }
    WriteFailed(rc);
    Log::Warning("preference store '" + path_ + "': cannot delete all keys: " + sqlite3_errstr(rc));
    return false;
}

// Runs a statement that is already bound; the caller's ResetOnExit resets it after this returns.
bool PreferenceStore::Step(sqlite3_stmt* statement, std::string_view what, std::string_view key) {
    // Autocommit: the step is a whole transaction, committed and synced before it returns.
    if (sqlite3_step(statement) == SQLITE_DONE) return true;
    const int rc = sqlite3_extended_errcode(db_);
    WriteFailed(rc);
    LogFailure(what, key, rc);
    return false;
}

// Keeps a running count and the latest reason in words a player can read. A later successful write
// changes neither.
bool PreferenceStore::WriteFailed(int code) {
    ++failedWrites_;
    lastWriteError_ = Describe(code);
    return false;
}

// Logs SQLite's own wording for diagnosis, where Describe serves the player. The key is named but
// the value is left out.
void PreferenceStore::LogFailure(std::string_view what, std::string_view key, int code) const {
    Log::Warning("preference store '" + path_ + "': cannot " + std::string(what) + " key '" +
                 std::string(key) + "': " + sqlite3_errstr(code));
}

}  // namespace engine
