// The local games service: answers on a later Pump, sign-in, the saved game and its conflicts
// between two running copies, achievements, the leaderboard and a broken database.
#include "game/services/local_games_service.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <optional>
#include <thread>

#include "engine/core/log.h"
#include "engine/storage/file_io.h"
#include "tests/game/services/temp_folder.h"

namespace {

// Open uses this name by default and the hand-made handles carry it, so nearly all the tests below
// work on one saved game per profile.
const std::string SAVE = "Vorn_Save";

// The view carries its length, so a std::string with a zero byte inside is copied whole. A plain
// literal passed here ends at its first zero byte.
std::vector<uint8_t> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

// The status starts as an error so that an answer that never arrived cannot pass for Success.
struct Opened {
    SavedGameStatus status = SavedGameStatus::InternalError;
    SavedGameHandle handle;
};
// Success with empty bytes is a real result: it is what reading a save nobody has written yet
// gives.
struct Read {
    SavedGameStatus status = SavedGameStatus::InternalError;
    std::vector<uint8_t> bytes;
};

// Each helper makes one call and the one Pump that delivers its answer.
Opened Open(LocalGamesService& s, const std::string& name = SAVE) {
    // The callback writes to this local by reference, so the answer has to arrive in the Pump
    // below and not after the return. The helpers therefore need a service whose Pump waits for
    // its worker; do not call them after SetPumpWaits(false). ReadSave and Write depend on the
    // same thing.
    Opened out;
    s.OpenCloudSave(name, [&](SavedGameStatus st, SavedGameHandle h) { out = {st, std::move(h)}; });
    s.Pump();
    return out;
}
// A read uses its handle up: the bad-handle test expects BadInputError from a second read through
// the same one. Callers that want to write after reading open the save again.
Read ReadSave(LocalGamesService& s, const SavedGameHandle& h) {
    Read out;
    s.ReadCloudSave(h, [&](SavedGameStatus st, std::vector<uint8_t> b) {
        out = {st, std::move(b)};
    });
    s.Pump();
    return out;
}
// The played time is what decides between two versions, so tests pick it with care. The returned
// handle describes what the cloud holds afterwards, which can be another copy's save instead of
// the data passed in.
Opened Write(LocalGamesService& s, const SavedGameHandle& h, std::string_view data, double played,
             const std::string& description = "Saved game at now") {
    Opened out;
    s.WriteCloudSave(h, description, played, Bytes(data),
                     [&](SavedGameStatus st, SavedGameHandle stored) {
                         out = {st, std::move(stored)};
                     });
    s.Pump();
    return out;
}
// What a third copy finds in the cloud.
Read Stored(const std::string& folder, const std::string& player = "ada");

// Each call makes a separate running copy, so two calls on one folder act as two games sharing a
// cloud. The last constructor argument is false for online; with true the sign-in fails. The check
// is an EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value.
std::unique_ptr<LocalGamesService> SignedIn(const std::string& folder,
                                            const std::string& player = "ada") {
    auto s = std::make_unique<LocalGamesService>(folder, player, false);
    bool ok = false;
    s->SignIn([&](bool success) { ok = success; });
    s->Pump();
    EXPECT_TRUE(ok && s->IsSignedIn());
    return s;
}

// The read goes through a service made just for this call, so the result comes from the database
// and not from anything the copy under test holds in memory. The default player stands on the
// declaration alone, as C++ forbids repeating it here.
Read Stored(const std::string& folder, const std::string& player) {
    auto s = SignedIn(folder, player);
    return ReadSave(*s, Open(*s).handle);
}

// Lines are still recorded while the log is quiet, so tests can search them; clearing first keeps
// an earlier test's lines from matching. Tests declare this before their services, and locals are
// destroyed in reverse order, so lines logged while a service shuts down are quiet too.
struct QuietLog {
    QuietLog() {
        engine::Log::SetQuiet(true);
        engine::Log::ClearRecent();
    }
    ~QuietLog() { engine::Log::SetQuiet(false); }
};

}  // namespace

