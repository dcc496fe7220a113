// --export-save and --import-save through their two functions: what they write, what they
// refuse, and that a refusal changes nothing.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "app/save_commands.h"
#include "app/simulate.h"
#include "engine/core/log.h"
#include "engine/storage/file_io.h"
#include "engine/storage/preference_store.h"
#include "game/progress/save_string.h"
#include "tests/engine/storage/faulty_vfs.h"
#include "tests/game/services/temp_folder.h"

namespace {

// Runs the save export and import commands against a temporary data folder and checks the exit
// code, the text written and what is left behind. A test seeds a preference store through the
// fixture, calls the command, then opens the store or the file afresh to compare. Imports are
// stamped by the fixed clock below, so an expected record is the parsed source with its stamp
// replaced. The later tests make writes fail through a process-wide hook, or withhold shared
// memory through a faulty disk, and both must be undone before the next test runs.
uint64_t ImportClock() {
    // Ticks for 2024-01-01 00:00:00, which is why the backup name further down reads
    // 20240101-000000.
    return 638396640000000000;
}

// Six sections split by '|', values by '%'. The first starts with the stamp and the play time, the
// second holds the tower stats and the third the currencies. Three values carry decimals, which
// the comma test relies on.
const std::string kSave =
    "638000000000000000%1234.5%40%30|5%4%3%2%1%0%0%0|1500%7|1%2%3%4%5%6%7%8%9|"
    "0%10.25%0%0%0%0%0|0%0%99.5%0%0%0";

class SaveCommands : public ::testing::Test {
  protected:
    // Must stay declared before the two paths, since members are initialised in declaration order
    // and both are built from it.
    TempFolder folder;
    std::string data = folder.Path("data");
    std::string file = folder.Path("backup.save");

    void SetUp() override {
        engine::Log::SetQuiet(true);
        SetSaveClock(ImportClock);
    }
    void TearDown() override {
        // The clock is global, so it is taken out here to keep the fixed time from leaking into
        // other tests.
        SetSaveClock(nullptr);
        engine::Log::SetQuiet(false);
    }
    // Opens its own store and lets it go on return, so the command under test has to open the
    // database itself. A failed ASSERT leaves only this helper; the calling test goes on.
    void Store(const std::string& text) {
        std::filesystem::create_directories(data);
        auto store = engine::PreferenceStore::Open(data + "/preferences.db");
        ASSERT_NE(store, nullptr);
        ASSERT_TRUE(store->SetString("SaveString", text));
    }
    // The marker text stands for a store that did not open, so that case cannot be mistaken for an
    // empty save.
    std::string Stored() {
        auto store = engine::PreferenceStore::Open(data + "/preferences.db");
        return store ? store->GetString("SaveString") : "<no store>";
    }
    std::string FileText() { return engine::ReadFile(file, nullptr).value_or("<no file>"); }
};

// Tests compare records where number formatting may differ, and raw text where every byte counts.
// A parse failure is recorded, but the record is still returned.
SaveRecord Parsed(const std::string& text) {
    SaveRecord r;
    EXPECT_TRUE(ParseSaveString(text, r)) << text;
    return r;
}

}  // namespace

TEST_F(SaveCommands, ExportWritesTheStoredSaveString) {
    Store(kSave);
    ASSERT_EQ(app::ExportSave(data, file), 0);
    // Raw text, so this also shows that an export keeps the old stamp.
    EXPECT_EQ(FileText(), kSave);
}

TEST_F(SaveCommands, ExportWithoutASaveFailsAndWritesNothing) {
    // Has to come before the first Store, which creates the data folder.
    EXPECT_EQ(app::ExportSave(data, file), 1);  // no data folder at all
    EXPECT_FALSE(std::filesystem::exists(data + "/preferences.db"));
    Store("");
    EXPECT_EQ(app::ExportSave(data, file), 1);  // a store without a save
    EXPECT_FALSE(std::filesystem::exists(file));
    // With a valid save in place, the missing parent folder is the only reason left to fail.
    Store(kSave);
    EXPECT_EQ(app::ExportSave(data, folder.Path("no/such/folder/f")), 1);
}

TEST_F(SaveCommands, ImportReplacesTheLocalCopyStampedNow) {
    Store("1%0%0%0|0%0%0%0%0%0%0%0|0%0|0%0%0%0%0%0%0%0%0|0%0%0%0%0%0%0|0%0%0%0%0%0");
    // The trailing newline, as an editor might add, must not make the save invalid.
    folder.Write("backup.save", kSave + "\n");
    ASSERT_EQ(app::ImportSave(data, file), 0);
    SaveRecord expected = Parsed(kSave);
    expected.stamp = ImportClock();
    EXPECT_EQ(Parsed(Stored()), expected);
}

