// The local games service: an SQLite "cloud" worked on by a thread of its own, answers queued
// for the main thread, conflicts settled by play time.
#include "game/services/local_games_service.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>
#include <optional>

#include "engine/core/log.h"
#include "engine/storage/sqlite_open.h"
#include "engine/storage/sqlite_statement.h"
#include "engine/storage/store_recovery.h"

namespace {

// Counted in bytes, as std::string::size does: a name of 100 bytes is accepted, one of 101 is
// answered with BadInputError.
constexpr size_t MAX_SAVE_NAME = 100;

// Shared by every service in the process, so a handle from one copy is never valid in another.
std::atomic<uint64_t> nextHandle{1};

// Run at every successful open, so each statement must do nothing when its table exists. The
// primary keys are also what the ON CONFLICT clauses below rely on: one row per player and saved
// game, per player and achievement, per board and player.
constexpr const char* SCHEMA[] = {
    "CREATE TABLE IF NOT EXISTS saved_games (player TEXT NOT NULL, name TEXT NOT NULL, "
    "data BLOB NOT NULL, description TEXT NOT NULL, played_time REAL NOT NULL, "
    "version INTEGER NOT NULL, PRIMARY KEY (player, name))",
    "CREATE TABLE IF NOT EXISTS achievements (player TEXT NOT NULL, id TEXT NOT NULL, "
    "percent REAL NOT NULL, unlocked INTEGER NOT NULL, PRIMARY KEY (player, id))",
    "CREATE TABLE IF NOT EXISTS leaderboard (board TEXT NOT NULL, player TEXT NOT NULL, "
    "best_score INTEGER NOT NULL, PRIMARY KEY (board, player))",
};

// Another copy holding the lock past the busy timeout is a timeout; anything else is ours.
SavedGameStatus FromSqlite(int rc) {
    // An extended SQLite code carries its primary code in the low byte. SQLITE_BUSY_SNAPSHOT is
    // 517, for example, and 517 & 0xff is 5, SQLITE_BUSY, so it too counts as a timeout.
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED ? SavedGameStatus::TimeoutError
                                                              : SavedGameStatus::InternalError;
}

void LogStatus(const char* operation, SavedGameStatus status) {
    engine::Log::Warning(std::string("Games service: ") + operation +
                         " failed: " + std::string(ToString(status)));
}

}  // namespace

// The database is opened and first read on the calling thread, before the worker exists. From then
// on the queries run on the worker, and the main thread only tests whether db_ is null, which
// stays as it is until destruction.
LocalGamesService::LocalGamesService(std::string folder, std::string player, bool offline)
    : player_(std::move(player)), offline_(offline) {
    if (player_.empty()) player_ = "Player";
    if (offline_) {
        engine::Log::Info("Games service: offline, the cloud is unreachable");
    } else {
        OpenDatabase(folder);
        RefreshCopy();  // the screens can list what is stored from the first step
    }
    // Started last, so the worker sees the finished database handle and first copy without a lock.
    worker_ = std::thread([this] { WorkerLoop(); });
}