TEST(LocalGamesService, AnswersArriveOnALaterPumpNeverInsideTheCall) {
    const TempFolder folder;
    LocalGamesService s(folder.Path(), "ada", false);
    std::vector<std::string> log;

    s.Pump();  // nothing queued: nothing happens
    s.SignIn([&](bool ok) { log.push_back(ok ? "signed in" : "refused"); });
    // Checked before the Pump on purpose: a callback run inside SignIn would already have added
    // its line.
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(s.IsSignedIn());
    s.Pump();
    EXPECT_EQ(log, std::vector<std::string>{"signed in"});
    EXPECT_TRUE(s.IsSignedIn());

    // Two opens come back in call order on one Pump; the read asked for inside the first
    // answer waits for the next Pump, and a Pump inside an answer delivers nothing.
    s.OpenCloudSave(SAVE, [&](SavedGameStatus st, SavedGameHandle h) {
        log.push_back("open 1 " + std::string(ToString(st)));
        s.ReadCloudSave(h, [&](SavedGameStatus rs, std::vector<uint8_t>) {
            log.push_back("read " + std::string(ToString(rs)));
        });
        // This Pump runs inside an answer while the second open and the new read are both
        // outstanding, which is the moment a re-entrant delivery would show.
        s.Pump();
    });
    s.OpenCloudSave(SAVE, [&](SavedGameStatus st, SavedGameHandle) {
        log.push_back("open 2 " + std::string(ToString(st)));
    });
    EXPECT_EQ(log.size(), 1u);
    EXPECT_EQ(s.PendingAnswers(), 2u);
    s.Pump();
    EXPECT_EQ(log, (std::vector<std::string>{"signed in", "open 1 Success", "open 2 Success"}));
    // The answer left over is the nested read. Had the inner Pump delivered it, the log would hold
    // a fourth entry by now and nothing would be pending.
    EXPECT_EQ(s.PendingAnswers(), 1u);
    s.Pump();
    EXPECT_EQ(log.back(), "read Success");
    EXPECT_EQ(s.PendingAnswers(), 0u);
}

TEST(LocalGamesService, SignInFailsOfflineAndSignedOutCallsAreRefused) {
    const QuietLog quiet;
    const TempFolder folder;
    // The two services get separate folders so that the last check, that the offline one created
    // nothing, is not upset by the online one.
    LocalGamesService offline(folder.Path("offline"), "ada", true);
    LocalGamesService signedOut(folder.Path("online"), "ada", false);

    int answers = 0;
    offline.SignIn([&](bool ok) {
        EXPECT_FALSE(ok);
        // Counting the answers shows that a failed sign-in still calls back, and does so once.
        ++answers;
    });
    offline.Pump();
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(offline.IsSignedIn());

    // One copy tried to sign in and failed, the other never tried; both must be refused in the
    // same way.
    for (LocalGamesService* s : {&offline, &signedOut}) {
        const Opened open = Open(*s);
        EXPECT_EQ(open.status, SavedGameStatus::AuthenticationError);
        EXPECT_FALSE(open.handle.IsValid());
        // No open ever gave out this handle, yet the expected status is AuthenticationError and
        // not BadInputError: the sign-in check comes before the handle check.
        EXPECT_EQ(ReadSave(*s, SavedGameHandle{1, SAVE, "", 0}).status,
                  SavedGameStatus::AuthenticationError);
        EXPECT_EQ(Write(*s, SavedGameHandle{1, SAVE, "", 0}, "x", 1).status,
                  SavedGameStatus::AuthenticationError);

        s->ReportAchievementProgress("achievement_loot_100", 100.0);
        s->ReportLeaderboardScore("leaderboard_highest_wave", 12);
        s->ShowAchievements();
        s->ShowLeaderboard();
        EXPECT_TRUE(s->Achievements().empty());
        EXPECT_TRUE(s->Leaderboard("leaderboard_highest_wave").empty());
        EXPECT_FALSE(s->achievementsShown);
        EXPECT_EQ(s->LeaderboardShowCount(), 0);
    }
    EXPECT_TRUE(engine::Log::Contains("\"achievement_loot_100\" ignored, not signed in"));
    // Offline means unreachable: not even an empty database is left behind.
    EXPECT_FALSE(std::filesystem::exists(folder.Path("offline")));
}