TEST_F(SaveCommands, ImportOverOtherProgressKeepsItAndPrintsWhere) {
    // Same save with the first tower stat changed from 5 to 9: the text before the first '|', then
    // "|9", then the rest from two characters on, skipping the '|' and the single digit 5.
    const std::string other =
        kSave.substr(0, kSave.find('|')) + "|9" + kSave.substr(kSave.find('|') + 2);
    folder.Write("backup.save", kSave);
    struct Case {
        const char* what;
        std::string stored;
        bool kept;
    };
    const Case cases[] = {
        {"other progress", other, true},
        {"a new game", "1%0%0%0|0%0%0%0%0%0%0%0|0%0|0%0%0%0%0%0%0%0%0|0%0%0%0%0%0%0|0%0%0%0%0%0",
         false},
        {"the same progress", kSave, false},
    };
    for (const Case& c : cases) {
        // The fixed clock gives each case the same backup name, so a file left by the first case
        // would look like a backup made by the later ones.
        std::filesystem::remove_all(data + "/backups");
        Store(c.stored);
        ::testing::internal::CaptureStdout();
        ASSERT_EQ(app::ImportSave(data, file), 0) << c.what;
        const std::string out = ::testing::internal::GetCapturedStdout();
        const std::string backup = data + "/backups/20240101-000000-import.txt";
        EXPECT_EQ(std::filesystem::exists(backup), c.kept) << c.what;
        // Checks both directions: the path is printed when a backup was kept and absent when none
        // was.
        EXPECT_EQ(out.find("kept in " + backup) != std::string::npos, c.kept) << c.what << out;
        if (c.kept) {
            EXPECT_EQ(engine::ReadFile(backup, nullptr).value_or(""), c.stored);
        }
    }
}

TEST_F(SaveCommands, ImportTakesDecimalCommas) {
    std::string commas = kSave;
    for (char& c : commas)
        if (c == '.') c = ',';
    // For example 1234.5 is now 1234,5. Commas cannot be confused with separators, which are '%'
    // and '|'.
    folder.Write("backup.save", commas);
    ASSERT_EQ(app::ImportSave(data, file), 0);  // into a data folder that did not exist
    SaveRecord expected = Parsed(kSave);
    expected.stamp = ImportClock();
    EXPECT_EQ(Parsed(Stored()), expected);
}

TEST_F(SaveCommands, InvalidImportChangesNothing) {
    Store(kSave);
    struct Case {
        const char* name;
        std::string contents;  // "<none>": no file at all
    };
    // Index of the first tower stat, the digit 5. Most cases replace it, but the last one puts
    // 1100 zeros in front of it: the number is still 5, so only its length can get it refused.
    const size_t stat = kSave.find('|') + 1;
    const Case cases[] = {
        {"no file", "<none>"},
        {"empty file", ""},
        {"only white space", " \n\t\n"},
        {"a missing section", kSave.substr(0, kSave.rfind('|'))},
        {"a letter", kSave.substr(0, stat) + "q" + kSave.substr(stat + 1)},
        {"a level past 200", kSave.substr(0, stat) + "900" + kSave.substr(stat + 1)},
        {"not ASCII", kSave + "|\xe2\x82\xac"},
        {"a control byte", kSave.substr(0, stat) + "5\x01" + kSave.substr(stat + 1)},
        {"a tab inside", kSave.substr(0, stat) + "5\t" + kSave.substr(stat + 1)},
        {"a value over 1 KiB", kSave.substr(0, stat) + std::string(1100, '0') + kSave.substr(stat)},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(file);
        if (c.contents != "<none>") folder.Write("backup.save", c.contents);
        EXPECT_EQ(app::ImportSave(data, file), 1) << c.name;
        // Exact text, because even an import of the same progress would show up as a changed
        // stamp.
        EXPECT_EQ(Stored(), kSave) << c.name;
    }
}

TEST_F(SaveCommands, ExportThenImportMovesTheRecord) {
    Store(kSave);
    ASSERT_EQ(app::ExportSave(data, file), 0);
    const std::string elsewhere = folder.Path("other-machine");
    ASSERT_EQ(app::ImportSave(elsewhere, file), 0);
    // Opened directly, since Stored() reads the first data folder and not the one imported into.
    auto store = engine::PreferenceStore::Open(elsewhere + "/preferences.db");
    ASSERT_NE(store, nullptr);
    SaveRecord expected = Parsed(kSave);
    expected.stamp = ImportClock();
    EXPECT_EQ(Parsed(store->GetString("SaveString")), expected);
}

