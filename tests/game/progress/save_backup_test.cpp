// Backups of replaced records: what counts as losing progress, the names, the newest 20, a
// failed write; then in a booted game, the copy a cloud load passes over is kept and imports
// back exactly, and a backup that cannot be written stops no load.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/save_commands.h"
#include "engine/core/log.h"
#include "engine/storage/file_io.h"
#include "engine/storage/preference_store.h"
#include "engine/ui/text.h"
#include "game/feedback/pop_up_manager.h"
#include "game/progress/save_backups.h"
#include "game/progress/save_string.h"
#include "game/services/local_games_service.h"
#include "game/ui/toaster.h"
#include "tests/game/game_fixture.h"
#include "tests/game/services/temp_folder.h"

namespace {

// Stamps count 100-nanosecond ticks, so a test sets the time by changing this variable. It is
// shared by the whole file and the tests move it, so each fixture that installs FixedClock puts it
// back to midnight first.
uint64_t clockNow = 638396640000000000;  // 2024-01-01 00:00 local
uint64_t FixedClock() {
    return clockNow;
}
// One second in stamp units: 10,000,000 ticks of 100 ns. Backup names resolve to whole seconds, so
// adding this once turns 20240101-000000 into 20240101-000001.
constexpr uint64_t kSecond = 10'000'000;

// Builds a valid save text with some progress in it. The research time is the same in every record
// made here, so two of them with equal bitcoin and firewall differ only in stamp and play time,
// which the tests use as "the same progress".
std::string Save(uint64_t stamp, float playTime, int bitcoin, int firewall = 0) {
    SaveRecord r;
    r.stamp = stamp;
    r.totalPlaytime = playTime;
    r.currencies[0] = bitcoin;
    r.towerStats[Index(Stat::Firewall)] = firewall;
    r.researchTime[2] = 12.5f;
    return FormatSaveString(r);
}

// Sets only the stamp and the play time and leaves the rest at the defaults of SaveRecord. That
// makes a record which may have been open for long but has nothing to lose.
std::string NewGame(float playTime) {
    SaveRecord r;
    r.stamp = 7;
    r.totalPlaytime = playTime;
    return FormatSaveString(r);
}

// Uses EXPECT because gtest's ASSERT macros need a function that returns void. On a bad text the
// test is marked failed and goes on with whatever the parser left in the record.
SaveRecord Parsed(const std::string& text) {
    SaveRecord r;
    EXPECT_TRUE(ParseSaveString(text, r)) << text;
    return r;
}

// The backup files in a folder, oldest first.
std::vector<std::string> Backups(const std::string& data) {
    std::vector<std::string> names;
    std::error_code ec;
    // With the error code, a missing folder gives an empty list instead of an exception, so "no
    // backups yet" can be checked like any other count.
    for (const auto& e : std::filesystem::directory_iterator(data + "/backups", ec))
        if (e.path().filename() != ".write-order")  // the game's own list of them
            names.push_back(e.path().filename().string());
    // Directory order is unspecified. Sorting by name gives time order because the names start
    // with a fixed-width date and time; a name such as notes.txt comes after the ones that start
    // with a digit.
    std::sort(names.begin(), names.end());
    return names;
}

// Calls the backup functions directly, with no booted game: a temporary data folder and a clock
// that stands still unless the test moves it, so whole file names can be compared.
class SaveBackups : public ::testing::Test {
  protected:
    TempFolder folder;
    // Initialised from folder, so it must stay declared after it.
    std::string data = folder.Path();

    void SetUp() override {
        engine::Log::SetQuiet(true);
        // An earlier test may have moved the clock, and the names expected below are counted from
        // midnight.
        clockNow = 638396640000000000;
        SetSaveClock(FixedClock);
    }
    void TearDown() override {
        SetSaveClock(nullptr);
        engine::Log::SetQuiet(false);
    }
};

}  // namespace