TEST(LocalGamesService, SavedGameRoundTripKeepsDataDescriptionAndPlayedTime) {
    const TempFolder folder;
    {
        auto s = SignedIn(folder.Path());
        // Opening a name that was never written succeeds and gives a valid handle with no
        // description and zero played time. A first run therefore needs no special path.
        const Opened empty = Open(*s);
        ASSERT_EQ(empty.status, SavedGameStatus::Success);
        EXPECT_TRUE(empty.handle.IsValid());
        EXPECT_EQ(empty.handle.name, SAVE);
        EXPECT_EQ(empty.handle.description, "");
        EXPECT_EQ(empty.handle.playedTimeSeconds, 0.0);
        const Read nothing = ReadSave(*s, empty.handle);
        EXPECT_EQ(nothing.status, SavedGameStatus::Success);
        EXPECT_TRUE(nothing.bytes.empty());

        // The length is given because the constructor without it would stop at the zero byte,
        // after 22 characters. The full count is 18 digits, 4 for the two percent pairs, 1 zero
        // byte and 7 for the tail, 30 in all.
        const std::string data("638396640000000000%1%2\0|binary", 30);  // any bytes survive
        const Opened written = Write(*s, Open(*s).handle, data, 4321.25, "Saved game at 1/1/2024");
        ASSERT_EQ(written.status, SavedGameStatus::Success);
        EXPECT_EQ(written.handle.description, "Saved game at 1/1/2024");
        // Doubles are compared exactly here, which works because 4321.25 has an exact binary form
        // and must come back unrounded.
        EXPECT_EQ(written.handle.playedTimeSeconds, 4321.25);
        // The handle a write returns reads back what was stored.
        EXPECT_EQ(ReadSave(*s, written.handle).bytes, Bytes(data));
    }
    // The next run of the game finds it in the cloud.
    auto again = SignedIn(folder.Path());
    const Opened reopened = Open(*again);
    EXPECT_EQ(reopened.handle.description, "Saved game at 1/1/2024");
    EXPECT_EQ(reopened.handle.playedTimeSeconds, 4321.25);
    EXPECT_EQ(ReadSave(*again, reopened.handle).bytes.size(), 30u);
    // Saves are per profile.
    EXPECT_TRUE(Stored(folder.Path(), "bob").bytes.empty());
}

TEST(LocalGamesService, ConflictBetweenTwoCopiesKeepsTheLongestPlayedTime) {
    // Both copies open before either writes; the second write finds the version changed.
    const struct {
        double firstPlayed, secondPlayed;
        const char* kept;
    } cases[] = {
        {500, 100, "first"},   // the late writer played less: the stored version stays
        {100, 500, "second"},  // the late writer played more: it replaces
        {300, 300, "second"},  // equal: the incoming version
    };
    for (const auto& c : cases) {
        // Swapping the writers shows that the outcome depends on played time and write order, and
        // not on which copy was made or opened first.
        for (bool aFirst : {true, false}) {  // which running copy writes first
            // Each pass starts with an empty cloud; a save left from another pass would bring its
            // own played time into the comparison.
            const TempFolder folder(std::to_string(int(c.firstPlayed)) + (aFirst ? "a" : "b"));
            auto a = SignedIn(folder.Path());
            auto b = SignedIn(folder.Path());
            const SavedGameHandle ha = Open(*a).handle, hb = Open(*b).handle;
            LocalGamesService& first = aFirst ? *a : *b;
            LocalGamesService& second = aFirst ? *b : *a;
            const Opened w1 = Write(first, aFirst ? ha : hb, "first", c.firstPlayed, "one");
            // With 500 then 100, this write finds a changed version and 100 is less than 500, so
            // "first", "one" and 500 stay and the returned handle says 500. With 300 and 300 the
            // tie goes to this write.
            const Opened w2 = Write(second, aFirst ? hb : ha, "second", c.secondPlayed, "two");
            EXPECT_EQ(w1.status, SavedGameStatus::Success);
            EXPECT_EQ(w2.status, SavedGameStatus::Success);  // resolved, never reported

            const bool firstKept = std::string(c.kept) == "first";
            const Read stored = Stored(folder.Path());
            EXPECT_EQ(stored.bytes, Bytes(c.kept)) << c.firstPlayed << " vs " << c.secondPlayed;
            // The temporary service lives until the end of this statement, long enough for the
            // handle to be copied out.
            const SavedGameHandle meta = Open(*SignedIn(folder.Path())).handle;
            EXPECT_EQ(meta.playedTimeSeconds, firstKept ? c.firstPlayed : c.secondPlayed);
            EXPECT_EQ(meta.description, firstKept ? "one" : "two");
            // The late writer's answer tells it what the cloud now holds.
            EXPECT_EQ(w2.handle.playedTimeSeconds, meta.playedTimeSeconds);
        }
    }
}

