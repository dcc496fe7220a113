// The local store failing under the title screen and the hub: a read error is not an absent
// save, a failed save is shown, and a store made anew after damage never beats the cloud.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include "engine/storage/store_recovery.h"
#include "tests/game/menu_fixture.h"

namespace menutest {
namespace {

int gReadFault = 0;
int gWriteFault = 0;

int InjectedFault(engine::PreferenceStore::Operation operation) {
    return operation == engine::PreferenceStore::Operation::Read ? gReadFault : gWriteFault;
}

int Bitcoin(TheTower& t) {
    return t.Currencies[Index(Currency::Bitcoin)];
}

SaveRecord Record(uint64_t stamp, float playtime, int bitcoin) {
    SaveRecord r;
    r.stamp = stamp;
    r.totalPlaytime = playtime;
    r.currencies[0] = bitcoin;
    return r;
}

class StoreFailure : public MenuFixture {
  protected:
    void SetUp() override {
        MenuFixture::SetUp();
        gReadFault = gWriteFault = 0;
        engine::PreferenceStore::SetFaultHook(InjectedFault);
    }
    void TearDown() override {
        engine::PreferenceStore::SetFaultHook(nullptr);
        MenuFixture::TearDown();
    }
    // What the store holds, read past any injected fault.
    std::string Stored() {
        const int fault = gReadFault;
        gReadFault = 0;
        std::string text = store->GetString("SaveString");
        gReadFault = fault;
        return text;
    }
};

// The sign-in's outcome picks the path: the cloud load reads the local copy to compare, a
// failed sign-in loads the local copy alone.
class LocalReadError : public StoreFailure, public ::testing::WithParamInterface<bool> {};

TEST_P(LocalReadError, KeepsTheRecordHoldsSavesAndTriesAgain) {
    service.signInSucceeds = GetParam();
    service.cloud = SaveWithBitcoin(100);
    const std::string local = FormatSaveString(Record(5, 60, 700));
    store->SetString("SaveString", local);
    gReadFault = SQLITE_BUSY;
    Open();
    engine.RunSteps(5);  // each failed read is tried for about a second first

    EXPECT_FALSE(tower().saveLoaded());
    EXPECT_TRUE(tower().localReadFailing());
    EXPECT_EQ(Bitcoin(tower()), 0) << "nothing was loaded";
    EXPECT_TRUE(PopUpShows("Load error",
                           "Could not read the local save: the save file is in use by another "
                           "program. Nothing is saved until it can be read; the game tries again "
                           "every 30 seconds."));
    // Saves stay held and Play stays shut, so nothing can overwrite the stored progress.
    tower().SaveCloud();
    ShowMenu();
    ASSERT_TRUE(driver.ClickButton("Play"));
    engine.RunSteps(3);
    EXPECT_EQ(world().activeScene(), "Menu");
    EXPECT_EQ(Stored(), local);

    // The read works again: the next try, 30 s later, loads the stored progress.
    gReadFault = 0;
    engine.RunSteps(60 * 20);
    EXPECT_FALSE(tower().saveLoaded()) << "not tried again before 30 s";
    engine.RunSteps(60 * 11);
    ASSERT_TRUE(tower().saveLoaded());
    EXPECT_EQ(Bitcoin(tower()), 700) << "the local copy's stamp is newer than the cloud's";
    EXPECT_FALSE(tower().localReadFailing());
}

INSTANTIATE_TEST_SUITE_P(SignIn, LocalReadError, ::testing::Bool());

TEST_F(StoreFailure, AFailedReadOnALaterVisitKeepsThePlayInMemory) {
    service.cloud = SaveWithBitcoin(300);
    OpenLoaded();
    tower().Currencies[0] = 450;  // bought since
    service.signedIn = false;     // signed out meanwhile: this visit loads again
    service.signInSucceeds = false;
    gReadFault = SQLITE_IOERR;
    engine.LoadScene("Menu");
    engine.RunSteps(5);
    EXPECT_TRUE(PopUpShows("Load error",
                           "Could not read the local save: the disk could not be read or "
                           "written. The game goes on with the progress in play."));
    EXPECT_FALSE(tower().localReadFailing()) << "no later load may replace the play";
    gReadFault = 0;
    engine.RunSteps(60 * 31);
    EXPECT_EQ(Bitcoin(tower()), 450);
    PopUpManager::Instance->OnClick();
    ShowMenu();
    ASSERT_TRUE(driver.ClickButton("Play"));
    engine.RunSteps(3);
    EXPECT_EQ(world().activeScene(), "Hub");
}

TEST_F(StoreFailure, AFailedSaveIsShownOnceAndLaterSavesTryAgain) {
    service.signInSucceeds = false;
    store->SetString("SaveString", SaveWithBitcoin(300));
    OpenLoaded();
    gWriteFault = SQLITE_FULL;
    ShowMenu();
    ASSERT_TRUE(driver.ClickButton("OK"));  // the sign-in failure's pop-up
    ASSERT_TRUE(driver.ClickButton("Play"));
    engine.RunSteps(3);
    ASSERT_EQ(world().activeScene(), "Hub");  // the hub saves when it starts
    EXPECT_TRUE(PopUpShows("Save error", "Could not save: the disk is full"));
    PopUpManager::Instance->OnClick();

    tower().Currencies[0] = 450;
    tower().SaveLocal();
    EXPECT_FALSE(PopUpManager::Instance->shown()) << "told once per run";
    gWriteFault = 0;
    tower().SaveLocal();
    SaveRecord stored;
    ASSERT_TRUE(ParseSaveString(Stored(), stored));
    EXPECT_EQ(stored.currencies[0], 450);
}

struct RecoveryCase {
    const char* name;
    bool recovered;  // the store was made anew for a damaged one
    bool signIn;
    int bitcoin;  // what loads
    const char* message;
};

void PrintTo(const RecoveryCase& c, std::ostream* os) {
    *os << c.name;
}

class StoreRecovered : public StoreFailure, public ::testing::WithParamInterface<RecoveryCase> {};

TEST_P(StoreRecovered, TheCloudsLongerPlayWinsUntilItHasLoaded) {
    const RecoveryCase& c = GetParam();
    engine::DamagedStoreNotice notice{"/data/preferences.db.damaged-20260101-120000"};
    if (c.recovered) {
        world().SetService<engine::DamagedStoreNotice>(&notice);
        store->SetString(TheTower::RECOVERED_STORE_KEY, notice.movedTo);
    }
    // The new store's record is newer but has hardly been played; the cloud's is older.
    store->SetString("SaveString", FormatSaveString(Record(900, 12, 5)));
    service.cloud = FormatSaveString(Record(800, 5000, 2200));
    service.signInSucceeds = c.signIn;
    Open();
    engine.RunSteps(5);
    ASSERT_TRUE(tower().saveLoaded());
    EXPECT_EQ(Bitcoin(tower()), c.bitcoin);
    if (c.message) {
        EXPECT_TRUE(PopUpShows("Local save damaged", c.message))
            << PopUpManager::Instance->descriptionText->text;
    }
    // The choice by played time lasts until a cloud load has succeeded.
    EXPECT_EQ(store->HasKey(TheTower::RECOVERED_STORE_KEY), c.recovered && !c.signIn);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StoreRecovered,
    ::testing::Values(
        // Without damage too: a newer stamp played for less time is a clock set back.
        RecoveryCase{"LongerPlayWinsOverANewerStampNormallyToo", false, true, 2200, nullptr},
        RecoveryCase{"LongerPlayWinsAfterDamage", true, true, 2200,
                     "The local save was damaged and has been moved to "
                     "/data/preferences.db.damaged-20260101-120000. The Cloud copy was loaded."},
        RecoveryCase{"OfflinePlaysTheNewRecord", true, false, 5,
                     "The local save was damaged and has been moved to "
                     "/data/preferences.db.damaged-20260101-120000. The Cloud could not be "
                     "reached, so this game starts anew; the Cloud copy loads when it can be "
                     "reached."}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace menutest