// The worker empties its queue before it returns, so reports and writes already asked for still
// reach the database. Their answers are not delivered from here.
LocalGamesService::~LocalGamesService() {
    {
        // Set under the lock: otherwise the worker could test stop_, miss the notification before
        // it sleeps, and join would wait for ever.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    workQueued_.notify_all();
    worker_.join();
    // After the join, because the worker may be using the handle until then. Closing a null handle
    // does nothing, so offline needs no case of its own.
    sqlite3_close(db_);
}

// Leaves db_ open, or null when the file cannot be used; the service runs on either way, and a
// signed-in player's saved-game calls then answer InternalError. Damage gets one second try with a
// new file.
void LocalGamesService::OpenDatabase(const std::string& folder) {
    // Taking an error code keeps this from throwing; if the folder is missing afterwards, opening
    // the file fails and is logged below.
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    path_ = (std::filesystem::path(folder) / "games_service.sqlite").string();
    int code = SQLITE_OK;
    std::string why;
    if (OpenAndCheck(&code, &why)) return;
    const int primary = code & 0xff;
    // Just these two codes mean the content is bad. A locked or unreadable file may be whole, so
    // it stays where it is instead of being replaced by an empty one.
    if (primary != SQLITE_CORRUPT && primary != SQLITE_NOTADB) {
        engine::Log::Error("Games service: cannot open " + path_ + ": " + why);
        return;
    }
    // Damaged: moved aside as the local store is (never deleted), and made anew.
    engine::Log::Warning("Games service: the database " + path_ + " is damaged: " + why);
    std::string error;
    movedAside_ = engine::MoveDamagedAside(path_, &error);
    if (movedAside_.empty()) {
        engine::Log::Error("Games service: " + error);
        return;
    }
    engine::Log::Warning("Games service: the damaged database was moved to " + movedAside_);
    if (!OpenAndCheck(&code, &why))
        engine::Log::Error("Games service: cannot make a new " + path_ + ": " + why);
}

// On true, db_ is open, checked and has its tables. On each false return db_ is null, and `code`
// tells OpenDatabase whether the file is damaged or merely out of reach.
bool LocalGamesService::OpenAndCheck(int* code, std::string* why) {
    db_ = engine::OpenSqlite(path_, why, engine::SqliteAccess::ReadWrite, code);
    if (!db_) return false;
    // A new file is made in one go and synced once (done before any close below).
    std::optional<engine::NewStoreSetup> setup;
    setup.emplace(db_, path_);
    // Reads the error code first, since it belongs to the connection, then ends the setup that
    // works on the connection, and closes last.
    auto fail = [&](std::string what) {
        *code = sqlite3_extended_errcode(db_);
        *why = std::move(what);
        setup.reset();
        sqlite3_close(db_);
        db_ = nullptr;
        return false;
    };
    // WAL lets one copy read while the other writes; a database that refuses it still works.
    // The first read of the header is here: "not a database" shows now.
    std::string walWhy;
    int walCode = SQLITE_OK;
    if (engine::EnableWal(db_, &walWhy, &walCode) == engine::WalResult::Failed) {
        // Damage ends the open here; any other refusal costs only the write-ahead log, and the
        // open goes on.
        if ((walCode & 0xff) == SQLITE_CORRUPT || (walCode & 0xff) == SQLITE_NOTADB)
            return fail(walWhy);
        engine::Log::Warning("Games service: no write-ahead log for " + path_);
    }
    // Every page is read once, so a damaged one shows at start and not in the middle of play.
    std::string verdict;
    int checkCode = SQLITE_OK;
    {
        SqliteStatement check(db_, "PRAGMA quick_check(1)");
        if (check.Step()) {
            verdict = check.Text(0);
        } else {
            checkCode = sqlite3_extended_errcode(db_);
            verdict = sqlite3_errmsg(db_);
        }
    }
    if (checkCode != SQLITE_OK) return fail(verdict);
    if (verdict != "ok") {
        // A page it could not read ("error code=...") is a failed read, not damage.
        const bool unreadable = verdict.find("error code=") != std::string::npos;
        *code = unreadable ? SQLITE_IOERR : SQLITE_CORRUPT;
        *why = unreadable ? verdict : "database disk image is malformed (" + verdict + ")";
        setup.reset();
        sqlite3_close(db_);
        db_ = nullptr;
        return false;
    }
    if (!CreateTables()) return fail("cannot create the tables");
    return true;
}

// One transaction for the whole schema, so a failure halfway leaves none of the new tables behind.
bool LocalGamesService::CreateTables() {
    if (Begin() != SQLITE_OK) return false;
    for (const char* sql : SCHEMA) {
        if (!SqliteStatement(db_, sql).Run()) {
            Rollback();
            return false;
        }
    }
    return Commit() == SQLITE_OK;
}

// IMMEDIATE takes the write lock now and not at the first write. A busy database shows here,
// before any work, and no other copy can write between a SELECT and the upsert that depends on it.
int LocalGamesService::Begin() {
    SqliteStatement begin(db_, "BEGIN IMMEDIATE");
    return begin.Run() ? SQLITE_OK : begin.Error();
}

// A COMMIT that fails can leave the transaction open, which would make the next BEGIN fail; so it
// is rolled back here and callers need no rollback of their own.
int LocalGamesService::Commit() {
    SqliteStatement commit(db_, "COMMIT");
    if (commit.Run()) return SQLITE_OK;
    Rollback();
    return commit.Error();
}

// Autocommit is off exactly while a transaction is open, so calling this without one does nothing.
void LocalGamesService::Rollback() {
    // Fails harmlessly when SQLite has already rolled the transaction back itself.
    if (!sqlite3_get_autocommit(db_)) SqliteStatement(db_, "ROLLBACK").Run();
}

void LocalGamesService::StartGamesService() {
    SetInstance(this);
    engine::Log::Info("Games service started for " + player_ +
                      (offline_ ? std::string(" (offline)") : " with saved games at " + path_));
}

// ---- the queue and the worker ----

void LocalGamesService::Queue(Job job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
        // Three counters follow a job: queued_ when asked, finished_ when the worker is done,
        // delivered_ when Pump takes its answer. They only grow, in that order, which is what
        // makes the wait in Pump and PendingAnswers plain comparisons.
        ++queued_;
    }
    workQueued_.notify_one();
}