TEST(LocalGamesService, WriteFromARecordWithLessPlayedTimeIsRefused) {
    // No other copy wrote since the open, yet the incoming save played less than the stored
    // one: it comes from an older record and must not replace the newer save.
    const struct {
        double played;
        const char* kept;
    } cases[] = {{100, "long game"}, {9000, "incoming"}, {9500, "incoming"}};
    for (const auto& c : cases) {
        const TempFolder folder(std::to_string(int(c.played)));
        auto s = SignedIn(folder.Path());
        // Each write opens afresh, so the version matches and the conflict path of the previous
        // test is not what decides. With 100 the stored 9000 stays; 9000 is a tie and replaces it,
        // as 9500 does.
        Write(*s, Open(*s).handle, "long game", 9000);
        const Opened w = Write(*s, Open(*s).handle, "incoming", c.played);
        // Success does not mean the data was stored. A writer learns that its save was turned down
        // by comparing the played time in the returned handle with its own.
        EXPECT_EQ(w.status, SavedGameStatus::Success) << c.played;
        EXPECT_EQ(Stored(folder.Path()).bytes, Bytes(c.kept)) << c.played;
        // The answer tells the writer what the cloud now holds.
        EXPECT_EQ(w.handle.playedTimeSeconds, std::max(9000.0, c.played)) << c.played;
    }
}

