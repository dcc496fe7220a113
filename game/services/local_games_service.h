// LocalGamesService: our own games service. Its "cloud" is an SQLite database in its own folder
// that running copies of the game share. Calls only queue: the database work runs on a worker
// thread, and the answers come on a later Pump() on the main thread, in the order asked.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "game/services/games_service.h"

struct sqlite3;
class SqliteStatement;

class LocalGamesService : public GamesService {
  public:
    static constexpr size_t MAX_OPEN_HANDLES = 32;  // unused handles beyond this are forgotten

    // `folder` holds the database (created when missing); `player` is the local profile that
    // signs in. Offline, the service is unreachable: sign-in fails and nothing is stored.
    LocalGamesService(std::string folder, std::string player, bool offline);
    // Finishes the work already queued (a last cloud write is never dropped), then closes.
    ~LocalGamesService() override;

    void StartGamesService() override;
    bool IsSignedIn() const override { return signedIn_; }
    void SignIn(SignInCallback done) override;
    void OpenCloudSave(const std::string& name, OpenCallback done) override;
    void ReadCloudSave(const SavedGameHandle& handle, ReadCallback done) override;
    void WriteCloudSave(const SavedGameHandle& handle, const std::string& description,
                        double playedTimeSeconds, std::vector<uint8_t> bytes,
                        WriteCallback done) override;
    void ReportAchievementProgress(const std::string& id, double percent) override;
    void ReportLeaderboardScore(const std::string& id, int64_t score) override;
    // Ask the game's overlay, on a later Pump, to open the screen; one screen at a time.
    void ShowAchievements() override;
    void ShowLeaderboard() override;
    // Delivers the answers of the work queued before it began; answers of calls made meanwhile
    // wait for the next. When it waits (see SetPumpWaits) it first lets that work finish.
    void Pump() override;

    // Headless runs (tests, the simulation) wait in Pump for the work queued before it, so an
    // answer arrives on the same step in every run; a window never waits. Waits by default.
    void SetPumpWaits(bool waits) { pumpWaits_ = waits; }

    // The overlays drawn by the game: Show* sets the flag, the overlay clears it when it closes.
    bool achievementsShown = false;
    bool leaderboardShown = false;
    int AchievementsShowCount() const { return achievementsShowCount_; }
    int LeaderboardShowCount() const { return leaderboardShowCount_; }
    void ScreenClosed(ServiceScreen screen) override;
    // The signed-in player's achievements by id; every player's best on a board, best first,
    // this profile's row marked. From a copy the worker refreshes after each batch of reports
    // and before a screen opens: never a database read on the main thread.
    std::vector<AchievementState> Achievements() const override;
    std::vector<LeaderboardEntry> Leaderboard(const std::string& id) const override;
    void ReadLeaderboardPage(const std::string& id, LeaderboardPageKind kind, int offset, int count,
                             PageCallback done) override;

    // Tests: the next saved-game operation (open, read or write) fails with `status`.
    void FailNext(SavedGameStatus status) { failNext_ = status; }

    const std::string& Player() const { return player_; }
    std::string DamagedDatabaseMovedTo() const override { return movedAside_; }
    bool IsOffline() const { return offline_; }
    // Whether the database opened; when not, every saved-game operation is an InternalError.
    bool HasDatabase() const { return db_ != nullptr; }
    // Calls whose answer (or, for a report, whose turn) has not been delivered by Pump yet.
    size_t PendingAnswers() const;

  private:
    using Answer = std::function<void()>;
    // One queued call. A report is batched with its neighbours into one transaction; any other
    // job runs `work` on the worker, which returns its answer (empty: none).
    struct Job {
        enum class Kind : uint8_t { Work, Achievement, Score } kind = Kind::Work;
        std::string id;
        double value = 0;  // an achievement's percent
        int64_t score = 0;
        std::function<Answer()> work;
    };
    struct OpenSave {
        std::string name;
        int64_t version = 0;  // the row's version when it was read; 0: no row yet
    };

    void OpenDatabase(const std::string& folder);
    bool CreateTables();
    // Opens path_ into db_ and checks it; false with SQLite's result in *code.
    bool OpenAndCheck(int* code, std::string* why);
    void Queue(Job job);
    void QueueWork(std::function<Answer()> work);
    void WorkerLoop();
    std::vector<Answer> RunBatch(std::vector<Job>& batch);
    // The worker's side of the reports: false when nothing was written (already known, or
    // failed; failures are logged). Opens the batch's transaction when a write is needed.
    // `unlocked` is set when this write is the one that unlocked it.
    bool StoreAchievement(const std::string& id, double percent, bool& inTransaction,
                          bool& unlocked);
    bool StoreScore(const std::string& board, int64_t score, bool& inTransaction);
    // Re-reads what the screens list into the copy the main thread reads.
    void RefreshCopy();

    // Common refusals of a saved-game call, in order: injected fault, signed out, no database.
    std::optional<SavedGameStatus> Refusal(const char* operation);
    std::optional<OpenSave> TakeHandle(uint64_t id);
    SavedGameHandle IssueHandle(std::string name, int64_t version, std::string description,
                                double playedTime);
    SavedGameStatus Open(const std::string& name, SavedGameHandle& handle);
    SavedGameStatus Read(uint64_t handleId, std::vector<uint8_t>& bytes);
    SavedGameStatus Write(const OpenSave& open, const std::string& description, double playedTime,
                          bool reset, const std::vector<uint8_t>& bytes, SavedGameHandle& stored);
    // Every write is one BEGIN IMMEDIATE transaction. Begin and Commit return the SQLite
    // result; a failed commit rolls back.
    int Begin();
    int Commit();
    void Rollback();
    bool CanReport(const char* what, const std::string& id) const;
    void QueueShowScreen(ServiceScreen screen);

    // ---- main thread ----
    std::string player_;
    std::string path_;
    std::string movedAside_;  // where a damaged database went at start
    bool offline_ = false;
    bool signedIn_ = false;
    bool pumpWaits_ = true;
    bool pumping_ = false;
    bool changeTold_ = false;  // this Pump has told the screens that the data changed
    std::optional<SavedGameStatus> failNext_;
    int achievementsShowCount_ = 0;
    int leaderboardShowCount_ = 0;
    uint64_t delivered_ = 0;  // jobs whose answer Pump has delivered

    // ---- the worker's (the database is opened before the worker starts) ----
    sqlite3* db_ = nullptr;
    std::map<uint64_t, OpenSave> openSaves_;
    std::map<std::string, double> knownPercent_;  // this profile's stored progress
    std::map<std::string, int64_t> knownBest_;    // this profile's best per board

    // ---- shared, under mutex_ ----
    mutable std::mutex mutex_;
    std::condition_variable workQueued_;
    std::condition_variable workDone_;
    std::vector<Job> jobs_;
    std::vector<Answer> done_;  // one entry per finished job, in order
    uint64_t queued_ = 0;       // jobs ever queued
    uint64_t finished_ = 0;     // jobs the worker has finished
    bool stop_ = false;
    std::vector<AchievementState> achievementsCopy_;
    std::map<std::string, std::vector<LeaderboardEntry>> boardsCopy_;

    std::thread worker_;
};
