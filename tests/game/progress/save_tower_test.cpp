// The tower's saving in a booted game: the record to and from the preference store and the
// local games service, the order of operations, the fall-backs and the pop-ups.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>

#include "engine/core/log.h"
#include "engine/storage/preference_store.h"
#include "engine/storage/save_file.h"
#include "engine/ui/text.h"
#include "game/economy/ability_manager.h"
#include "game/economy/research_manager.h"
#include "game/feedback/pop_up_manager.h"
#include "game/progress/save.h"
#include "game/progress/save_string.h"
#include "game/progress/vorn_time.h"
#include "game/services/local_games_service.h"
#include "tests/game/game_fixture.h"
#include "tests/game/services/temp_folder.h"

namespace {

uint64_t clockNow = 638396640000000000;  // 2024-01-01 00:00
uint64_t FixedClock() {
    return clockNow;
}

// A save of the all-zero record with a few values set.
std::string SaveWith(uint64_t stamp, int bitcoin, float playTime = 0) {
    SaveRecord r;
    r.stamp = stamp;
    r.currencies[0] = bitcoin;
    r.totalPlaytime = playTime;
    r.loots[2] = 9;
    return FormatSaveString(r);
}

// The play time a save string holds: the second value of its first section.
std::string ValueOfPlayTime(const std::string& save) {
    const size_t begin = save.find('%') + 1;
    return save.substr(begin, save.find('%', begin) - begin);
}

SaveRecord Parsed(const std::string& text) {
    SaveRecord r;
    EXPECT_TRUE(ParseSaveString(text, r)) << text;
    return r;
}

class SaveGame : public gametest::GameFixture {
  protected:
    TempFolder folder;
    std::unique_ptr<engine::PreferenceStore> store;
    LocalGamesService service{folder.Path("cloud"), "tester", false};

    void SetUp() override {
        GameFixture::SetUp();
        clockNow = 638396640000000000;
        SetSaveClock(FixedClock);
        store = engine::PreferenceStore::Open(folder.Path("preferences.db"));
        ASSERT_NE(store, nullptr);
        world().SetService<engine::PreferenceStore>(store.get());
        GamesService::SetInstance(&service);
        engine.AddStepHook([this] { service.Pump(); });
        Boot();
    }
    void TearDown() override {
        SetSaveClock(nullptr);
        GameFixture::TearDown();
    }

    void SignIn() {
        service.SignIn(nullptr);
        service.Pump();
        ASSERT_TRUE(service.IsSignedIn());
    }
    // Delivers the service's answers until the tower has nothing left to do.
    void Settle() {
        for (int i = 0; i < 20 && tower().savePending(); ++i) service.Pump();
        ASSERT_FALSE(tower().savePending());
    }
    std::string Local() const { return store->GetString("SaveString"); }

    // The cloud copy, opened and read through the service as any client would.
    std::string Cloud(SavedGameHandle* metadata = nullptr) {
        SavedGameHandle handle;
        service.OpenCloudSave("Vorn_Save", [&](SavedGameStatus, SavedGameHandle h) { handle = h; });
        service.Pump();
        if (metadata) *metadata = handle;
        std::string text;
        service.ReadCloudSave(handle, [&](SavedGameStatus, std::vector<uint8_t> data) {
            text.assign(data.begin(), data.end());
        });
        service.Pump();
        return text;
    }
    void PutCloud(const std::string& text, double playedTime = 1) {
        SavedGameHandle handle;
        service.OpenCloudSave("Vorn_Save", [&](SavedGameStatus, SavedGameHandle h) { handle = h; });
        service.Pump();
        service.WriteCloudSave(handle, "seed", playedTime, {text.begin(), text.end()}, nullptr);
        service.Pump();
    }

    bool PopUpShows(const std::string& title, const std::string& message) {
        PopUpManager* p = PopUpManager::Instance;
        return p && p->shown() && p->titleText->text == title &&
               p->descriptionText->text == message;
    }
    void ClosePopUp() {
        if (PopUpManager::Instance && PopUpManager::Instance->shown())
            PopUpManager::Instance->OnClick();
    }
};

}  // namespace