// A backup is needed only when the replaced record holds progress that the replacement lacks.
// Stamp and play time alone do not count: 2 and 30 against 5 and 100, with 40 bitcoin on both
// sides, needs none.
TEST_F(SaveBackups, NothingToLoseWritesNone) {
    const std::string played = Save(5, 100, 40);
    const std::pair<const char*, std::string> cases[] = {
        {"no record", ""},
        {"an invalid record", "5%oops"},
        {"a new game, however long played", NewGame(900)},
        {"the same progress, older and shorter played", Save(2, 30, 40)},
    };
    for (const auto& [what, replaced] : cases) {
        const SaveBackup b = BackUpReplacedSave(data, replaced, played, SaveBackupReason::CloudWon);
        EXPECT_FALSE(b.needed) << what;
        EXPECT_EQ(b.path, "") << what;
    }
    // Not even the empty folder may be left behind when there was nothing to write.
    EXPECT_FALSE(std::filesystem::exists(data + "/backups"));
    // A reset's replacement is the empty text: any progress is lost to it.
    EXPECT_TRUE(ReplacementLosesProgress(played, ""));
    // The replacement is richer here, 41 bitcoin against 40, and it still counts as a loss: having
    // more of something does not make it the same progress.
    EXPECT_TRUE(ReplacementLosesProgress(played, Save(5, 100, 41)));
}

TEST_F(SaveBackups, WritesTheReplacedRecordInTheImportedFormUnderItsReason) {
    // The appended section is not part of what Save formats. It shows that the backup is the
    // parsed record written out again, not a copy of the input bytes.
    const std::string replaced = Save(638000000000000000, 1234.5f, 40, 7) + "|extra";
    const SaveBackup b = BackUpReplacedSave(data, replaced, "", SaveBackupReason::Reset);
    ASSERT_TRUE(b.needed);
    EXPECT_EQ(b.error, "");
    EXPECT_EQ(b.path, data + "/backups/20240101-000000-reset.txt");
    // The game's own text: what --import-save takes, the stamp kept, extra sections dropped.
    EXPECT_EQ(engine::ReadFile(b.path, nullptr).value_or(""),
              Save(638000000000000000, 1234.5f, 40, 7));
    // A second one in the same second gets a name of its own.
    const SaveBackup again = BackUpReplacedSave(data, replaced, "", SaveBackupReason::Reset);
    // The number starts at 2 and is added only when the plain name is taken. The reason is part of
    // the name, so the import backup below, made in the same second, needs no number.
    EXPECT_EQ(again.path, data + "/backups/20240101-000000-reset-2.txt");
    EXPECT_EQ(BackUpReplacedSave(data, replaced, "", SaveBackupReason::Import).path,
              data + "/backups/20240101-000000-import.txt");
}

TEST_F(SaveBackups, OnlyTheNewestTwentyAreKept) {
    std::filesystem::create_directories(data + "/backups");
    // Files that are not backups stay whatever their age.
    folder.Write("backups/notes.txt", "mine");
    folder.Write("backups/20000101-000000-unknown.txt", "not a reason");
    // Writes 21 backups, stamped 00:00:01 to 00:00:21 and holding 100 to 120 bitcoin. The
    // twentieth, at i == 19, reaches the limit without removing anything; the next one pushes the
    // first out.
    for (int i = 0; i < 21; ++i) {
        clockNow += kSecond;
        const SaveBackup b =
            BackUpReplacedSave(data, Save(1, 1, 100 + i), "", SaveBackupReason::CloudWon);
        ASSERT_FALSE(b.path.empty()) << b.error;
        if (i == 19) {
            ASSERT_EQ(Backups(data).size(), 22u);  // twenty, and the two that are not backups
        }
    }
    // Sorted, the list is the unknown-reason file of 2000 at index 0, the twenty backups at 1 to
    // 20, and notes.txt at 21. Index 1 was written at i == 1, hence the 101 bitcoin checked below.
    const std::vector<std::string> names = Backups(data);
    ASSERT_EQ(names.size(), 22u);
    EXPECT_EQ(names.front(), "20000101-000000-unknown.txt");
    // The first (00:00:01) is gone, the second (00:00:02) is the oldest left.
    EXPECT_EQ(names[1], "20240101-000002-cloud-won.txt");
    EXPECT_EQ(names[20], "20240101-000021-cloud-won.txt");
    EXPECT_EQ(names.back(), "notes.txt");
    EXPECT_EQ(
        Parsed(engine::ReadFile(data + "/backups/" + names[1], nullptr).value_or("")).currencies[0],
        101);
}