// Work has two stages. `work` runs on the worker and may use the database; the Answer it returns
// runs on the main thread inside Pump and is where game callbacks belong.
void LocalGamesService::QueueWork(std::function<Answer()> work) {
    Job job;
    job.work = std::move(work);
    Queue(std::move(job));
}

// Counts jobs still waiting or running as well as finished ones not yet taken: three asked and two
// taken gives 1. Reports count too, even when their answer is empty.
size_t LocalGamesService::PendingAnswers() const {
    std::lock_guard lock(mutex_);
    return size_t(queued_ - delivered_);
}

// Takes the finished answers under the lock but runs them after releasing it. Callbacks may ask
// for more work or read the lists, which lock the same mutex and would deadlock otherwise. What
// they ask for is answered by a later Pump.
void LocalGamesService::Pump() {
    if (pumping_) return;  // a callback that pumps again waits its turn
    std::vector<Answer> ready;
    {
        std::unique_lock lock(mutex_);
        if (pumpWaits_) {
            // Fixed before waiting, so that jobs added during the wait cannot prolong it.
            const uint64_t asked = queued_;
            workDone_.wait(lock, [&] { return finished_ >= asked; });
        }
        ready.swap(done_);
        delivered_ += ready.size();
    }
    if (ready.empty()) return;
    pumping_ = true;
    // Lets the first stored report among these answers announce the change once; later ones in the
    // same Pump find it set.
    changeTold_ = false;
    for (auto& answer : ready)
        if (answer) answer();
    pumping_ = false;
}

// Takes the whole queue at once and works on it without the lock, so the main thread can go on
// queueing while the disk is busy.
void LocalGamesService::WorkerLoop() {
    std::vector<Job> batch;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            workQueued_.wait(lock, [&] { return stop_ || !jobs_.empty(); });
            if (jobs_.empty()) return;  // stopping, and everything asked for is done
            batch.swap(jobs_);
        }
        std::vector<Answer> answers = RunBatch(batch);
        {
            // The answers and finished_ change under one lock: a Pump that waits for the count
            // must find the matching answers in done_.
            std::lock_guard lock(mutex_);
            for (auto& answer : answers) done_.push_back(std::move(answer));
            finished_ += batch.size();
        }
        batch.clear();
        workDone_.notify_all();
    }
}