TEST_F(SaveGame, EmptyTextLoadsANewGameWithPlayTimeFromNow) {
    engine.RunSteps(120);
    tower().Currencies[0] = 50;
    tower().TowerStats[3] = 4;
    tower().ResearchTime[1] = 7;
    ASSERT_TRUE(tower().LoadFromString(""));
    EXPECT_EQ(tower().Currencies[0], 0);
    EXPECT_EQ(tower().TowerStats[3], 0);
    EXPECT_EQ(tower().ResearchTime[1], 0);
    EXPECT_EQ(tower().TotalPlaytime(), 0.0);
    engine.RunSteps(60);
    EXPECT_NEAR(tower().TotalPlaytime(), 1.0, 1e-6);
}

TEST_F(SaveGame, SaveStringsInARowKeepThePlayTime) {
    engine.RunSteps(90);
    const double before = tower().TotalPlaytime();
    const std::string first = tower().GetSaveString();
    const std::string second = tower().GetSaveString();
    EXPECT_EQ(ValueOfPlayTime(first), ValueOfPlayTime(second));
    EXPECT_NEAR(tower().TotalPlaytime(), before, 1e-4);
    EXPECT_EQ(tower().LastSave, VornTime::Time());
}

TEST_F(SaveGame, SavingAtALargePlayTimeLeavesTheTotalUnchanged) {
    // A million seconds in, a float play time is 1/16 s coarse: re-anchoring on the stored
    // float would move the total by up to half of that at every save.
    ASSERT_TRUE(tower().LoadFromString(SaveWith(5, 10, 1e6f)));
    engine.RunSteps(7);
    const double before = tower().TotalPlaytime();
    ASSERT_NE(double(float(before)), before);
    tower().SaveLocal();
    EXPECT_EQ(tower().TotalPlaytime(), before);
    EXPECT_NEAR(Parsed(Local()).totalPlaytime, before, 0.5);  // the text stays a float
    engine.RunSteps(60);
    EXPECT_NEAR(tower().TotalPlaytime(), before + 1.0, 1e-9);
}

TEST_F(SaveGame, LoadKeepsTheAnchorAndRefreshesWhatDependsOnTheRecord) {
    engine.RunSteps(60);  // game clock running (the title screen's own load may have anchored)
    const double anchor = tower().LastSave;
    SaveRecord r;
    r.totalPlaytime = 1000;
    r.towerStats[Index(Stat::Firewall)] = 40;
    r.towerStats[Index(Stat::Range)] = 20;
    r.researchTime[Index(Research::Pwned)] = 1;  // started long enough ago
    r.abilities[Index(Ability::BoostMorale)] = 990;
    ASSERT_TRUE(tower().LoadFromString(FormatSaveString(r)));

    // The stored play time plus the game clock since the last anchoring; a load keeps it.
    ASSERT_EQ(tower().LastSave, anchor);
    EXPECT_NEAR(tower().TotalPlaytime(), 1000.0 + VornTime::Time() - anchor, 1e-9);
    EXPECT_GT(VornTime::Time() - anchor, 0.5);
    EXPECT_FLOAT_EQ(tower().transform().localScale.x, tower().GetTowerWidth());
    EXPECT_FLOAT_EQ(tower().transform().localScale.y, tower().GetTowerHeight());
    EXPECT_FLOAT_EQ(tower().GetTowerWidth(), 1.0f + 40 * 0.025f);
    EXPECT_TRUE(ResearchManager::Instance->IsResearchUnlocked(Research::Pwned));
    EXPECT_EQ(AbilityManager::Instance->Get(Ability::BoostMorale)->lastCast, 990.0f);
}

