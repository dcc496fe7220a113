// A new store is made in one go: no sync at each step while it has no page, then the file
// and its folder synced once, with the write-ahead log's mark on disk and the store's sync
// level back before any save. A store that holds pages is left as it is.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/storage/preference_store.h"
#include "engine/storage/sqlite_open.h"
#include "tests/engine/storage/temp_dir.h"

namespace {

int Synchronous(sqlite3* db) {
    sqlite3_stmt* st = nullptr;
    int level = -1;
    if (sqlite3_prepare_v2(db, "PRAGMA synchronous", -1, &st, nullptr) == SQLITE_OK &&
        sqlite3_step(st) == SQLITE_ROW)
        level = sqlite3_column_int(st, 0);
    sqlite3_finalize(st);
    return level;
}

// Bytes 18 and 19 of the header are 2 in a file that uses the write-ahead log.
bool HeaderSaysWal(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    char header[20] = {};
    in.read(header, sizeof header);
    return in.gcount() == 20 && header[18] == 2 && header[19] == 2;
}

TEST(NewStore, IsMadeInOneGoAndLeavesAStoreAsItWas) {
    enginetest::TempDir dir;
    const std::string path = dir.File("store.sqlite");
    sqlite3* db = engine::OpenSqlite(path, nullptr);
    ASSERT_NE(db, nullptr);
    const int level = Synchronous(db);
    {
        engine::NewStoreSetup setup(db, path);
        EXPECT_TRUE(setup.active());
        EXPECT_EQ(Synchronous(db), 0) << "no sync at each step while it is made";
        EXPECT_EQ(engine::EnableWal(db, nullptr), engine::WalResult::Granted);
        ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE t (k TEXT)", nullptr, nullptr, nullptr),
                  SQLITE_OK);
        EXPECT_TRUE(setup.Finish());
        EXPECT_EQ(Synchronous(db), level) << "saves sync as before";
    }
    // The first page is in the file itself, not only in the log: a log beside an empty
    // file would be thrown away at the next open.
    EXPECT_TRUE(HeaderSaysWal(path));
    {
        engine::NewStoreSetup again(db, path);
        EXPECT_FALSE(again.active()) << "a store with pages is left alone";
        EXPECT_EQ(Synchronous(db), level);
    }
    // Left without Finish (a failure on the way), the level still comes back.
    sqlite3_close(db);
    const std::string other = dir.File("other.sqlite");
    db = engine::OpenSqlite(other, nullptr);
    ASSERT_NE(db, nullptr);
    { engine::NewStoreSetup setup(db, other); }
    EXPECT_EQ(Synchronous(db), level);
    sqlite3_close(db);
}

TEST(NewStore, APreferenceStoreMadeNewKeepsItsFirstSave) {
    enginetest::TempDir dir;
    const std::string path = dir.File("preferences.db");
    {
        std::string error;
        auto store = engine::PreferenceStore::Open(path, &error);
        ASSERT_TRUE(store) << error;
        EXPECT_TRUE(HeaderSaysWal(path)) << "the new store's first page is on disk";
        ASSERT_TRUE(store->SetString("SaveString", "first"));
    }
    std::string error;
    auto store = engine::PreferenceStore::Open(path, &error);
    ASSERT_TRUE(store) << error;
    EXPECT_EQ(store->GetString("SaveString"), "first");
}

}  // namespace