namespace {

// A hook returns the SQLite code to fail with, or 0 to let the operation go ahead. Only writes
// fail, so stores can still be opened and read.
int DiskFull(engine::PreferenceStore::Operation operation) {
    return operation == engine::PreferenceStore::Operation::Write ? SQLITE_FULL : 0;
}

// Number of writes still to fail; the hook counts it down to 0 and then lets writes through.
int fullOnce = 0;
int DiskFullOnce(engine::PreferenceStore::Operation operation) {
    if (operation != engine::PreferenceStore::Operation::Write || fullOnce == 0) return 0;
    --fullOnce;
    return SQLITE_FULL;
}

}  // namespace

TEST_F(SaveCommands, ExportRefusesEveryTargetItMustNotReplace) {
    Store(kSave);
    // Also the target of the symlink, so its text shows whether an export wrote through the link.
    const std::string outside = folder.Path("outside.txt");
    folder.Write("outside.txt", "keep me");
    std::filesystem::create_symlink(outside, folder.Path("link"));
    ASSERT_EQ(::mkfifo(folder.Path("fifo").c_str(), 0600), 0);
    std::filesystem::create_directories(folder.Path("folder"));
    folder.Write("data/notes.txt", "mine");
    const std::string cases[] = {
        data + "/preferences.db", data + "/notes.txt", data + "/new-file",    folder.Path("link"),
        folder.Path("fifo"),      "/dev/null",         folder.Path("folder"),
    };
    for (const std::string& target : cases) {
        // symlink_status does not follow links, so a link replaced by a regular file is noticed.
        // For the path that does not exist yet, the type is "not found" before and after.
        const auto before = std::filesystem::symlink_status(target).type();
        EXPECT_EQ(app::ExportSave(data, target), 1) << target;
        EXPECT_EQ(std::filesystem::symlink_status(target).type(), before) << target;
    }
    EXPECT_EQ(Stored(), kSave) << "the store still opens and holds the save";
    EXPECT_EQ(engine::ReadFile(outside, nullptr), "keep me");
    EXPECT_FALSE(std::filesystem::exists(data + "/new-file"));
    // An existing regular file elsewhere is replaced, the store left byte for byte as it was.
    const auto storeBytes = engine::ReadFile(data + "/preferences.db", nullptr);
    // A set, because directory iteration has no fixed order.
    auto listing = [&] {
        std::set<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(data))
            names.insert(e.path().filename().string());
        return names;
    };
    const std::set<std::string> before = listing();
    ASSERT_EQ(app::ExportSave(data, outside), 0);
    EXPECT_EQ(listing(), before) << "nothing is created in the data folder";
    EXPECT_EQ(engine::ReadFile(outside, nullptr), kSave);
    // Compared inside EXPECT_TRUE so that a failure does not print the whole binary database.
    EXPECT_TRUE(engine::ReadFile(data + "/preferences.db", nullptr) == storeBytes);
}

TEST_F(SaveCommands, ExportOfADamagedStoreSaysItIsDamaged) {
    std::filesystem::create_directories(data);
    // 4000 bytes without an SQLite header. The message must tell damage apart from a store that
    // has no save.
    folder.Write("data/preferences.db", std::string(4000, 'x'));
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(app::ExportSave(data, file), 1);
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("damaged"), std::string::npos) << err;
    EXPECT_EQ(err.find("no saved game"), std::string::npos) << err;
    EXPECT_TRUE(engine::ReadFile(data + "/preferences.db", nullptr) == std::string(4000, 'x'));
}

TEST_F(SaveCommands, ImportOpensOnlyRegularFilesOfASaveSize) {
    Store(kSave);
    ASSERT_EQ(::mkfifo(folder.Path("fifo").c_str(), 0600), 0);  // would block an open for reading
    // A valid save followed by 2 MiB of spaces, so it is the size that is put to the test.
    folder.Write("huge.save", kSave + std::string(2 << 20, ' '));
    for (const std::string& source :
         {folder.Path("fifo"), folder.Path("huge.save"), std::string("/dev/zero"), folder.Path()}) {
        EXPECT_EQ(app::ImportSave(data, source), 1) << source;
        EXPECT_EQ(Stored(), kSave) << source;
    }
}