// Another copy of the game in the middle of a long write: it holds the database's write lock.
class LockHolder {
  public:
    explicit LockHolder(const std::string& folder) {
        // The service must have created the database before this runs, because sqlite3_open would
        // otherwise make a new empty file here. Both tests that use the class sign in first.
        const std::string path = folder + "/games_service.sqlite";
        EXPECT_EQ(sqlite3_open(path.c_str(), &db_), SQLITE_OK);
        // IMMEDIATE takes the write lock at once; a plain BEGIN would wait for the first write and
        // hold up nobody.
        EXPECT_EQ(sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    }
    ~LockHolder() { Release(); }
    // May be called twice: the null pointer makes the destructor's call do nothing after an
    // explicit release. Nothing was written in the transaction, so the rollback changes no data.
    void Release() {
        if (!db_) return;
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        sqlite3_close(db_);
        db_ = nullptr;
    }

  private:
    sqlite3* db_ = nullptr;
};

TEST(LocalGamesService, CallsOnlyQueueWhileAnotherCopyHoldsTheLock) {
    const TempFolder folder;
    auto s = SignedIn(folder.Path());
    // Opened before the lock is taken, so the write below has a valid handle without needing the
    // database in between.
    const SavedGameHandle h = Open(*s).handle;
    // Declared after the service, so if the test ends early the lock goes first and the service's
    // worker is not left waiting for it during shutdown.
    LockHolder other(folder.Path());
    // A level-up at level 200: every tier and the all-stats check. None of it blocks the call,
    // nothing is lost.
    for (int i = 0; i < 13; ++i) s->ReportAchievementProgress("tier" + std::to_string(i), 100);
    // Empty means no answer yet, which a plain status could not tell apart from an error.
    std::optional<SavedGameStatus> written;
    s->WriteCloudSave(h, "one", 10, Bytes("data"),
                      [&](SavedGameStatus st, SavedGameHandle) { written = st; });
    // A window's Pump never waits: the worker is still held by the lock, so nothing is due.
    s->SetPumpWaits(false);
    s->Pump();
    EXPECT_FALSE(written.has_value());
    // 13 achievement reports plus 1 write make 14: reports count as pending although they have no
    // callback.
    EXPECT_EQ(s->PendingAnswers(), 14u);
    // The lock has to go before Pump waits again. This same thread holds it, so a waiting Pump
    // could not end until the worker gave up on the lock.
    other.Release();
    s->SetPumpWaits(true);
    s->Pump();
    EXPECT_EQ(written, SavedGameStatus::Success);
    EXPECT_EQ(s->PendingAnswers(), 0u);
    EXPECT_EQ(s->Achievements().size(), 13u);
    EXPECT_EQ(Stored(folder.Path()).bytes, Bytes("data"));
}

TEST(LocalGamesService, AchievementAlreadyCompleteIsNotWrittenAgain) {
    const QuietLog quiet;
    const TempFolder folder;
    auto s = SignedIn(folder.Path());
    s->ReportAchievementProgress("done", 100);
    s->ReportAchievementProgress("half", 50);
    s->Pump();
    {
        // Were either written again, the worker would wait out the busy timeout and fail.
        LockHolder other(folder.Path());
        // Neither report raises the stored value: 100 is already reached and 40 is below 50. Both
        // must be dropped without asking for the write lock.
        s->ReportAchievementProgress("done", 100);
        s->ReportAchievementProgress("half", 40);
        s->Pump();
    }
    // A report has no callback, so a failed write would show only as a log line.
    for (const std::string& line : engine::Log::Recent())
        EXPECT_EQ(line.find("not stored"), std::string::npos) << line;
    s->ReportAchievementProgress("half", 60);  // progress still moves on
    s->Pump();
    const std::vector<AchievementState> states = s->Achievements();
    ASSERT_EQ(states.size(), 2u);
    EXPECT_EQ(states[1].id, "half");
    EXPECT_EQ(states[1].percent, 60);
}

TEST(LocalGamesService, TwoCopiesWritingAtOnceNeverFail) {
    const QuietLog quiet;
    const TempFolder folder;
    constexpr int ROUNDS = 25;
    // Each thread has its own service and its own failure count, and the counts are read after the
    // join, so no locking is needed here. The tag is taken by value.
    auto run = [&](std::string tag, int* failures) {
        auto s = SignedIn(folder.Path());
        for (int round = 0; round < ROUNDS; ++round) {
            const Opened open = Open(*s);
            if (open.status != SavedGameStatus::Success) ++*failures;
            // A write can lose to the other copy's higher round and still count as Success; only a
            // real error raises the count.
            if (Write(*s, open.handle, tag, round).status != SavedGameStatus::Success) ++*failures;
            // No Pump follows the last round's report, yet the check at the end expects its score.
            // The service must therefore finish its queued writes before it is destroyed.
            s->ReportLeaderboardScore("leaderboard_highest_wave", round);
        }
    };
    int failuresA = 0, failuresB = 0;
    std::thread other(run, "b", &failuresB);
    run("a", &failuresA);
    other.join();
    EXPECT_EQ(failuresA + failuresB, 0);
    // Each copy's last write played longest, so whichever came last, the longest is kept.
    EXPECT_EQ(Open(*SignedIn(folder.Path())).handle.playedTimeSeconds, ROUNDS - 1);
    EXPECT_EQ(SignedIn(folder.Path())->Leaderboard("leaderboard_highest_wave").at(0).score,
              ROUNDS - 1);
}

TEST(LocalGamesService, BadHandlesAndInputsAreRefused) {
    const QuietLog quiet;
    const TempFolder folder;
    auto s = SignedIn(folder.Path());
    // Same player and same folder, so the refusal of its handle below shows that handles belong to
    // the running copy and not to the profile.
    auto other = SignedIn(folder.Path());

    EXPECT_EQ(Open(*s, "").status, SavedGameStatus::BadInputError);
    // The limit on a name is 100 characters: 101 is refused, 100 passes.
    EXPECT_EQ(Open(*s, std::string(101, 'n')).status, SavedGameStatus::BadInputError);
    EXPECT_EQ(Open(*s, std::string(100, 'n')).status, SavedGameStatus::Success);

    // The read that follows spends this handle, which makes it the "used handle" of the table.
    const SavedGameHandle used = Open(*s).handle;
    EXPECT_EQ(ReadSave(*s, used).status, SavedGameStatus::Success);
    // Each row has one thing wrong. The three played-time rows open a fresh handle, so the time
    // alone can be the reason for the refusal.
    const struct {
        const char* what;
        SavedGameHandle handle;
        double played;
    } writes[] = {
        {"used handle", used, 1},
        {"never opened", SavedGameHandle{}, 1},
        {"another copy's handle", Open(*other).handle, 1},
        {"negative play time", Open(*s).handle, -1},
        {"NaN play time", Open(*s).handle, std::nan("")},
        {"infinite play time", Open(*s).handle, std::numeric_limits<double>::infinity()},
    };
    for (const auto& w : writes) {
        EXPECT_EQ(Write(*s, w.handle, "bad", w.played).status, SavedGameStatus::BadInputError)
            << w.what;
    }
    EXPECT_EQ(ReadSave(*s, used).status, SavedGameStatus::BadInputError);
    EXPECT_TRUE(Stored(folder.Path()).bytes.empty());
}

TEST(LocalGamesService, FailNextFailsOnlyTheNextSavedGameCall) {
    const QuietLog quiet;
    const TempFolder folder;
    auto s = SignedIn(folder.Path());
    for (SavedGameStatus fault : {SavedGameStatus::TimeoutError, SavedGameStatus::InternalError,
                                  SavedGameStatus::AuthenticationError}) {
        s->FailNext(fault);
        EXPECT_EQ(Open(*s).status, fault);
        // The fault is gone after one call, and an injected AuthenticationError does not sign the
        // player out.
        EXPECT_EQ(Open(*s).status, SavedGameStatus::Success);
    }
    // Opened before the fault is set, since the open is itself a saved-game call and would use the
    // fault up.
    const SavedGameHandle h = Open(*s).handle;
    s->FailNext(SavedGameStatus::TimeoutError);
    s->ReportAchievementProgress("achievement_loot_100", 100);  // not a saved-game call
    EXPECT_EQ(Write(*s, h, "lost", 10).status, SavedGameStatus::TimeoutError);
    EXPECT_TRUE(Stored(folder.Path()).bytes.empty());
    EXPECT_EQ(s->Achievements().size(), 1u);
    EXPECT_TRUE(engine::Log::Contains("write failed: TimeoutError"));
}

TEST(LocalGamesService, DatabaseThatCannotBeOpenedFailsEveryCallCleanly) {
    const QuietLog quiet;
    const TempFolder folder;
    // A plain file stands where the folder is expected, so no database can be created under it.
    folder.Write("not_a_folder", "a file where the cloud folder should be");
    LocalGamesService s(folder.Path("not_a_folder"), "ada", false);
    EXPECT_FALSE(s.HasDatabase());
    EXPECT_TRUE(engine::Log::Contains("Games service: cannot open"));

    bool signedIn = false;
    s.SignIn([&](bool ok) { signedIn = ok; });  // the profile signs in; its storage is broken
    s.Pump();
    EXPECT_TRUE(signedIn);
    EXPECT_EQ(Open(s).status, SavedGameStatus::InternalError);
    // This handle was never given out either, but the broken storage is reported before the handle
    // is checked.
    EXPECT_EQ(ReadSave(s, SavedGameHandle{1, SAVE, "", 0}).status, SavedGameStatus::InternalError);
    EXPECT_EQ(Write(s, SavedGameHandle{1, SAVE, "", 0}, "x", 1).status,
              SavedGameStatus::InternalError);
    s.ReportAchievementProgress("achievement_loot_100", 100);
    s.ReportLeaderboardScore("leaderboard_highest_wave", 3);
    EXPECT_TRUE(s.Achievements().empty());
    EXPECT_TRUE(s.Leaderboard("leaderboard_highest_wave").empty());
}

// A damaged cloud database is moved aside whole (as the local store is) and a new one made, so
// the cloud works again from this start on.
TEST(LocalGamesService, ADamagedDatabaseIsMovedAsideAndMadeAnew) {
    const QuietLog quiet;
    const TempFolder folder;
    // Not a database at all, then one whose page is torn.
    const std::string garbage(8192, 'x');
    std::string torn;
    {
        const TempFolder scratch;
        {
            // The inner scope closes the service before the file is read, so the copy is taken
            // from a database nobody is using. The 9000-byte save makes the file grow past two
            // pages.
            LocalGamesService s(scratch.Path("cloud"), "ada", false);
            s.SignIn(nullptr);
            s.Pump();
            ASSERT_EQ(Write(s, Open(s).handle, std::string(9000, 'p'), 5).status,
                      SavedGameStatus::Success);
        }
        torn = engine::ReadFile(scratch.Path("cloud/games_service.sqlite"), nullptr).value_or("");
        ASSERT_GT(torn.size(), 8192u);
        // The damage starts at the second page and leaves the first alone, so the file still
        // begins like a real database, unlike the garbage case.
        for (size_t i = 4096; i < 4096 + 8; ++i) torn[i] = char(0xA5);  // a page header
    }
    for (const std::string& bytes : {garbage, torn}) {
        // Clears what the previous pass left, including its moved file, so the path checked below
        // comes from this pass.
        std::filesystem::remove_all(folder.Path("cloud"));
        std::filesystem::create_directories(folder.Path("cloud"));
        folder.Write("cloud/games_service.sqlite", bytes);
        LocalGamesService s(folder.Path("cloud"), "ada", false);
        ASSERT_TRUE(s.HasDatabase());
        const std::string moved = s.DamagedDatabaseMovedTo();
        ASSERT_NE(moved.find("games_service.sqlite.damaged-"), std::string::npos) << moved;
        EXPECT_EQ(engine::ReadFile(moved, nullptr).value_or(""), bytes) << "moved whole";
        s.SignIn(nullptr);
        s.Pump();
        EXPECT_EQ(Write(s, Open(s).handle, "1%2", 7).status, SavedGameStatus::Success);
        EXPECT_EQ(Stored(folder.Path("cloud")).bytes, Bytes("1%2"));
        // The next start finds the new one whole: nothing more is moved.
        LocalGamesService again(folder.Path("cloud"), "bob", false);
        EXPECT_EQ(again.DamagedDatabaseMovedTo(), "");
    }
}

// Progress is held between 0 and 100 and moves upward only. So 250 is stored as 100 and unlocks,
// -5 is stored as 0 and still gets an entry, and a NaN after 30 leaves 30.
TEST(LocalGamesService, AchievementProgressClampsAndNeverDecreases) {
    const QuietLog quiet;
    const double nan = std::nan("");
    const struct {
        std::vector<double> reports;
        double percent;
        bool unlocked;
    } cases[] = {
        {{100, 100, 100}, 100, true},  // reported again and again: harmless
        {{100, 40}, 100, true},       {{40, 70}, 70, false}, {{70, 40}, 70, false},
        {{250}, 100, true},           {{-5}, 0, false},      {{30, nan}, 30, false},
    };
    const TempFolder folder;
    {
        auto s = SignedIn(folder.Path());
        for (size_t i = 0; i < std::size(cases); ++i) {
            for (double p : cases[i].reports)
                s->ReportAchievementProgress("a" + std::to_string(i), p);
        }
        // A NaN as the first report and an empty id must both leave no entry, or the size check
        // below would find more than the seven cases.
        s->ReportAchievementProgress("never", nan);
        s->ReportAchievementProgress("", 100);
    }
    auto s = SignedIn(folder.Path());  // the progress is in the cloud, not in the copy
    const std::vector<AchievementState> states = s->Achievements();
    ASSERT_EQ(states.size(), std::size(cases));
    for (size_t i = 0; i < std::size(cases); ++i) {
        // The ids a0 to a6 have the same order by insertion and as text. An eleventh case, a10,
        // would sort before a2 as text.
        EXPECT_EQ(states[i].id, "a" + std::to_string(i));
        EXPECT_EQ(states[i].percent, cases[i].percent) << i;
        EXPECT_EQ(states[i].unlocked, cases[i].unlocked) << i;
    }
    EXPECT_TRUE(SignedIn(folder.Path(), "bob")->Achievements().empty());  // per profile
}

TEST(LocalGamesService, LeaderboardKeepsEachPlayersBestScore) {
    const TempFolder folder;
    const std::string board = "leaderboard_highest_wave";
    auto ada = SignedIn(folder.Path(), "ada");
    auto bob = SignedIn(folder.Path(), "bob");
    for (int64_t score : {10, 30, 20}) ada->ReportLeaderboardScore(board, score);
    // The largest 64-bit score has no exact double form, so it comes back equal only if it is kept
    // as an integer all the way.
    ada->ReportLeaderboardScore("other_board", std::numeric_limits<int64_t>::max());
    ada->Pump();  // stored before bob's reports, so bob's refreshed copy holds them
    bob->ReportLeaderboardScore(board, 25);
    bob->ReportLeaderboardScore(board, 5);
    bob->Pump();
    ada->Pump();

    // Read through bob's copy, so ada's entry must have travelled through the shared database. Her
    // best, 30, ranks above his 25; the later, lower scores 20 and 5 changed nothing.
    const std::vector<LeaderboardEntry> entries = bob->Leaderboard(board);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].rank, 1);
    EXPECT_EQ(entries[0].player, "ada");
    EXPECT_EQ(entries[0].score, 30);
    EXPECT_EQ(entries[1].rank, 2);
    EXPECT_EQ(entries[1].player, "bob");
    EXPECT_EQ(entries[1].score, 25);
    EXPECT_EQ(ada->Leaderboard("other_board").at(0).score, std::numeric_limits<int64_t>::max());
    EXPECT_TRUE(ada->Leaderboard("no_such_board").empty());
}