TEST_F(SaveGame, InvalidTextsLeaveTheRecordUntouched) {
    ASSERT_TRUE(tower().LoadFromString(SaveWith(5, 1234, 50)));
    engine.RunSteps(10);
    const TheTower& t = tower();
    const auto snapshot = [&t] {
        return std::make_tuple(t.TowerStats, t.Currencies, t.Loots, t.ResearchTime, t.Abilities,
                               t.HighestWaveCompleted, t.StartingLevel, t.PlayTimeSinceSave,
                               t.LastSave);
    };
    const auto before = snapshot();
    const std::string valid = SaveWith(6, 99);
    const size_t stat = valid.find('|') + 1;
    for (const std::string& text : {
             valid.substr(0, valid.rfind('|')),                   // a missing section
             valid.substr(0, valid.rfind('%')),                   // a short section
             std::string(valid).replace(stat, 1, "x"),            // a letter for a number
             std::string(valid).replace(stat, 1, ""),             // an empty value
             std::string(valid).replace(stat, 1, "99999999999"),  // a huge number
             valid + "|\xff",                                     // a byte that is not ASCII
         }) {
        EXPECT_FALSE(tower().LoadFromString(text)) << text;
        EXPECT_EQ(snapshot(), before) << text;
    }
    EXPECT_TRUE(engine::Log::Contains("Save rejected"));
}

TEST_F(SaveGame, SignedOutSavesWarnOnceAndWriteLocally) {
    tower().LoadLocal();
    tower().Currencies[0] = 10;
    tower().SaveCloud();
    EXPECT_TRUE(PopUpShows("Cloud error", "Unable to reach the Cloud, saving locally"));
    EXPECT_EQ(Parsed(Local()).currencies[0], 10);
    ClosePopUp();

    clockNow += 1;
    tower().Currencies[0] = 20;
    tower().SaveCloud();
    EXPECT_FALSE(PopUpManager::Instance->shown());
    EXPECT_EQ(Parsed(Local()).currencies[0], 20);
    EXPECT_EQ(ReadSaveStamp(Local()), clockNow);

    // A cloud save begins the series again.
    SignIn();
    tower().SaveCloud();
    Settle();
    EXPECT_EQ(Parsed(Cloud()).currencies[0], 20);
    EXPECT_FALSE(PopUpManager::Instance->shown());
}

TEST_F(SaveGame, NoSaveWritesBeforeTheFirstLoad) {
    SignIn();
    store->SetString("SaveString", SaveWith(100, 500));
    PutCloud(SaveWith(50, 300), 0);  // no longer than the local record: a later save replaces it
    for (int i = 0; i < 2; ++i) {
        tower().SaveCloud();
        tower().SaveLocal();
        Settle();
        EXPECT_EQ(Local(), SaveWith(100, 500));
        EXPECT_EQ(Cloud(), SaveWith(50, 300));
    }
    EXPECT_FALSE(tower().saveLoaded());

    // The load runs first; the saves held back then write the loaded record.
    clockNow += 10;
    tower().LoadLocal();
    Settle();
    EXPECT_EQ(tower().Currencies[0], 500);
    EXPECT_EQ(ReadSaveStamp(Local()), clockNow);
    EXPECT_EQ(Parsed(Local()).currencies[0], 500);
    EXPECT_EQ(Parsed(Cloud()).currencies[0], 500);
}

TEST_F(SaveGame, SaveAskedDuringACloudLoadWaitsForIt) {
    SignIn();
    // The first load of the run, and a later one after a record was loaded from the device.
    for (const bool loadedBefore : {false, true}) {
        SCOPED_TRACE(loadedBefore ? "a record was loaded before" : "the first load");
        const std::string local = loadedBefore ? SaveWith(10, 1) : "";
        store->SetString("SaveString", local);
        if (loadedBefore) tower().LoadLocal();
        PutCloud(SaveWith(200, 700));
        tower().LoadCloud();
        tower().SaveCloud();  // as the hub would, before the answers have come
        EXPECT_EQ(Local(), local);
        service.Pump();  // the open
        EXPECT_EQ(Local(), local);
        Settle();
        EXPECT_EQ(tower().Currencies[0], 700);
        EXPECT_EQ(Parsed(Local()).currencies[0], 700);
        EXPECT_EQ(Parsed(Cloud()).currencies[0], 700);
    }
}

