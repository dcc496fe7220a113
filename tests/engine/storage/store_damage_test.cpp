// The store tells a failed read from an absent key, reports damaged files as damaged, moves
// them aside without losing a byte, and reports failed writes in plain words.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>

#include "engine/core/log.h"
#include "engine/storage/file_io.h"
#include "engine/storage/preference_store.h"
#include "engine/storage/store_recovery.h"
#include "tests/engine/storage/temp_dir.h"

namespace {

using engine::PreferenceStore;
using engine::StoreStatus;

// Faults for the hook: the next `failures` operations of `kind` report `code`.
struct Faults {
    // With `failures` at 0 the hook injects nothing, so the default state lets every operation
    // through.
    PreferenceStore::Operation kind = PreferenceStore::Operation::Read;
    int code = 0;
    int failures = 0;
    // Counts only the operations that were given a fault, not those let through, so it shows how
    // often the store tried.
    int calls = 0;
};
Faults gFaults;

// Returning 0 injects no fault. The check on `failures` comes before the count, so a spent fault
// no longer adds to `calls`.
int InjectedFault(PreferenceStore::Operation operation) {
    if (operation != gFaults.kind || gFaults.failures == 0) return 0;
    ++gFaults.calls;
    // With 3 the count runs 3, 2, 1, 0 and the fourth operation goes through; -1 is never lowered,
    // so it never reaches 0.
    if (gFaults.failures > 0) --gFaults.failures;  // negative: for ever
    return gFaults.code;
}

class StoreDamage : public ::testing::Test {
  protected:
    enginetest::TempDir dir;
    // Built from `dir`, so it must stay declared after it: members are initialised in the order of
    // declaration.
    std::string path = dir.File("preferences.db");
    void SetUp() override {
        engine::Log::SetQuiet(true);
        gFaults = {};
        PreferenceStore::SetFaultHook(InjectedFault);
    }
    void TearDown() override {
        // The hook is set on the class and not on one store, so it would outlast this test if it
        // were left in place.
        PreferenceStore::SetFaultHook(nullptr);
        engine::Log::SetQuiet(false);
    }
    // Replaces the whole state, which also puts `calls` back to 0; each case can then check its
    // own count.
    void Fail(PreferenceStore::Operation kind, int code, int failures) {
        gFaults = {kind, code, failures, 0};
    }
    // A store with enough rows to span many pages.
    void MakeStore() {
        // The store closes when this helper returns, so the damage functions work on a file that
        // nobody holds open.
        auto store = PreferenceStore::Open(path);
        ASSERT_NE(store, nullptr);
        ASSERT_TRUE(store->SetString("SaveString", "1%2%3"));
        // 200 values of 400 bytes make at least 80,000 bytes, well over the 24,576 that
        // DamagedPage asks for.
        for (int i = 0; i < 200; ++i)
            ASSERT_TRUE(store->SetString("filler" + std::to_string(i), std::string(400, 'f')));
    }
};

TEST_F(StoreDamage, AFailedReadIsNotAnAbsentKey) {
    MakeStore();
    auto store = PreferenceStore::Open(path);
    ASSERT_NE(store, nullptr);
    // No fault is armed yet, so this is the plain answer for a missing key, which the cases below
    // must not give.
    EXPECT_EQ(store->Read("Missing").status, StoreStatus::Absent);

    struct Case {
        const char* name;
        int code;
        int failures;  // -1: for ever
        StoreStatus status;
        const char* reason;
    } cases[] = {
        {"busy for a moment", SQLITE_BUSY, 3, StoreStatus::Ok, ""},
        {"busy for good", SQLITE_BUSY, -1, StoreStatus::Passing, "in use"},
        {"locked for good", SQLITE_LOCKED, -1, StoreStatus::Passing, "in use"},
        {"disk error", SQLITE_IOERR, -1, StoreStatus::Failed, "could not be read"},
        {"corrupt", SQLITE_CORRUPT, -1, StoreStatus::Damaged, "damaged"},
    };
    // In the first case three tries are refused and the fourth reads the value, leaving `calls` at
    // 3; the lasting ones must give up by themselves.
    for (const Case& c : cases) {
        Fail(PreferenceStore::Operation::Read, c.code, c.failures);
        const engine::StoreRead read = store->Read("SaveString");
        EXPECT_EQ(int(read.status), int(c.status)) << c.name << " " << read.reason;
        EXPECT_EQ(read.value, c.status == StoreStatus::Ok ? "1%2%3" : "") << c.name;
        // An empty expected reason is found at position 0 of any text, so the Ok case puts no
        // demand on the reason.
        EXPECT_NE(read.reason.find(c.reason), std::string::npos) << c.name << ": " << read.reason;
        // A passing error is tried again; others are reported at once.
        if (c.code == SQLITE_BUSY || c.code == SQLITE_LOCKED)
            EXPECT_GT(gFaults.calls, 2) << c.name;
        else
            EXPECT_EQ(gFaults.calls, 1) << c.name;
    }
}

TEST_F(StoreDamage, AFailedWriteIsCountedWithItsReason) {
    auto store = PreferenceStore::Open(path);
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->SetString("SaveString", "old"));
    // Setting and deleting both pass through the Write kind, so one armed fault fails the two
    // calls below and the count comes to 2.
    Fail(PreferenceStore::Operation::Write, SQLITE_FULL, -1);
    EXPECT_FALSE(store->SetString("SaveString", "new"));
    EXPECT_FALSE(store->DeleteKey("SaveString"));
    EXPECT_EQ(store->failedWrites(), 2);
    EXPECT_EQ(store->lastWriteError(), "the disk is full");
    // The log keeps SQLite's own wording, while lastWriteError() gives the plain one.
    EXPECT_TRUE(engine::Log::Contains("database or disk is full"));
    Fail(PreferenceStore::Operation::Write, 0, 0);
    EXPECT_EQ(store->GetString("SaveString"), "old");
}

