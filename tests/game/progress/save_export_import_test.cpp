// --export-save and --import-save through their two functions: what they write, what they
// refuse, and that a refusal changes nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/save_commands.h"
#include "engine/core/log.h"
#include "engine/storage/file_io.h"
#include "engine/storage/preference_store.h"
#include "game/progress/save_string.h"
#include "tests/game/services/temp_folder.h"

namespace {

uint64_t ImportClock() {
    return 638396640000000000;
}

const std::string kSave =
    "638000000000000000%1234.5%40%30|5%4%3%2%1%0%0%0|1500%7|1%2%3%4%5%6%7%8%9|"
    "0%10.25%0%0%0%0%0|0%0%99.5%0%0%0";

class SaveCommands : public ::testing::Test {
  protected:
    TempFolder folder;
    std::string data = folder.Path("data");
    std::string file = folder.Path("backup.save");

    void SetUp() override {
        engine::Log::SetQuiet(true);
        SetSaveClock(ImportClock);
    }
    void TearDown() override {
        SetSaveClock(nullptr);
        engine::Log::SetQuiet(false);
    }
    void Store(const std::string& text) {
        std::filesystem::create_directories(data);
        auto store = engine::PreferenceStore::Open(data + "/preferences.db");
        ASSERT_NE(store, nullptr);
        ASSERT_TRUE(store->SetString("SaveString", text));
    }
    std::string Stored() {
        auto store = engine::PreferenceStore::Open(data + "/preferences.db");
        return store ? store->GetString("SaveString") : "<no store>";
    }
    std::string FileText() { return engine::ReadFile(file, nullptr).value_or("<no file>"); }
};

SaveRecord Parsed(const std::string& text) {
    SaveRecord r;
    EXPECT_TRUE(ParseSaveString(text, r)) << text;
    return r;
}

}  // namespace

TEST_F(SaveCommands, ExportWritesTheStoredSaveString) {
    Store(kSave);
    ASSERT_EQ(app::ExportSave(data, file), 0);
    EXPECT_EQ(FileText(), kSave);
}

TEST_F(SaveCommands, ExportWithoutASaveFailsAndWritesNothing) {
    EXPECT_EQ(app::ExportSave(data, file), 1);  // no data folder at all
    EXPECT_FALSE(std::filesystem::exists(data + "/preferences.db"));
    Store("");
    EXPECT_EQ(app::ExportSave(data, file), 1);  // a store without a save
    EXPECT_FALSE(std::filesystem::exists(file));
    Store(kSave);
    EXPECT_EQ(app::ExportSave(data, folder.Path("no/such/folder/f")), 1);
}

TEST_F(SaveCommands, ImportReplacesTheLocalCopyStampedNow) {
    Store("1%0%0%0|0%0%0%0%0%0%0%0|0%0|0%0%0%0%0%0%0%0%0|0%0%0%0%0%0%0|0%0%0%0%0%0");
    folder.Write("backup.save", kSave + "\n");
    ASSERT_EQ(app::ImportSave(data, file), 0);
    SaveRecord expected = Parsed(kSave);
    expected.stamp = ImportClock();
    EXPECT_EQ(Parsed(Stored()), expected);
}

TEST_F(SaveCommands, ImportTakesDecimalCommas) {
    std::string commas = kSave;
    for (char& c : commas)
        if (c == '.') c = ',';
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
    const size_t stat = kSave.find('|') + 1;
    const Case cases[] = {
        {"no file", "<none>"},
        {"empty file", ""},
        {"only white space", " \n\t\n"},
        {"a missing section", kSave.substr(0, kSave.rfind('|'))},
        {"a letter", kSave.substr(0, stat) + "q" + kSave.substr(stat + 1)},
        {"a level past 200", kSave.substr(0, stat) + "900" + kSave.substr(stat + 1)},
        {"not ASCII", kSave + "|\xe2\x82\xac"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(file);
        if (c.contents != "<none>") folder.Write("backup.save", c.contents);
        EXPECT_EQ(app::ImportSave(data, file), 1) << c.name;
        EXPECT_EQ(Stored(), kSave) << c.name;
    }
}

TEST_F(SaveCommands, ExportThenImportMovesTheRecord) {
    Store(kSave);
    ASSERT_EQ(app::ExportSave(data, file), 0);
    const std::string elsewhere = folder.Path("other-machine");
    ASSERT_EQ(app::ImportSave(elsewhere, file), 0);
    auto store = engine::PreferenceStore::Open(elsewhere + "/preferences.db");
    ASSERT_NE(store, nullptr);
    SaveRecord expected = Parsed(kSave);
    expected.stamp = ImportClock();
    EXPECT_EQ(Parsed(store->GetString("SaveString")), expected);
}