// The name alone decides what pruning may delete, so the match is strict: eight and six digits, a
// known reason, and an optional number from 2 up without a leading zero. A half-written temporary
// file and a user's own file must both be refused.
TEST_F(SaveBackups, NamesThatArePrunedAreOnlyBackups) {
    const std::pair<const char*, bool> cases[] = {
        {"20240101-000000-reset.txt", true},
        {"20240101-235959-cloud-won.txt", true},
        {"20240101-000000-local-won-3.txt", true},
        {"20240101-000000-import-12.txt", true},
        {"20240101-000000-import-1.txt", false},
        {"20240101-000000-import-02.txt", false},
        {"20240101-000000-other.txt", false},
        {"2024010-000000-reset.txt", false},
        {"20240101-00000a-reset.txt", false},
        {"20240101-000000-reset.txt.tmp-12-0", false},
        {"progress-before-link-20240101T000000Z.txt", false},
        {"notes.txt", false},
    };
    for (const auto& [name, backup] : cases) EXPECT_EQ(IsSaveBackupName(name), backup) << name;
}

TEST_F(SaveBackups, AFailedWriteIsReportedNotAPath) {
    // A plain file at the folder's path makes the write fail for any user, root included, which
    // permission bits would not do.
    folder.Write("backups", "a file where the folder goes");
    const SaveBackup b = BackUpReplacedSave(data, Save(1, 1, 5), "", SaveBackupReason::Reset);
    // needed stays true although nothing was written, so a caller can tell "nothing to keep" from
    // "could not keep it"; an empty path alone means either.
    EXPECT_TRUE(b.needed);
    EXPECT_EQ(b.path, "");
    EXPECT_NE(b.error, "");
}

namespace {

// The networked service's rule: copies from many machines compare by played time.
class PlayedTimeService : public LocalGamesService {
  public:
    using LocalGamesService::LocalGamesService;
    bool ComparesPlayedTime() const override { return true; }
};

// A booted game with a real preference store and a local cloud that compares played time. The
// store and the service are in place before Boot, and sign-in is finished before a test starts, so
// a test only has to set up the two copies and load.
class LoadBackups : public gametest::GameFixture {
  protected:
    TempFolder folder;
    std::string data = folder.Path();
    std::unique_ptr<engine::PreferenceStore> store;
    PlayedTimeService service{folder.Path("cloud"), "tester", false};

    void SetUp() override {
        GameFixture::SetUp();
        clockNow = 638396640000000000;
        SetSaveClock(FixedClock);
        store = engine::PreferenceStore::Open(folder.Path("preferences.db"));
        // A fatal failure here makes gtest skip the test body, so no test runs without a store.
        ASSERT_NE(store, nullptr);
        world().SetService<engine::PreferenceStore>(store.get());
        GamesService::SetInstance(&service);
        // The service answers only when pumped, so each engine step delivers what is waiting. The
        // helpers also pump by hand to get an answer without stepping the game.
        engine.AddStepHook([this] { service.Pump(); });
        Boot();
        service.SignIn(nullptr);
        service.Pump();
        ASSERT_TRUE(service.IsSignedIn());
        // Drops the messages of boot and sign-in, so that a later Log::Contains finds only what
        // the load wrote.
        engine::Log::ClearRecent();
    }
    void TearDown() override {
        SetSaveClock(nullptr);
        GameFixture::TearDown();
    }
    // Writes to the cloud through the service itself, past the tower. The first Pump runs the
    // callback that fills in the handle, so it has to come before the write; the second completes
    // the write.
    void PutCloud(const std::string& text, double playedTime) {
        SavedGameHandle handle;
        service.OpenCloudSave("Vorn_Save", [&](SavedGameStatus, SavedGameHandle h) { handle = h; });
        service.Pump();
        service.WriteCloudSave(handle, "seed", playedTime, {text.begin(), text.end()}, nullptr);
        service.Pump();
    }
    // Both copies, then a cloud load and a step for the notice.
    void LoadBoth(const std::string& local, const std::string& cloud) {
        ASSERT_TRUE(store->SetString("SaveString", local));
        PutCloud(cloud, Parsed(cloud).totalPlaytime);
        tower().LoadCloud();
        // Pumps until the tower has its answer. The limit of 20 turns a load that never finishes
        // into a failed assertion instead of a hung test.
        for (int i = 0; i < 20 && tower().savePending(); ++i) service.Pump();
        ASSERT_FALSE(tower().savePending());
        engine.Step();
    }
    // Gives an empty text when no toast is up, so a missing notice fails the comparison instead of
    // crashing the test.
    std::string Toast() {
        engine::GameObject* t = Toaster::Instance ? Toaster::Instance->shown() : nullptr;
        return t ? t->FindChild("Text")->GetComponent<engine::Text>()->text : "";
    }
};

}  // namespace