// A backend whose durable copy refused the last flush (a page's IndexedDB): every write fails
// with its reason until the refusal is lifted, and what was stored stays readable.
TEST_F(StoreDamage, RefusedWritesFailUntilLiftedAndKeepWhatWasStored) {
    auto store = PreferenceStore::Open(path);
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->SetString("SaveString", "old"));
    // This too is set on the class, and TearDown makes no call to lift it, so the call with 0
    // below has to be reached. The checks in between are EXPECTs, which do not end the test early.
    PreferenceStore::SetWritesRefused(SQLITE_FULL);
    EXPECT_FALSE(store->SetString("SaveString", "new"));
    EXPECT_FALSE(store->DeleteAll());
    EXPECT_EQ(store->failedWrites(), 2);
    EXPECT_EQ(store->lastWriteError(), "the disk is full");
    EXPECT_EQ(store->GetString("SaveString"), "old");
    PreferenceStore::SetWritesRefused(0);
    EXPECT_TRUE(store->SetString("SaveString", "new"));
    EXPECT_EQ(store->GetString("SaveString"), "new");
}

// Each damage as a tool, a crash or a bad disk leaves it.
struct Damage {
    const char* name;
    void (*apply)(const std::string& path);
};

// The header and the first pages survive; what is lost is every page past the middle.
void Truncate(const std::string& p) {
    std::filesystem::resize_file(p, std::filesystem::file_size(p) / 2);
}
// The first 16 bytes of an SQLite file hold its fixed signature; everything after them stays
// intact.
void ScribbleHeader(const std::string& p) {
    std::string bytes = *engine::ReadFile(p, nullptr);
    for (int i = 0; i < 16; ++i) bytes[i] = 'X';
    ASSERT_TRUE(engine::WriteFileAtomic(p, bytes, nullptr));
}
// Needs no earlier file at the path, so a test can call it without MakeStore.
void NotADatabase(const std::string& p) {
    ASSERT_TRUE(engine::WriteFileAtomic(p, std::string(5000, 't'), nullptr));
}
// The result is a sound SQLite file, so only the table's columns can give it away. The old file
// goes first so that the new one holds nothing but this table.
void WrongShape(const std::string& p) {
    std::filesystem::remove(p);
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
    sqlite3_exec(db, "CREATE TABLE preferences (name TEXT, data TEXT, extra INT)", nullptr, nullptr,
                 nullptr);
    sqlite3_close(db);
}
// Counting in pages of 4096 bytes, this overwrites bytes 16,392 to 20,479: the fifth page except
// its first 8 bytes. The file header is untouched, so the damage shows only to a check that looks
// beyond the first page.
void DamagedPage(const std::string& p) {
    std::string bytes = *engine::ReadFile(p, nullptr);
    ASSERT_GT(bytes.size(), 4096u * 6);
    for (size_t i = 4096 * 4 + 8; i < 4096 * 5; ++i) bytes[i] = char(0xA5);
    ASSERT_TRUE(engine::WriteFileAtomic(p, bytes, nullptr));
}