// Returns one answer per job, in the same place, empty where there is nothing to tell. For
// achievement, score, work, achievement, the first two share a transaction that is committed
// before the work runs, and the last gets its own.
std::vector<LocalGamesService::Answer> LocalGamesService::RunBatch(std::vector<Job>& batch) {
    std::vector<Answer> answers(batch.size());
    // Reports next to each other share one transaction; any other job ends it first, so the
    // order of what is stored is the order asked.
    bool inTransaction = false, stored = false;
    size_t lastStored = 0;
    std::vector<std::string> unlocked;  // by this transaction, told only once it is committed
    // Ends the open run of reports, if there is one. It must run before other work, whose own
    // BEGIN would fail inside a transaction, and once after the loop for the reports at the end.
    auto endReports = [&] {
        if (inTransaction && Commit() != SQLITE_OK) {
            engine::Log::Warning("Games service: reports not stored");
            // The rollback undid the whole run, so nobody is told of a change or an unlock. The
            // known values were not touched either, so the same report can be tried again later.
            stored = false;
        }
        inTransaction = false;
        if (!stored) {
            unlocked.clear();
            return;
        }
        stored = false;
        // After the commit and before the answer is delivered, so a listener that reads the lists
        // when told finds the new values.
        RefreshCopy();
        // The change is told once per Pump however many batches stored something; each unlock
        // once. The listener is read when the answer is delivered: an overlay gone meanwhile
        // is no one's.
        answers[lastStored] = [this, ids = std::move(unlocked)] {
            ServiceScreenListener* listener = ScreenListener();
            if (listener && !changeTold_) listener->ScreenDataChanged();
            changeTold_ = true;
            for (const std::string& id : ids)
                if (ServiceScreenListener* l = ScreenListener()) l->AchievementUnlocked(id);
        };
        // A moved-from vector has no promised content; clearing it makes it ready for the next run
        // of reports.
        unlocked.clear();
    };
    for (size_t i = 0; i < batch.size(); ++i) {
        Job& job = batch[i];
        bool wrote = false;
        switch (job.kind) {
            case Job::Kind::Achievement: {
                bool first = false;
                // The store functions open the transaction when they first need it and say so
                // through inTransaction, so reports that change nothing take no lock.
                wrote = StoreAchievement(job.id, job.value, inTransaction, first);
                if (first && std::find(unlocked.begin(), unlocked.end(), job.id) == unlocked.end())
                    unlocked.push_back(job.id);
                break;
            }
            case Job::Kind::Score:
                wrote = StoreScore(job.id, job.score, inTransaction);
                break;
            case Job::Kind::Work:
                endReports();
                // The answer already has its place, so `continue` skips the bookkeeping for
                // reports below.
                if (job.work) answers[i] = job.work();
                continue;
        }
        if (wrote) {
            stored = true;
            // The notice takes the place of the last report that was stored, which has no answer
            // of its own, and so keeps its order among the other answers.
            lastStored = i;
        }
    }
    endReports();
    return answers;
}

// ---- sign-in and saved games ----

void LocalGamesService::SignIn(SignInCallback done) {
    if (offline_) engine::Log::Warning("Games service: sign-in failed, offline");
    const bool success = !offline_;
    QueueWork([this, success, done = std::move(done)]() mutable -> Answer {
        return [this, success, done = std::move(done)] {
            // Signed in from the Pump that delivers this, on the main thread and just before the
            // callback. Calls made between SignIn and that Pump are still refused.
            if (success) signedIn_ = true;
            if (done) done(success);
        };
    });
}

// Decides on the calling thread, at the time of the call, whether a saved-game call must fail;
// nullopt lets it go on. A failure set in failNext_ comes first and is used up by one call.
// Callers queue their job even when refused, so the failure arrives through Pump like any other
// answer.
std::optional<SavedGameStatus> LocalGamesService::Refusal(const char* operation) {
    std::optional<SavedGameStatus> refusal;
    if (failNext_) {
        refusal = *failNext_;
        failNext_.reset();
    } else if (!signedIn_) {
        refusal = SavedGameStatus::AuthenticationError;
    } else if (!db_) {
        refusal = SavedGameStatus::InternalError;
    }
    if (refusal) LogStatus(operation, *refusal);
    return refusal;
}

// Removes the handle as it looks it up, which is what makes it good for one read or write. Nullopt
// means it was never issued here, was used or was dropped; 0 is never issued, as nextHandle starts
// at 1. Runs on the worker, like IssueHandle, so openSaves_ needs no lock.
std::optional<LocalGamesService::OpenSave> LocalGamesService::TakeHandle(uint64_t id) {
    const auto it = openSaves_.find(id);
    if (it == openSaves_.end()) return std::nullopt;
    OpenSave open = std::move(it->second);
    openSaves_.erase(it);
    return open;
}

SavedGameHandle LocalGamesService::IssueHandle(std::string name, int64_t version,
                                               std::string description, double playedTime) {
    // Handles that are never used (the handle a write returns, an abandoned open) are forgotten
    // oldest first, so a long run does not collect them.
    if (openSaves_.size() >= MAX_OPEN_HANDLES) openSaves_.erase(openSaves_.begin());
    const uint64_t id = nextHandle.fetch_add(1);
    // Copies the name, which must happen before the next line moves it away.
    openSaves_[id] = OpenSave{name, version};
    return SavedGameHandle{id, std::move(name), std::move(description), playedTime};
}