TEST_F(LoadBackups, TheCopyALoadPassesOverIsKeptUnlessItHoldsTheSameProgress) {
    struct Case {
        const char* what;
        std::string local, cloud;
        int loadedBitcoin;
        const char* kept;  // the backup's name after its stamp; "" for none
    };
    // In this order: the service keeps a cloud write only when it was played longer.
    const Case cases[] = {
        {"local loses to a longer-played cloud copy", Save(900, 100, 40), Save(800, 5000, 600), 600,
         "cloud-won.txt"},
        {"cloud loses to a longer-played local copy", Save(800, 9000, 700), Save(900, 6000, 40),
         700, "local-won.txt"},
        {"the same progress, played a little longer", Save(900, 7000, 40), Save(800, 7030, 40), 40,
         ""},
        {"a new game passed over", NewGame(10), Save(800, 8000, 600), 600, ""},
    };
    for (const Case& c : cases) {
        // The clock stands still, so a backup left from an earlier case would spoil the count of
        // one and could force a number onto the next name.
        std::filesystem::remove_all(data + "/backups");
        LoadBoth(c.local, c.cloud);
        EXPECT_EQ(tower().Currencies[0], c.loadedBitcoin) << c.what;
        const std::vector<std::string> names = Backups(data);
        if (std::string(c.kept).empty()) {
            EXPECT_TRUE(names.empty()) << c.what;
            continue;
        }
        ASSERT_EQ(names.size(), 1u) << c.what;
        EXPECT_EQ(names[0], std::string("20240101-000000-") + c.kept) << c.what;
        const std::string path = data + "/backups/" + names[0];
        // The copy that lost is the one whose bitcoin was not loaded: in the first case 600 was
        // loaded and the local copy has 40, so the local one is expected. The case with 40 on both
        // sides has already left the loop.
        const std::string& lost =
            c.loadedBitcoin == Parsed(c.local).currencies[0] ? c.cloud : c.local;
        EXPECT_EQ(engine::ReadFile(path, nullptr).value_or(""), lost) << c.what;
        EXPECT_TRUE(engine::Log::Contains("was kept in " + path)) << c.what;
        EXPECT_EQ(Toast(), "Earlier progress backed up to\nbackups/" + names[0]) << c.what;
    }
}

// Goes the whole way round: the local copy loses and is backed up, the winner is saved over it,
// and importing the backup restores it.
TEST_F(LoadBackups, ABackupOfTheLostLocalCopyImportsItBackExactly) {
    const std::string local = Save(900, 100, 40, 7);
    LoadBoth(local, Save(800, 5000, 600));
    ASSERT_EQ(Backups(data).size(), 1u);
    const std::string backup = data + "/backups/" + Backups(data)[0];
    tower().SaveLocal();  // the cloud's record replaces the local copy
    ASSERT_EQ(Parsed(store->GetString("SaveString")).currencies[0], 600);

    // Moves on a second, so that the import has a stamp and a backup name different from those of
    // the load.
    clockNow += kSecond;
    ::testing::internal::CaptureStdout();
    ASSERT_EQ(app::ImportSave(data, backup), 0);
    const std::string out = ::testing::internal::GetCapturedStdout();
    SaveRecord expected = Parsed(local);
    // The import stamps the record with the current time, and that is the only field allowed to
    // differ from the lost copy.
    expected.stamp = clockNow;
    EXPECT_EQ(Parsed(store->GetString("SaveString")), expected);
    // The import over the cloud's record kept that one in turn, and said where.
    const std::string kept = data + "/backups/20240101-000001-import.txt";
    EXPECT_NE(out.find("kept in " + kept), std::string::npos) << out;
    EXPECT_EQ(Parsed(engine::ReadFile(kept, nullptr).value_or("")).currencies[0], 600);
}