TEST_F(StoreDamage, DamagedStoresAreMovedAsideWholeAndANewOneMade) {
    const Damage damages[] = {
        {"truncated", Truncate},          {"scribbled header", ScribbleHeader},
        {"not a database", NotADatabase}, {"table of the wrong shape", WrongShape},
        {"damaged page", DamagedPage},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        // Clears the file set aside in the previous round as well, so each damage starts from an
        // empty folder.
        std::filesystem::remove_all(dir.path());
        std::filesystem::create_directories(dir.path());
        MakeStore();
        d.apply(path);
        // Taken before any opening, so the comparison further down also proves that the two
        // checked openings left the file as it was.
        const std::string damagedBytes = *engine::ReadFile(path, nullptr);
        EXPECT_EQ(PreferenceStore::OpenChecked(path).status, StoreStatus::Damaged);
        EXPECT_EQ(PreferenceStore::OpenChecked(path, true).status, StoreStatus::Damaged);

        engine::StoreRecovery r = engine::OpenStoreRecovering(path);
        ASSERT_NE(r.store, nullptr) << r.error;
        ASSERT_FALSE(r.damagedPath.empty());
        EXPECT_TRUE(r.damagedPath.starts_with(path + ".damaged-")) << r.damagedPath;
        EXPECT_TRUE(engine::ReadFile(r.damagedPath, nullptr) == damagedBytes) << "changed";
        EXPECT_EQ(r.store->Read("SaveString").status, StoreStatus::Absent);
        EXPECT_TRUE(r.store->SetString("SaveString", "fresh"));
        // Closes the new store, so the next opening has to find the saved value on disk.
        r.store.reset();
        // The new store opens cleanly next time: nothing more is moved.
        engine::StoreRecovery again = engine::OpenStoreRecovering(path);
        ASSERT_NE(again.store, nullptr);
        EXPECT_TRUE(again.damagedPath.empty());
        EXPECT_EQ(again.store->GetString("SaveString"), "fresh");
    }
}

// Each returned recovery is a temporary, so its store is closed at the end of the statement,
// before the file is overwritten again. The two names must differ even when both moves fall within
// the same second.
TEST_F(StoreDamage, TwoRecoveriesInOneSecondKeepBothFiles) {
    NotADatabase(path);
    const std::string first = engine::OpenStoreRecovering(path).damagedPath;
    NotADatabase(path);
    const std::string second = engine::OpenStoreRecovering(path).damagedPath;
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    EXPECT_NE(first, second);
    EXPECT_TRUE(std::filesystem::exists(first));
    EXPECT_TRUE(std::filesystem::exists(second));
}

TEST_F(StoreDamage, AReadOnlyOpenChangesNothingAndCannotWrite) {
    MakeStore();
    const std::string before = *engine::ReadFile(path, nullptr);
    {
        engine::StoreOpening opening = PreferenceStore::OpenChecked(path, true);
        ASSERT_NE(opening.store, nullptr) << opening.error;
        EXPECT_EQ(opening.store->GetString("SaveString"), "1%2%3");
        EXPECT_FALSE(opening.store->SetString("SaveString", "changed"));
    }
    // Compared after the block has closed the store, so a change made on closing would show too.
    EXPECT_TRUE(engine::ReadFile(path, nullptr) == before);
    // A read-only opening of a missing file gives no store and must not create the file either.
    EXPECT_FALSE(PreferenceStore::OpenChecked(dir.File("none.db"), true).store);
    EXPECT_FALSE(std::filesystem::exists(dir.File("none.db")));
}

}  // namespace