void LocalGamesService::OpenCloudSave(const std::string& name, OpenCallback done) {
    std::optional<SavedGameStatus> refusal = Refusal("open");
    if (!refusal && (name.empty() || name.size() > MAX_SAVE_NAME)) {
        refusal = SavedGameStatus::BadInputError;
        LogStatus("open", *refusal);
    }
    QueueWork([this, refusal, name, done = std::move(done)]() mutable -> Answer {
        SavedGameHandle handle;
        // When refused, the handle keeps its id of 0, so IsValid() is false for the callback.
        const SavedGameStatus status = refusal ? *refusal : Open(name, handle);
        return [status, handle = std::move(handle), done = std::move(done)]() mutable {
            if (done) done(status, std::move(handle));
        };
    });
}

// A missing row is a success with version 0, empty description and no played time: this is how a
// first save begins. The first write then stores version 1.
SavedGameStatus LocalGamesService::Open(const std::string& name, SavedGameHandle& handle) {
    SqliteStatement select(db_,
                           "SELECT version, description, played_time FROM saved_games "
                           "WHERE player = ?1 AND name = ?2");
    select.Bind(1, player_).Bind(2, name);
    if (select.Step()) {
        handle = IssueHandle(name, select.Int(0), select.Text(1), select.Double(2));
    } else if (!select.Failed()) {
        handle = IssueHandle(name, 0, "", 0);  // nothing written yet
    } else {
        const SavedGameStatus status = FromSqlite(select.Error());
        LogStatus("open", status);
        return status;
    }
    return SavedGameStatus::Success;
}

void LocalGamesService::ReadCloudSave(const SavedGameHandle& handle, ReadCallback done) {
    const std::optional<SavedGameStatus> refusal = Refusal("read");
    QueueWork([this, refusal, id = handle.id, done = std::move(done)]() mutable -> Answer {
        std::vector<uint8_t> bytes;
        SavedGameStatus status;
        if (refusal) {
            // The refusal was decided on the main thread, but the handle is dropped here because
            // openSaves_ belongs to the worker.
            TakeHandle(id);  // used up, as by any read
            status = *refusal;
        } else {
            status = Read(id, bytes);
        }
        return [status, bytes = std::move(bytes), done = std::move(done)]() mutable {
            if (done) done(status, std::move(bytes));
        };
    });
}

// The handle is used up before the query, so after a failed read the game must open again. An
// opened game without a row gives Success and no bytes.
SavedGameStatus LocalGamesService::Read(uint64_t handleId, std::vector<uint8_t>& bytes) {
    const std::optional<OpenSave> open = TakeHandle(handleId);
    if (!open) {
        LogStatus("read", SavedGameStatus::BadInputError);  // never opened here, or used
        return SavedGameStatus::BadInputError;
    }
    SqliteStatement select(db_, "SELECT data FROM saved_games WHERE player = ?1 AND name = ?2");
    select.Bind(1, player_).Bind(2, open->name);
    if (select.Step()) bytes = select.Blob(0);
    // Step is false both at the end of the rows and on an error; this tells them apart.
    if (select.Failed()) {
        bytes.clear();
        const SavedGameStatus status = FromSqlite(select.Error());
        LogStatus("read", status);
        return status;
    }
    return SavedGameStatus::Success;
}

void LocalGamesService::WriteCloudSave(const SavedGameHandle& handle,
                                       const std::string& description, double playedTimeSeconds,
                                       std::vector<uint8_t> bytes, WriteCallback done) {
    std::optional<SavedGameStatus> refusal = Refusal("write");
    // Played time settles conflicts, so it must be comparable. With NaN the test "stored is
    // longer" would be false and the write would replace any stored game.
    if (!refusal && (!std::isfinite(playedTimeSeconds) || playedTimeSeconds < 0)) {
        refusal = SavedGameStatus::BadInputError;
        LogStatus("write", *refusal);
    }
    QueueWork([this, refusal, id = handle.id, reset = handle.reset, description, playedTimeSeconds,
               bytes = std::move(bytes), done = std::move(done)]() mutable -> Answer {
        SavedGameHandle stored;
        // Taken before the refusal is looked at, so a refused write uses the handle up as well.
        const std::optional<OpenSave> open = TakeHandle(id);
        SavedGameStatus status;
        if (refusal) {
            status = *refusal;
        } else if (!open) {
            status = SavedGameStatus::BadInputError;
            LogStatus("write", status);
        } else {
            status = Write(*open, description, playedTimeSeconds, reset, bytes, stored);
            if (status != SavedGameStatus::Success) LogStatus("write", status);
        }
        return [status, stored = std::move(stored), done = std::move(done)]() mutable {
            if (done) done(status, std::move(stored));
        };
    });
}

