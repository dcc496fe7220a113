// Preference store: persistence, exact bytes, sharing a file, and failing cleanly.
#include "engine/storage/preference_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/core/log.h"
#include "engine/storage/file_io.h"
#include "tests/engine/storage/temp_dir.h"

namespace {

// Runs the preference store on real SQLite files and checks what a caller sees after closing,
// reopening, sharing or breaking them. Most tests open a store through this helper, which records
// the open error as a test failure and still returns the null pointer, so callers assert on it
// before use. Outside interference comes from raw SQLite connections to the same path, one of them
// holding a lock on another thread. Where persistence matters, the first store is destroyed before
// the next one opens, so the values must come from the file.
std::unique_ptr<engine::PreferenceStore> OpenOrFail(const std::string& path) {
    std::string error;
    auto store = engine::PreferenceStore::Open(path, &error);
    EXPECT_NE(store, nullptr) << error;
    return store;
}

// Raw SQL from outside the store, as another tool or a damaged install would do it.
void Exec(const std::string& path, const char* sql) {
    // The assertion leaves only this function, not the calling test, which is why it must return
    // void.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
}

}  // namespace

TEST(PreferenceStore, WritesSurviveClosingAndReopening) {
    enginetest::TempDir dir;
    const std::string path = dir.File("prefs.db");
    {
        // The inner scope closes this store before the file is opened again.
        auto store = OpenOrFail(path);
        ASSERT_NE(store, nullptr);
        EXPECT_TRUE(store->SetString("Quality", "3"));
        EXPECT_TRUE(store->SetString("Music", "on"));
        EXPECT_TRUE(store->SetString("Music", "off"));  // overwrite
        EXPECT_TRUE(store->SetString("Gone", "x"));
        EXPECT_TRUE(store->DeleteKey("Gone"));
        EXPECT_TRUE(store->DeleteKey("NeverThere"));  // deleting nothing is not a failure
    }
    auto store = OpenOrFail(path);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetString("Quality"), "3");
    EXPECT_EQ(store->GetString("Music"), "off");
    EXPECT_FALSE(store->HasKey("Gone"));

    EXPECT_TRUE(store->DeleteAll());
    // Closed first, so that the missing keys below are read from the file and not from this
    // object.
    store.reset();
    store = OpenOrFail(path);
    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(store->HasKey("Quality"));
    EXPECT_FALSE(store->HasKey("Music"));
}

// GetString returns "" both for a missing key and for a stored empty value, so HasKey is the only
// one of the two that tells them apart.
TEST(PreferenceStore, AbsentKeyReadsEmptyButAnEmptyValueIsPresent) {
    enginetest::TempDir dir;
    auto store = OpenOrFail(dir.File("prefs.db"));
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->GetString("Missing"), "");
    EXPECT_FALSE(store->HasKey("Missing"));
    EXPECT_FALSE(store->HasKey(""));
    ASSERT_TRUE(store->SetString("Empty", ""));
    EXPECT_TRUE(store->HasKey("Empty"));
    EXPECT_EQ(store->GetString("Empty"), "");
}

TEST(PreferenceStore, OddBytesRoundTripExactly) {
    enginetest::TempDir dir;
    const std::string path = dir.File("prefs.db");
    std::string save;  // a realistic save string: sections split by '|', values by '%'
    // The first section is "0%1.5E+07%0,25|" and the second "1234567%1.5E+07%0,25|". The largest
    // product, 39 * 1234567 = 48148113, fits an int.
    for (int i = 0; i < 40; ++i) save += std::to_string(i * 1234567) + "%1.5E+07%0,25|";
    // The "nul" value needs its explicit length of 4: built from the bare literal it would stop at
    // the first NUL and hold just "a". The quote and SQL entries would break or change a statement
    // that had the text pasted into it.
    const std::pair<std::string, std::string> cases[] = {
        {"save", save},
        {"quotes", "it's \"quoted\" `back`"},
        {"sql", "'); DROP TABLE preferences; --"},
        {"non-ascii", "Pare-feu \xc3\xa9l\xc3\xa8ve \xe2\x9c\x93 \xf0\x9f\x94\xa5"},
        {"invalid utf-8", "\xff\xfe\xc3"},
        {"nul", std::string("a\0b\0", 4)},
        {"lines", "one\r\ntwo\n\tthree"},
        {"long", std::string(300000, 'L')},
        {"key with 'quote' and | %", "v"},
        {"", "the empty key is a key"},
        {"cl\xc3\xa9", "non-ascii key"},
    };
    {
        auto store = OpenOrFail(path);
        ASSERT_NE(store, nullptr);
        for (const auto& [key, value] : cases) {
            ASSERT_TRUE(store->SetString(key, value)) << key;
            EXPECT_EQ(store->GetString(key), value) << key;
        }
    }
    // The second pass uses a new store, so it proves the bytes in the file, while the first pass
    // proved reads through the store that wrote them.
    auto store = OpenOrFail(path);
    ASSERT_NE(store, nullptr);
    for (const auto& [key, value] : cases) EXPECT_EQ(store->GetString(key), value) << key;
    EXPECT_FALSE(store->HasKey("cl"));  // a key is not matched by its prefix
}