TEST_F(SaveGame, CloudLoadTakesTheNewerCopy) {
    SignIn();
    struct Case {
        uint64_t localStamp, cloudStamp;
        int expectedBitcoin;
    };
    // Bitcoin 1 is the local copy's, 2 the cloud's.
    for (const Case c : {Case{20, 10, 1}, Case{10, 20, 2}, Case{15, 15, 2}, Case{0, 0, 2}}) {
        store->SetString("SaveString", SaveWith(c.localStamp, 1));
        PutCloud(SaveWith(c.cloudStamp, 2));
        tower().LoadCloud();
        Settle();
        EXPECT_EQ(tower().Currencies[0], c.expectedBitcoin) << c.localStamp << "/" << c.cloudStamp;
    }
}

TEST_F(SaveGame, FirstRunWithNothingStoredStartsANewGame) {
    SignIn();
    engine.RunSteps(30);
    tower().Currencies[0] = 77;
    tower().LoadCloud();
    Settle();
    EXPECT_EQ(tower().Currencies[0], 0);
    EXPECT_EQ(tower().TotalPlaytime(), 0.0);
    EXPECT_TRUE(tower().saveLoaded());
}

TEST_F(SaveGame, InvalidCopyIsPassedOverAndKept) {
    SignIn();
    const std::string corrupt = SaveWith(900, 5).replace(5, 1, "x");
    store->SetString("SaveString", corrupt);  // newer, but not a save
    PutCloud(SaveWith(100, 2));
    tower().LoadCloud();
    Settle();
    EXPECT_EQ(tower().Currencies[0], 2);
    EXPECT_EQ(store->GetString("RejectedLocalSave"), corrupt);
}

TEST_F(SaveGame, InvalidLocalCopyStartsANewGameAndIsKept) {
    const std::string corrupt = SaveWith(900, 5).replace(5, 1, "x");
    store->SetString("SaveString", corrupt);
    tower().Currencies[0] = 66;
    tower().LoadLocal();
    EXPECT_TRUE(tower().saveLoaded());
    EXPECT_EQ(tower().Currencies[0], 0);
    EXPECT_EQ(store->GetString("RejectedLocalSave"), corrupt);
    tower().SaveLocal();  // the game goes on saving
    EXPECT_EQ(Parsed(Local()).currencies[0], 0);
}

TEST_F(SaveGame, FailedCloudLoadFallsBackToTheLocalCopy) {
    SignIn();
    store->SetString("SaveString", SaveWith(10, 42));
    PutCloud(SaveWith(20, 99));

    // The open fails: a pop-up names the status, then the local copy loads.
    service.FailNext(SavedGameStatus::TimeoutError);
    tower().LoadCloud();
    Settle();
    EXPECT_TRUE(PopUpShows("Save State", "Error opening game: TimeoutError"));
    EXPECT_EQ(tower().Currencies[0], 42);
    ClosePopUp();

    // The read fails: a log line, then the local copy loads.
    tower().Currencies[0] = 0;
    engine::Log::ClearRecent();
    tower().LoadCloud();
    service.FailNext(SavedGameStatus::InternalError);  // after the open was asked: the read
    Settle();
    EXPECT_TRUE(engine::Log::Contains("Error reading game: InternalError"));
    EXPECT_FALSE(PopUpManager::Instance->shown());
    EXPECT_EQ(tower().Currencies[0], 42);
}

TEST_F(SaveGame, CloudCopyIsBuiltAfterTheLocalOne) {
    SignIn();
    tower().LoadLocal();
    engine.RunSteps(60);
    tower().SaveCloud();
    const uint64_t localStamp = ReadSaveStamp(Local());
    clockNow += 5000000;  // half a second before the saved game opens
    Settle();
    SavedGameHandle meta;
    const std::string cloud = Cloud(&meta);
    EXPECT_EQ(ReadSaveStamp(cloud), localStamp + 5000000);
    EXPECT_EQ(meta.description, "Saved game at 2024-01-01 00:00:00");
    EXPECT_NEAR(meta.playedTimeSeconds, Parsed(cloud).totalPlaytime, 1e-9);
    EXPECT_NEAR(meta.playedTimeSeconds, 1.0, 1e-4);
    EXPECT_TRUE(engine::Log::Contains("Success"));
}