// Reads the stored row, decides which version stays and writes, in one transaction, so another
// copy cannot change the row in between. `stored` gets a new handle on what the database holds
// afterwards, and only on success.
SavedGameStatus LocalGamesService::Write(const OpenSave& open, const std::string& description,
                                         double playedTime, bool reset,
                                         const std::vector<uint8_t>& bytes,
                                         SavedGameHandle& stored) {
    if (const int rc = Begin(); rc != SQLITE_OK) return FromSqlite(rc);
    bool exists = false;
    int64_t version = 0;
    std::string storedDescription;
    double storedPlayedTime = 0;
    {
        SqliteStatement select(db_,
                               "SELECT version, description, played_time FROM saved_games "
                               "WHERE player = ?1 AND name = ?2");
        select.Bind(1, player_).Bind(2, open.name);
        exists = select.Step();
        if (select.Failed()) {
            Rollback();
            return FromSqlite(select.Error());
        }
        if (exists) {
            version = select.Int(0);
            storedDescription = select.Text(1);
            storedPlayedTime = select.Double(2);
        }
    }
    // The version with the longer play time is kept, and on equal play time the incoming one:
    // another copy may have written since our open, or this write may come from an older
    // record, whatever the version it opened. A reset replaces whatever is stored.
    if (exists && !reset && storedPlayedTime > playedTime) {
        Rollback();  // nothing to change
        engine::Log::Info("Games service: " + open.name +
                          " kept the stored version, which has the longer play time");
        stored = IssueHandle(open.name, version, std::move(storedDescription), storedPlayedTime);
        return SavedGameStatus::Success;
    }
    // The version decides nothing; a difference is only logged. Opened at 4 with 5 now in the row,
    // the write goes ahead and stores 6.
    if (version != open.version) {
        engine::Log::Info("Games service: conflict on " + open.name +
                          ", the incoming version has the longer play time");
    }
    int rc = SQLITE_OK;
    {
        SqliteStatement upsert(
            db_,
            "INSERT INTO saved_games (player, name, data, description, played_time, version) "
            "VALUES (?1, ?2, ?3, ?4, ?5, ?6) ON CONFLICT (player, name) DO UPDATE SET "
            "data = excluded.data, description = excluded.description, "
            "played_time = excluded.played_time, version = excluded.version");
        upsert.Bind(1, player_).Bind(2, open.name).BindBlob(3, bytes).Bind(4, description);
        // Counts on from the row just read and not from the handle, so the number grows even when
        // another copy has written since the open.
        upsert.Bind(5, playedTime).Bind(6, version + 1);
        if (!upsert.Run()) rc = upsert.Error();
    }
    if (rc != SQLITE_OK) {
        Rollback();
        return FromSqlite(rc);
    }
    if (rc = Commit(); rc != SQLITE_OK) return FromSqlite(rc);
    stored = IssueHandle(open.name, version + 1, description, playedTime);
    return SavedGameStatus::Success;
}

// ---- achievements and the leaderboard ----

bool LocalGamesService::CanReport(const char* what, const std::string& id) const {
    // Reports have no callback, so the log is the one place where the reason for ignoring them
    // appears.
    std::string why;
    if (!signedIn_) {
        why = "not signed in";
    } else if (!db_) {
        why = "no database";
    } else if (id.empty()) {
        why = "no identifier";
    } else {
        return true;
    }
    engine::Log::Info(std::string("Games service: ") + what + " \"" + id + "\" ignored, " + why);
    return false;
}

void LocalGamesService::ReportAchievementProgress(const std::string& id, double percent) {
    if (!CanReport("achievement", id)) return;
    // Must come before the clamp, which returns NaN unchanged.
    if (std::isnan(percent)) {
        engine::Log::Warning("Games service: achievement \"" + id + "\" ignored, no percent");
        return;
    }
    Job job;
    job.kind = Job::Kind::Achievement;
    job.id = id;
    // 120 becomes 100 and -5 becomes 0, so the unlock test at 100 also holds for reports above it.
    job.value = std::clamp(percent, 0.0, 100.0);
    Queue(std::move(job));
}