TEST_F(SaveCommands, ImportStoresTheGamesOwnTextWithoutExtras) {
    std::string extras;
    // 400,000 bytes of additional sections, which the import accepts but must not store.
    for (int i = 0; i < 100000; ++i) extras += "|0%0";
    folder.Write("backup.save", kSave + extras);
    ASSERT_EQ(app::ImportSave(data, file), 0);
    SaveRecord expected = Parsed(kSave);
    expected.stamp = ImportClock();
    // Compares text, since parsing the stored value could hide leftover sections.
    EXPECT_EQ(Stored(), FormatSaveString(expected));
}

TEST_F(SaveCommands, AFailedSaveGivesANonZeroExit) {
    Store(kSave);
    folder.Write("backup.save", kSave);
    // Set only after the save is seeded, as Store needs a working write. No ASSERT may stand
    // between here and the reset, because an early return would leave the hook on for later tests.
    engine::PreferenceStore::SetFaultHook(DiskFull);
    ::testing::internal::CaptureStderr();
    const int import = app::ImportSave(data, file);
    app::Options o;
    o.mode = app::Mode::Simulate;
    o.offline = true;
    o.maxSteps = 300;
    std::ostringstream out;
    std::filesystem::create_directories(folder.Path("sim"));
    const int simulate = app::RunSimulation(o, folder.Path("sim"), out);
    const std::string err = ::testing::internal::GetCapturedStderr();
    engine::PreferenceStore::SetFaultHook(nullptr);
    EXPECT_EQ(import, 1);
    EXPECT_EQ(simulate, 1);
    EXPECT_NE(err.find("cannot store the save"), std::string::npos) << err;
    EXPECT_NE(err.find("the game could not be saved: the disk is full"), std::string::npos) << err;
}

// The exit follows the last save: one that failed once and went through on the next try lost
// nothing.
TEST_F(SaveCommands, ASaveThatFailedOnceAndThenWentThroughExitsZero) {
    fullOnce = 1;
    engine::PreferenceStore::SetFaultHook(DiskFullOnce);
    ::testing::internal::CaptureStderr();
    app::Options o;
    o.mode = app::Mode::Simulate;
    o.offline = true;
    o.maxSteps = 300;
    std::ostringstream out;
    std::filesystem::create_directories(folder.Path("sim"));
    const int simulate = app::RunSimulation(o, folder.Path("sim"), out);
    const std::string err = ::testing::internal::GetCapturedStderr();
    engine::PreferenceStore::SetFaultHook(nullptr);
    // Proves that the fault was really hit; without it, exit code 0 could just mean that nothing
    // failed.
    EXPECT_EQ(fullOnce, 0) << "a write failed";
    EXPECT_EQ(simulate, 0);
    EXPECT_EQ(err.find("could not be saved"), std::string::npos) << err;
    auto store = engine::PreferenceStore::Open(folder.Path("sim/preferences.db"));
    ASSERT_NE(store, nullptr);
    EXPECT_NE(store->GetString("SaveString"), "");
}

// A folder whose write-ahead log holds the latest record but that cannot hold the log's
// shared-memory file (a read-only mount): the export reads the log too, never the main file's
// older record.
TEST_F(SaveCommands, ExportOfAFolderWithALogButNoSharedMemoryReadsTheLog) {
    // Differs from the older record in two values: currency 1500 becomes 1595 and tower stat 5
    // becomes 13.
    SaveRecord newer = Parsed(kSave);
    newer.currencies[0] = 1595;
    newer.towerStats[0] = 13;
    // The older record reaches the main file when this store closes, as SQLite folds the log in
    // with the last connection.
    Store(kSave);
    const std::string copy = folder.Path("copy");
    std::filesystem::create_directories(copy);
    {
        auto store = engine::PreferenceStore::Open(data + "/preferences.db");
        ASSERT_NE(store, nullptr);
        ASSERT_TRUE(store->SetString("SaveString", FormatSaveString(newer)));
        // Copied while open: the newer record is only in the log.
        for (const char* name : {"preferences.db", "preferences.db-wal"})
            std::filesystem::copy_file(data + "/" + name, copy + "/" + name);
    }
    // Declared outside the block so that the checks run after the faulty disk is gone.
    int status = 0;
    {
        enginetest::FaultyDisk disk;
        // The trailing slash limits the fault to files inside the copied folder.
        enginetest::Faults().noSharedMemoryUnder = copy + "/";
        status = app::ExportSave(copy, file);
    }
    ASSERT_EQ(status, 0);
    // Reading the main file alone would give 1500 and 5 here.
    EXPECT_EQ(Parsed(FileText()), newer);
    EXPECT_FALSE(std::filesystem::exists(copy + "/preferences.db-shm"));
}
