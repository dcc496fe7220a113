// The title screen's reset keeps the progress it replaces in the data folder's backups and
// says where; a backup that cannot be written stops no reset and never shows as kept.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/log.h"
#include "engine/storage/file_io.h"
#include "game/ui/toaster.h"
#include "tests/game/menu_fixture.h"

namespace menutest {
namespace {

class ResetBackup : public MenuFixture {
  protected:
    void SetUp() override {
        MenuFixture::SetUp();
        engine::Log::ClearRecent();
    }
    void ConfirmReset() {
        service.cloud = SaveWithBitcoin(250, 30, 4);
        OpenLoaded();
        ShowMenu();
        ASSERT_EQ(tower().Currencies[0], 250);
        ASSERT_TRUE(driver.ClickButton("Reset Save"));
        ASSERT_TRUE(driver.ClickButton("Reset"));
        engine.RunSteps(3);
        ASSERT_EQ(tower().Currencies[0], 0);
    }
    std::string Toast() {
        engine::GameObject* t = Toaster::Instance ? Toaster::Instance->shown() : nullptr;
        return t ? t->FindChild("Text")->GetComponent<engine::Text>()->text : "";
    }
    std::vector<std::string> Backups() {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(folder.Path("backups"), ec))
            if (e.path().filename() != ".write-order")  // the game's own list of them
                names.push_back(e.path().filename().string());
        return names;
    }
};

TEST_F(ResetBackup, TheResetProgressIsKeptAndTheGameSaysWhere) {
    ConfirmReset();
    const std::vector<std::string> names = Backups();
    ASSERT_EQ(names.size(), 1u);
    EXPECT_TRUE(names[0].ends_with("-reset.txt")) << names[0];
    const std::string path = folder.Path("backups/" + names[0]);
    SaveRecord kept;
    ASSERT_TRUE(ParseSaveString(engine::ReadFile(path, nullptr).value_or(""), kept));
    EXPECT_EQ(kept.currencies[0], 250);
    EXPECT_EQ(kept.towerStats[Index(Stat::Firewall)], 30);
    EXPECT_EQ(kept.towerStats[Index(Stat::Range)], 4);
    EXPECT_EQ(Toast(), "Earlier progress backed up to\nbackups/" + names[0]);
    EXPECT_TRUE(engine::Log::Contains("The progress before the reset was kept in " + path +
                                      "; firewall-defence --import-save " + path));
    // The new game itself holds nothing to keep: a second reset writes none.
    ASSERT_TRUE(driver.ClickButton("Reset Save"));
    ASSERT_TRUE(driver.ClickButton("Reset"));
    engine.RunSteps(3);
    EXPECT_EQ(Backups().size(), 1u);
}

TEST_F(ResetBackup, AFailedBackupStopsNoResetAndSaysSo) {
    folder.Write("backups", "a file where the folder goes");
    ConfirmReset();
    SaveRecord cloud;
    ASSERT_TRUE(ParseSaveString(service.cloud, cloud));
    EXPECT_EQ(cloud.currencies[0], 0);  // the reset was saved all the same
    // Kept in the store instead, under a key of its own, before the reset replaced it.
    EXPECT_EQ(Toast(),
              "Earlier progress kept in the save store\nunder KeptSave-reset (see the log)");
    EXPECT_TRUE(engine::Log::Contains("The progress before the reset could not be backed up"));
    const auto* prefs = world().Get<engine::PreferenceStore>();
    ASSERT_NE(prefs, nullptr);
    SaveRecord kept;
    ASSERT_TRUE(ParseSaveString(prefs->GetString("KeptSave-reset"), kept));
    EXPECT_EQ(kept.currencies[0], 250);
}

}  // namespace
}  // namespace menutest