TEST(LocalGamesService, ScreensAreRecordedForTheOverlay) {
    const TempFolder folder;
    auto s = SignedIn(folder.Path());
    s->ShowAchievements();
    s->ShowAchievements();
    EXPECT_TRUE(s->achievementsShown);
    EXPECT_EQ(s->AchievementsShowCount(), 2);
    EXPECT_FALSE(s->leaderboardShown);
    // The flag says a screen is wanted now and is cleared from outside; the show count is separate
    // and keeps rising, so a repeated press can be told from the first.
    s->achievementsShown = false;  // the overlay closes
    s->ShowLeaderboard();
    EXPECT_TRUE(s->leaderboardShown);
    EXPECT_FALSE(s->achievementsShown);
    EXPECT_EQ(s->LeaderboardShowCount(), 1);
}

TEST(GamesService, StartMakesTheServiceActiveUntilItGoes) {
    const QuietLog quiet;
    const TempFolder folder;
    // Needs a process where no service is active. The other tests in this group build services
    // without starting them, so they leave this null.
    ASSERT_EQ(GamesService::Instance(), nullptr);
    auto first = std::make_unique<LocalGamesService>(folder.Path(), "ada", false);
    // This one is offline, yet it becomes active all the same: starting does not depend on a
    // successful sign-in.
    auto second = std::make_unique<LocalGamesService>(folder.Path(), "ada", true);
    first->StartGamesService();
    EXPECT_EQ(GamesService::Instance(), first.get());
    second->StartGamesService();
    EXPECT_EQ(GamesService::Instance(), second.get());
    first.reset();  // not the active one: the active stays
    EXPECT_EQ(GamesService::Instance(), second.get());
    // Destroying the active service clears the pointer. It does not fall back to an earlier
    // service.
    second.reset();
    EXPECT_EQ(GamesService::Instance(), nullptr);
}

TEST(SavedGameStatus, EveryStatusHasAPrintableName) {
    // Tests above match these names inside log text, such as "write failed: TimeoutError", so
    // renaming one breaks them too. A new status has to be added to this table by hand.
    const std::pair<SavedGameStatus, std::string_view> names[] = {
        {SavedGameStatus::Success, "Success"},
        {SavedGameStatus::TimeoutError, "TimeoutError"},
        {SavedGameStatus::InternalError, "InternalError"},
        {SavedGameStatus::AuthenticationError, "AuthenticationError"},
        {SavedGameStatus::BadInputError, "BadInputError"},
    };
    for (const auto& [status, name] : names) EXPECT_EQ(ToString(status), name);
}