void LocalGamesService::ReportLeaderboardScore(const std::string& id, int64_t score) {
    if (!CanReport("leaderboard score for", id)) return;
    Job job;
    job.kind = Job::Kind::Score;
    job.id = id;
    job.score = score;
    Queue(std::move(job));
}

// True when the row was written; `unlocked` is true when this report was the one that unlocked it.
// Neither is final until RunBatch commits, and after a failed write the transaction stays open for
// RunBatch to end.
bool LocalGamesService::StoreAchievement(const std::string& id, double percent, bool& inTransaction,
                                         bool& unlocked) {
    unlocked = false;
    // Progress never decreases: what is already stored (100 % above all) is not written again.
    if (const auto it = knownPercent_.find(id); it != knownPercent_.end() && it->second >= percent)
        return false;
    if (!inTransaction) {
        if (Begin() != SQLITE_OK) {
            engine::Log::Warning("Games service: achievement \"" + id + "\" not stored, busy");
            return false;
        }
        inTransaction = true;
    }
    // Another copy of the game may have unlocked it since our last read: ask the row itself.
    bool wasUnlocked = false;
    // Asked inside the transaction, whose write lock keeps two copies from both finding the row
    // locked and both announcing the unlock. Below 100 % nothing can be unlocked, so the query is
    // saved.
    if (percent >= 100.0) {
        SqliteStatement select(db_,
                               "SELECT unlocked FROM achievements WHERE player = ?1 AND id = ?2");
        select.Bind(1, player_).Bind(2, id);
        if (select.Step()) wasUnlocked = select.Int(0) != 0;
    }
    // The known value may be behind the row, so max() guards it again: with 60 stored by another
    // copy, a report of 50 leaves 60. An unlocked row stays unlocked the same way.
    SqliteStatement upsert(db_,
                           "INSERT INTO achievements (player, id, percent, unlocked) "
                           "VALUES (?1, ?2, ?3, ?4) ON CONFLICT (player, id) DO UPDATE SET "
                           "percent = max(percent, excluded.percent), "
                           "unlocked = max(unlocked, excluded.unlocked)");
    upsert.Bind(1, player_).Bind(2, id).Bind(3, percent).Bind(4, int64_t(percent >= 100.0));
    if (!upsert.Run()) {
        engine::Log::Warning("Games service: achievement \"" + id + "\" not stored");
        return false;
    }
    unlocked = percent >= 100.0 && !wasUnlocked;
    return true;
}

// Works like StoreAchievement: with a known best of 900, a report of 900 or less returns without
// touching the database, and max() keeps a better score that another copy stored meanwhile.
bool LocalGamesService::StoreScore(const std::string& board, int64_t score, bool& inTransaction) {
    if (const auto it = knownBest_.find(board); it != knownBest_.end() && it->second >= score)
        return false;
    if (!inTransaction) {
        if (Begin() != SQLITE_OK) {
            engine::Log::Warning("Games service: score for \"" + board + "\" not stored, busy");
            return false;
        }
        inTransaction = true;
    }
    SqliteStatement upsert(
        db_,
        "INSERT INTO leaderboard (board, player, best_score) VALUES (?1, ?2, ?3) "
        "ON CONFLICT (board, player) DO UPDATE SET "
        "best_score = max(best_score, excluded.best_score)");
    upsert.Bind(1, board).Bind(2, player_).Bind(3, score);
    if (!upsert.Run()) {
        engine::Log::Warning("Games service: leaderboard score for \"" + board + "\" not stored");
        return false;
    }
    return true;
}