// The load must go through even if the loser cannot be written to a file. The record then goes to
// the preference store, and the notice names the key instead of a file.
TEST_F(LoadBackups, ABackupThatCannotBeWrittenStopsNoLoad) {
    folder.Write("backups", "a file where the folder goes");
    LoadBoth(Save(900, 100, 40), Save(800, 5000, 600));
    EXPECT_EQ(tower().Currencies[0], 600);
    EXPECT_TRUE(tower().saveLoaded());
    EXPECT_TRUE(engine::Log::Contains("could not be backed up"));
    EXPECT_EQ(Toast(),
              "Earlier progress kept in the save store\nunder KeptSave-cloud-won (see the log)");
    EXPECT_EQ(tower().lastSaveBackup().path, "");
}

TEST_F(LoadBackups, AReadOnlyBackupsFolderStopsNoLoad) {
    // Permission bits do not hold root back, so the write would succeed and the test would prove
    // nothing.
    if (::geteuid() == 0) GTEST_SKIP() << "root writes into a read-only folder";
    std::filesystem::create_directories(data + "/backups");
    std::filesystem::permissions(
        data + "/backups", std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    LoadBoth(Save(900, 100, 40), Save(800, 5000, 600));
    // Given back before the checks, so the folder can be listed and later removed. A fatal failure
    // inside LoadBoth returns only from that helper, so this line still runs.
    std::filesystem::permissions(data + "/backups", std::filesystem::perms::owner_all);
    EXPECT_EQ(tower().Currencies[0], 600);
    EXPECT_TRUE(engine::Log::Contains("could not be backed up"));
    EXPECT_TRUE(Backups(data).empty());
}

TEST_F(SaveBackups, PrunedInTheOrderWrittenWhenTheClockStepsBack) {
    std::filesystem::create_directories(data + "/backups");
    // Two backups from before the game kept its list: they go first, by name.
    folder.Write("backups/20230101-000000-reset.txt", Save(1, 1, 1));
    folder.Write("backups/20230101-000001-reset.txt", Save(1, 1, 2));
    // With the two older files these eighteen make exactly twenty, so nothing has been pruned yet
    // and the next write is the first to remove one.
    for (int i = 0; i < 18; ++i) {
        clockNow += kSecond;
        ASSERT_NE(
            BackUpReplacedSave(data, Save(1, 1, 100 + i), "", SaveBackupReason::CloudWon).path, "");
    }
    ASSERT_EQ(Backups(data).size(), 20u);
    // The clock goes a day back: the file just written carries the smallest stamp of all.
    clockNow -= 86400 * kSecond;
    // This one is named 20231231-000018, ahead of all the 2024 files although it was written last.
    // It is the 21st, so the first listed by name among the old files goes.
    const SaveBackup b = BackUpReplacedSave(data, Save(1, 1, 500), "", SaveBackupReason::CloudWon);
    ASSERT_NE(b.path, "") << b.error;
    EXPECT_TRUE(std::filesystem::exists(b.path));
    EXPECT_FALSE(std::filesystem::exists(data + "/backups/20230101-000000-reset.txt"));
    EXPECT_TRUE(std::filesystem::exists(data + "/backups/20230101-000001-reset.txt"));
    // Two more after it: the oldest written go, the one written after the step stays.
    for (int i = 0; i < 2; ++i) {
        clockNow += kSecond;
        ASSERT_NE(BackUpReplacedSave(data, Save(1, 1, 600 + i), "", SaveBackupReason::Reset).path,
                  "");
    }
    // The two extra writes remove the remaining file of January 2023 and then 20240101-000001.
    // Pruning by name would have taken this file at the second write instead, which is what the
    // check tells apart.
    EXPECT_TRUE(std::filesystem::exists(b.path));
    EXPECT_FALSE(std::filesystem::exists(data + "/backups/20230101-000001-reset.txt"));
    EXPECT_FALSE(std::filesystem::exists(data + "/backups/20240101-000001-cloud-won.txt"));
    EXPECT_TRUE(std::filesystem::exists(data + "/backups/20240101-000002-cloud-won.txt"));
    EXPECT_EQ(Backups(data).size(), 20u);
}

namespace {

// One machine's rule (the local games service): stamps, unless played time says the clock lied.
class ClockStepLoads : public gametest::GameFixture {
  protected:
    TempFolder folder;
    std::string data = folder.Path();
    std::unique_ptr<engine::PreferenceStore> store;
    LocalGamesService service{folder.Path("cloud"), "tester", false};
    // The same cloud folder and player, but offline. Tests make it the current service to cut the
    // game off while the other one can still read the cloud.
    LocalGamesService unreachable{folder.Path("cloud"), "tester", true};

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
        service.SignIn(nullptr);
        service.Pump();
        ASSERT_TRUE(service.IsSignedIn());
        engine::Log::ClearRecent();
    }
    void TearDown() override {
        // The services are members of this fixture, so the global pointer is cleared before they
        // are destroyed.
        GamesService::SetInstance(nullptr);
        SetSaveClock(nullptr);
        GameFixture::TearDown();
    }
    void PutCloud(const std::string& text) {
        SavedGameHandle handle;
        service.OpenCloudSave("Vorn_Save", [&](SavedGameStatus, SavedGameHandle h) { handle = h; });
        service.Pump();
        service.WriteCloudSave(handle, "seed", Parsed(text).totalPlaytime,
                               {text.begin(), text.end()}, nullptr);
        service.Pump();
    }
    // Reads the stored copy straight from the service, so a test sees what really reached the
    // cloud and not what the tower holds. Opening and reading each need their own Pump.
    std::string Cloud() {
        SavedGameHandle handle;
        service.OpenCloudSave("Vorn_Save", [&](SavedGameStatus, SavedGameHandle h) { handle = h; });
        service.Pump();
        std::string text;
        service.ReadCloudSave(handle, [&](SavedGameStatus, std::vector<uint8_t> bytes) {
            text.assign(bytes.begin(), bytes.end());
        });
        service.Pump();
        return text;
    }
    void LoadCloud() {
        tower().LoadCloud();
        for (int i = 0; i < 20 && tower().savePending(); ++i) service.Pump();
        ASSERT_FALSE(tower().savePending());
        engine.Step();
    }
};

// The save stamp of `unixSeconds` in the time zone `tz`.
uint64_t StampIn(const char* tz, int64_t unixSeconds) {
    const char* old = std::getenv("TZ");
    // Copied because setenv may overwrite the storage that getenv points to.
    const std::string saved = old ? old : "";
    // TZ belongs to the whole process and the stamp is made from local time, so the zone is
    // switched just for this one conversion. tzset makes the C library take up the change.
    setenv("TZ", tz, 1);
    tzset();
    const uint64_t stamp = SaveStampFromUnix(unixSeconds, 0);
    // An unset TZ is not the same as an empty one, so it is removed again and not set to an empty
    // text.
    if (old) {
        setenv("TZ", saved.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
    return stamp;
}

}  // namespace

TEST_F(ClockStepLoads, TheLongerPlayedCopyWinsOverANewerStampAfterAStepBack) {
    constexpr int64_t kNoon = 1704110400;  // 2024-01-01 12:00 UTC
    struct Case {
        const char* what;
        uint64_t cloudStamp, localStamp;
    };
    // Noon UTC is 02:00 on 2 January at UTC+14, and an hour later it is 01:00 on 1 January at
    // UTC-12, 25 hours less. The Etc zones have their sign reversed: GMT+12 lies west of
    // Greenwich. In the second case 864,000,000,000 ticks are one day.
    const Case cases[] = {
        // Online at UTC+14, then three missions offline at UTC-12 an hour later: the local
        // copy's stamp is 25 hours older, its play time longer.
        {"a time zone moved west", StampIn("Pacific/Kiritimati", kNoon),
         StampIn("Etc/GMT+12", kNoon + 3600)},
        {"the clock a day back", 638396640000000000, 638396640000000000 - 864000000000ull},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all(data + "/backups");
        // The cloud: the online copy, stamped later by the clock, played less.
        PutCloud(Save(c.cloudStamp, 4000, 600));
        // Played 5000 against the cloud's 4000, so this copy has to win although its stamp is
        // older; the cloud's 600 bitcoin is then what the backup must hold.
        ASSERT_TRUE(store->SetString("SaveString", Save(c.localStamp, 5000, 900)));
        LoadCloud();
        EXPECT_EQ(tower().Currencies[0], 900) << c.what;
        const std::vector<std::string> names = Backups(data);
        ASSERT_EQ(names.size(), 1u) << c.what;
        EXPECT_TRUE(names[0].ends_with("-local-won.txt")) << names[0];
        EXPECT_EQ(Parsed(engine::ReadFile(data + "/backups/" + names[0], nullptr).value_or(""))
                      .currencies[0],
                  600)
            << c.what;
    }
}

TEST_F(ClockStepLoads, AResetWhileTheCloudIsUnreachableIsSentAsAResetAtTheNextSignIn) {
    PutCloud(Save(clockNow, 9000, 700));
    ASSERT_TRUE(store->SetString("SaveString", Save(clockNow, 9000, 700)));
    LoadCloud();
    ASSERT_EQ(tower().Currencies[0], 700);
    // Offline: the reset reaches only the local copy.
    GamesService::SetInstance(&unreachable);
    clockNow += kSecond;
    tower().ResetSave();
    for (int i = 0; i < 5; ++i) engine.Step();
    ASSERT_EQ(tower().Currencies[0], 0);
    // Checks that the reset did not get through, otherwise the rest of the test would pass without
    // a pending reset.
    ASSERT_EQ(Parsed(Cloud()).currencies[0], 700);

    // The next sign-in: the cloud's longer copy does not undo the reset, it is replaced by it.
    GamesService::SetInstance(&service);
    clockNow += kSecond;
    LoadCloud();
    // The step at the end of LoadCloud can leave a save under way, so it is pumped to its end
    // before the cloud is read.
    for (int i = 0; i < 20 && tower().savePending(); ++i) service.Pump();
    EXPECT_EQ(tower().Currencies[0], 0);
    EXPECT_EQ(Parsed(Cloud()).currencies[0], 0);
    // The mark must be gone once the reset has reached the cloud, or a later load would treat the
    // cloud's copy as one to be replaced again.
    EXPECT_FALSE(store->HasKey(TheTower::PENDING_RESET_KEY));
    // The cloud copy it replaced is kept, and from now on the usual rule holds.
    EXPECT_EQ(Backups(data).size(), 2u);  // the reset's and the cloud copy's
    // Longer played than the earlier 9000, so the service accepts the write, and stamped ahead of
    // the clock. It wins the next load only if the reset is really over.
    PutCloud(Save(clockNow + kSecond, 9999, 800));
    LoadCloud();
    EXPECT_EQ(tower().Currencies[0], 800);
}

TEST_F(ClockStepLoads, AnImportBeatsALongerPlayedCloudCopyAndReachesIt) {
    PutCloud(Save(clockNow, 9000, 700));
    // Played for 10 against the cloud's 9000. By the usual rule the cloud would win even against
    // the fresh stamp of the import, so the player's explicit choice has to override the
    // comparison.
    folder.Write("import.txt", Save(5, 10, 42));
    clockNow += kSecond;
    ::testing::internal::CaptureStdout();
    ASSERT_EQ(app::ImportSave(data, data + "/import.txt"), 0);
    ::testing::internal::GetCapturedStdout();
    LoadCloud();
    for (int i = 0; i < 20 && tower().savePending(); ++i) service.Pump();
    EXPECT_EQ(tower().Currencies[0], 42);
    EXPECT_EQ(Parsed(Cloud()).currencies[0], 42);
}

TEST_F(ClockStepLoads, ALoserWhoseBackupCannotBeWrittenIsKeptInTheStore) {
    folder.Write("backups", "a file where the folder goes");
    // Older by a second and played for less, so the cloud wins by stamp and by play time alike.
    const std::string local = Save(clockNow - kSecond, 100, 40);
    PutCloud(Save(clockNow, 5000, 600));
    ASSERT_TRUE(store->SetString("SaveString", local));
    LoadCloud();
    ASSERT_EQ(tower().Currencies[0], 600);
    EXPECT_EQ(store->GetString("KeptSave-cloud-won"), local);
    EXPECT_EQ(tower().lastSaveBackup().storeKey, "KeptSave-cloud-won");
    EXPECT_TRUE(engine::Log::Contains("under \"KeptSave-cloud-won\""));
    engine::GameObject* t = Toaster::Instance ? Toaster::Instance->shown() : nullptr;
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->FindChild("Text")->GetComponent<engine::Text>()->text,
              "Earlier progress kept in the save store\nunder KeptSave-cloud-won (see the log)");
    tower().SaveLocal();  // the local record is replaced: its copy is in the store
    // Once the folder can be written, the kept record goes there and leaves the store.
    std::filesystem::remove(data + "/backups");
    // SaveLocal has made both copies the same, so this load has no loser of its own. The single
    // file found below can only be the record that waited in the store.
    LoadCloud();
    EXPECT_FALSE(store->HasKey("KeptSave-cloud-won"));
    const std::vector<std::string> names = Backups(data);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_EQ(engine::ReadFile(data + "/backups/" + names[0], nullptr).value_or(""), local);
}

namespace {

// Boots the game on a cloud database that cannot be read, to see what the player is told and that
// the local save still loads.
class DamagedCloudLoads : public gametest::GameFixture {
  protected:
    TempFolder folder;
    std::unique_ptr<engine::PreferenceStore> store;
    std::unique_ptr<LocalGamesService> service;

    void SetUp() override {
        GameFixture::SetUp();
        std::filesystem::create_directories(folder.Path("cloud"));
        // A SQLite file starts with a fixed header, which a run of x is not. It has to be written
        // before the service is created on that folder.
        folder.Write("cloud/games_service.sqlite", std::string(8192, 'x'));
        service = std::make_unique<LocalGamesService>(folder.Path("cloud"), "tester", false);
        store = engine::PreferenceStore::Open(folder.Path("preferences.db"));
        ASSERT_NE(store, nullptr);
        world().SetService<engine::PreferenceStore>(store.get());
        GamesService::SetInstance(service.get());
        engine.AddStepHook([this] { service->Pump(); });
        Boot();
        service->SignIn(nullptr);
        service->Pump();
    }
    void TearDown() override {
        GamesService::SetInstance(nullptr);
        GameFixture::TearDown();
    }
    void LoadCloud() {
        tower().LoadCloud();
        for (int i = 0; i < 20 && tower().savePending(); ++i) service->Pump();
        engine.Step();
    }
};

}  // namespace

TEST_F(DamagedCloudLoads, ThePlayerIsToldOnceWhereTheDamagedCloudWent) {
    ASSERT_TRUE(store->SetString("SaveString", Save(5, 100, 40)));
    LoadCloud();
    // With no usable cloud copy the local save is the one loaded, so the damage costs the player
    // nothing stored on this machine.
    EXPECT_EQ(tower().Currencies[0], 40);
    ASSERT_NE(PopUpManager::Instance, nullptr);
    EXPECT_TRUE(PopUpManager::Instance->shown());
    EXPECT_EQ(PopUpManager::Instance->titleText->text, "Cloud save damaged");
    EXPECT_NE(PopUpManager::Instance->descriptionText->text.find(service->DamagedDatabaseMovedTo()),
              std::string::npos);
    // Closes the pop-up, so that the check after the second load can only see a new one.
    PopUpManager::Instance->OnClick();
    LoadCloud();
    EXPECT_FALSE(PopUpManager::Instance->shown()) << "told once";
}