TEST_F(SaveGame, FailedCloudSaveKeepsTheLocalCopy) {
    SignIn();
    tower().LoadLocal();
    tower().Currencies[0] = 31;
    service.FailNext(SavedGameStatus::AuthenticationError);
    tower().SaveCloud();
    Settle();
    EXPECT_TRUE(PopUpShows("Save State", "Error opening game: AuthenticationError"));
    EXPECT_EQ(Parsed(Local()).currencies[0], 31);
    EXPECT_EQ(tower().Currencies[0], 31);  // a failed save loads nothing
    EXPECT_EQ(Cloud(), "");
}

TEST_F(SaveGame, ResetLeavesANewGameInBothCopies) {
    SignIn();
    PutCloud(SaveWith(10, 600, 5000));
    tower().LoadCloud();
    Settle();
    tower().upgradedFiring = tower().ShockWaveUnlocked = true;
    tower().ResetSave();
    Settle();
    SaveRecord fresh;
    fresh.stamp = clockNow;
    EXPECT_EQ(Parsed(Local()), fresh);
    EXPECT_EQ(tower().Currencies[0], 0);
    EXPECT_EQ(tower().TotalPlaytime(), 0.0);
    EXPECT_FALSE(tower().upgradedFiring || tower().ShockWaveUnlocked);
    // A reset is sent as a reset: it replaces the cloud's longer-played copy, so no other
    // machine or later load brings the old progress back.
    EXPECT_EQ(Parsed(Cloud()), fresh);
    tower().Currencies[0] = 77;
    tower().LoadCloud();
    Settle();
    EXPECT_EQ(tower().Currencies[0], 0);
}

TEST_F(SaveGame, QuitSavesAndWaitsForTheCloudWrite) {
    SignIn();
    tower().LoadCloud();
    Settle();
    tower().Currencies[0] = 321;
    engine.Quit();
    EXPECT_FALSE(tower().savePending());
    EXPECT_EQ(Parsed(Local()).currencies[0], 321);
    EXPECT_EQ(Parsed(Cloud()).currencies[0], 321);
}

TEST_F(SaveGame, QuitDuringTheFirstCloudLoadSavesTheLoadedRecord) {
    SignIn();
    PutCloud(SaveWith(10, 800));
    tower().LoadCloud();
    engine.Quit();
    EXPECT_EQ(tower().Currencies[0], 800);
    EXPECT_EQ(Parsed(Local()).currencies[0], 800);
}

TEST_F(SaveGame, WithoutAStoreSavingLocallyOnlyLogs) {
    world().SetService<engine::PreferenceStore>(nullptr);
    tower().LoadLocal();
    EXPECT_TRUE(tower().saveLoaded());
    tower().SaveLocal();
    EXPECT_TRUE(engine::Log::Contains("No preference store"));
    EXPECT_FALSE(store->HasKey("SaveString"));
}

TEST_F(SaveGame, LegacySaveKeepsTheBitcoinBalance) {
    engine::SaveFile file(folder.Path("save.txt"));
    world().SetService<engine::SaveFile>(&file);
    Save& save = world().CreateObject("Save").AddComponent<Save>();
    save.Saving();  // before the first load: nothing is written
    EXPECT_FALSE(file.KeyExists("bitcoin"));
    ASSERT_TRUE(tower().LoadFromString(""));
    tower().Currencies[0] = 17;
    save.Loading();  // no key yet: the balance stays
    EXPECT_EQ(tower().Currencies[0], 17);
    save.Saving();
    EXPECT_EQ(file.Load("bitcoin"), 17);
    tower().Currencies[0] = 3;
    engine.Step();  // the component starts: it loads
    EXPECT_EQ(tower().Currencies[0], 17);
}