TEST(PreferenceStore, BadFilesGiveAClearErrorAndAreLeftAlone) {
    enginetest::TempDir dir;
    const std::string text(3000, 't');
    ASSERT_TRUE(engine::WriteFileAtomic(dir.File("notes.txt"), text, nullptr));
    // A file that starts like a database but is cut short inside its first page.
    ASSERT_TRUE(engine::WriteFileAtomic(dir.File("short.db"),
                                        std::string("SQLite format 3\0garbage", 23), nullptr));
    // Three ways to fail: a plain text file, a path whose folder does not exist, and a path that
    // is itself a folder.
    struct Case {
        std::string path;
        const char* reason;
    } cases[] = {
        {dir.File("notes.txt"), "not a database"},
        {dir.File("missing/prefs.db"), "unable to open"},
        {dir.path(), "unable to open"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(engine::PreferenceStore::Open(c.path, &error), nullptr) << c.path;
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(engine::PreferenceStore::Open(c.path), nullptr);  // no error text wanted
    }
    // Two open attempts were made on this file, and neither may have turned it into a database or
    // changed a byte.
    EXPECT_EQ(engine::ReadFile(dir.File("notes.txt"), nullptr), text);
    std::string error;
    // The 23 bytes are SQLite's 16-byte header string, its NUL included, plus the 7 letters of
    // "garbage". Only the presence of an error is checked here, not its wording.
    EXPECT_EQ(engine::PreferenceStore::Open(dir.File("short.db"), &error), nullptr);
    EXPECT_FALSE(error.empty());
}

// Both stores stay open throughout, so a value cached from an earlier read would show up as a
// stale result: b reads 0.5, then a must read b's 0.75.
TEST(PreferenceStore, TwoStoresOnOneFileSeeEachOthersWrites) {
    enginetest::TempDir dir;
    const std::string path = dir.File("prefs.db");
    auto a = OpenOrFail(path);
    auto b = OpenOrFail(path);
    ASSERT_TRUE(a && b);
    ASSERT_TRUE(a->SetString("Volume", "0.5"));
    EXPECT_EQ(b->GetString("Volume"), "0.5");
    ASSERT_TRUE(b->SetString("Volume", "0.75"));
    EXPECT_EQ(a->GetString("Volume"), "0.75");
}

TEST(PreferenceStore, WriteWaitsForAnotherCopysLock) {
    enginetest::TempDir dir;
    const std::string path = dir.File("prefs.db");
    auto store = OpenOrFail(path);
    ASSERT_NE(store, nullptr);
    // Set by the other thread once it has run its BEGIN, so the write below does not start before
    // that.
    std::atomic<bool> locked{false};
    std::thread other([&] {
        sqlite3* db = nullptr;
        sqlite3_open(path.c_str(), &db);
        // BEGIN IMMEDIATE takes the write lock straight away; a plain BEGIN would wait until the
        // first write and leave the file open to others during the sleep.
        sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        locked = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        sqlite3_exec(db, "INSERT INTO preferences VALUES ('Other', 'x'); COMMIT", nullptr, nullptr,
                     nullptr);
        sqlite3_close(db);
    });
    while (!locked) std::this_thread::yield();
    EXPECT_TRUE(store->SetString("Mine", "y"));  // busy for ~200 ms, then goes through
    // Joined before the checks, so the other connection is closed and the variables the thread
    // captured by reference are still alive.
    other.join();
    EXPECT_EQ(store->GetString("Other"), "x");
    EXPECT_EQ(store->GetString("Mine"), "y");
}

TEST(PreferenceStore, FailuresReturnFalseAndLogTheKeyNotTheValue) {
    enginetest::TempDir dir;
    const std::string path = dir.File("prefs.db");
    auto store = OpenOrFail(path);
    ASSERT_NE(store, nullptr);
    ASSERT_TRUE(store->SetString("Kept", "v"));
    // The table is dropped through a second connection while the store is open, so its next
    // statements fail inside SQLite.
    Exec(path, "DROP TABLE preferences");

    engine::Log::SetQuiet(true);
    // Emptied so that the checks below see only messages from the failing calls.
    engine::Log::ClearRecent();
    EXPECT_FALSE(store->SetString("Broken", "secret-value"));
    EXPECT_TRUE(engine::Log::Contains("Broken"));
    EXPECT_FALSE(engine::Log::Contains("secret-value"));
    EXPECT_FALSE(store->DeleteKey("Kept"));
    EXPECT_FALSE(store->DeleteAll());
    EXPECT_EQ(store->GetString("Kept"), "");
    EXPECT_FALSE(store->HasKey("Kept"));
    // Five calls failed: SetString, DeleteKey, DeleteAll, GetString and HasKey. The reads must
    // leave a trace as well, since their results look just like an absent key.
    EXPECT_GE(engine::Log::Recent().size(), 5u);
    engine::Log::SetQuiet(false);

    // Reopening recreates the table: the store heals itself.
    store.reset();
    // The old store was released first; opening is the step that creates the missing table, not
    // the next write.
    store = OpenOrFail(path);
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(store->SetString("Broken", "now fine"));
}