// Reads both tables into locals before changing any member, so a failed read leaves the old lists
// and known values whole. Called by the constructor, then by the worker after stored reports and
// before a screen opens.
void LocalGamesService::RefreshCopy() {
    if (!db_) return;
    std::vector<AchievementState> states;
    {
        SqliteStatement select(db_,
                               "SELECT id, percent, unlocked FROM achievements WHERE player = ?1 "
                               "ORDER BY id");
        select.Bind(1, player_);
        while (select.Step())
            states.push_back({select.Text(0), select.Double(1), select.Int(2) != 0});
        if (select.Failed()) return;  // busy or broken: the copy stays as it was
    }
    std::map<std::string, std::vector<LeaderboardEntry>> boards;
    {
        SqliteStatement select(db_,
                               "SELECT board, player, best_score FROM leaderboard "
                               "ORDER BY board, best_score DESC, player");
        while (select.Step()) {
            std::vector<LeaderboardEntry>& entries = boards[select.Text(0)];
            std::string player = select.Text(1);
            const bool local = player == player_;
            // The rank is the place in the sorted rows, so equal scores get different ranks: two
            // players at 500 are 1 and 2, in order of name.
            entries.push_back({int(entries.size()) + 1, std::move(player), select.Int(2), local});
        }
        if (select.Failed()) return;
    }
    // What this player already has, kept for the early returns in the store functions. Taken from
    // rows that were read back, never from a report, so a report that was rolled back is not
    // mistaken for a stored one. The worker alone uses these maps once it runs, hence no lock.
    knownPercent_.clear();
    for (const AchievementState& a : states) knownPercent_[a.id] = a.percent;
    knownBest_.clear();
    for (const auto& [board, entries] : boards)
        for (const LeaderboardEntry& e : entries)
            if (e.localPlayer) knownBest_[board] = e.score;
    // Held just for two moves, so the main thread never waits for a query to read the lists.
    std::lock_guard lock(mutex_);
    achievementsCopy_ = std::move(states);
    boardsCopy_ = std::move(boards);
}

// Returns a copy made under the lock, since the worker may replace the list at any moment.
std::vector<AchievementState> LocalGamesService::Achievements() const {
    std::lock_guard lock(mutex_);
    return achievementsCopy_;
}

// A board without scores has no entry and gives an empty list, not an error.
std::vector<LeaderboardEntry> LocalGamesService::Leaderboard(const std::string& id) const {
    std::lock_guard lock(mutex_);
    const auto it = boardsCopy_.find(id);
    return it == boardsCopy_.end() ? std::vector<LeaderboardEntry>{} : it->second;
}

// ---- the service's screens ----

void LocalGamesService::ShowAchievements() {
    if (!signedIn_) {
        engine::Log::Info("Games service: achievements screen ignored, not signed in");
        return;
    }
    // The flags change at the call, the screen itself opens at a later Pump. Setting one clears
    // the other, so at most one screen counts as shown.
    achievementsShown = true;
    leaderboardShown = false;
    ++achievementsShowCount_;
    QueueShowScreen(ServiceScreen::Achievements);
}

void LocalGamesService::ShowLeaderboard() {
    if (!signedIn_) {
        engine::Log::Info("Games service: leaderboard screen ignored, not signed in");
        return;
    }
    leaderboardShown = true;
    achievementsShown = false;
    ++leaderboardShowCount_;
    QueueShowScreen(ServiceScreen::Leaderboard);
}

void LocalGamesService::ScreenClosed(ServiceScreen screen) {
    (screen == ServiceScreen::Achievements ? achievementsShown : leaderboardShown) = false;
}

// Goes through the queue, so reports made before the call are stored and listed when the screen
// opens. If the refresh cannot read the database, the screen still opens with the previous lists.
void LocalGamesService::QueueShowScreen(ServiceScreen screen) {
    // The screen lists what is stored now, other copies' reports included.
    QueueWork([this, screen]() -> Answer {
        RefreshCopy();
        return [screen] {
            if (ServiceScreenListener* listener = ScreenListener()) listener->ShowScreen(screen);
        };
    });
}

void LocalGamesService::ReadLeaderboardPage(const std::string& id, LeaderboardPageKind kind,
                                            int offset, int count, PageCallback done) {
    // Judged at the call: a count of 1 or 100 passes, 0 or 101 does not. A refused read is still
    // queued and answers false with a page cut from an empty board.
    const bool success = signedIn_ && db_ && count >= 1 && count <= 100 && offset >= 0;
    // The page is cut from the copy the worker keeps, once the work asked before it is done.
    QueueWork([this, success, id, kind, offset, count, done = std::move(done)]() mutable -> Answer {
        // The page is cut on the main thread when the answer is delivered, so it shows the copy as
        // it is at that Pump. Leaderboard() locks the mutex, which Pump has released by then.
        return [this, success, id, kind, offset, count, done = std::move(done)] {
            LeaderboardPage page = MakeLeaderboardPage(
                success ? Leaderboard(id) : std::vector<LeaderboardEntry>{}, kind, offset, count);
            if (done) done(success, std::move(page));
        };
    });
}
