// LocalGamesService: our own games service. Its "cloud" is an SQLite database in its own folder
// that running copies of the game share; answers come on a later Pump(), never inside a call.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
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
    // Ask the game's overlay, on the next Pump, to open the screen; one screen at a time.
    void ShowAchievements() override;
    void ShowLeaderboard() override;
    // Delivers the answers queued before it began; answers queued meanwhile wait for the next.
    void Pump() override;

    // The overlays drawn by the game: Show* sets the flag, the overlay clears it when it closes.
    bool achievementsShown = false;
    bool leaderboardShown = false;
    int AchievementsShowCount() const { return achievementsShowCount_; }
    int LeaderboardShowCount() const { return leaderboardShowCount_; }
    void ScreenClosed(ServiceScreen screen) override;
    // The signed-in player's achievements by id; every player's best on a board, best first,
    // this profile's row marked.
    std::vector<AchievementState> Achievements() const override;
    std::vector<LeaderboardEntry> Leaderboard(const std::string& id) const override;

    // Tests: the next saved-game operation (open, read or write) fails with `status`.
    void FailNext(SavedGameStatus status) { failNext_ = status; }

    const std::string& Player() const { return player_; }
    bool IsOffline() const { return offline_; }
    // Whether the database opened; when not, every saved-game operation is an InternalError.
    bool HasDatabase() const { return db_ != nullptr; }
    size_t PendingAnswers() const { return pending_.size(); }

  private:
    struct OpenSave {
        std::string name;
        int64_t version = 0;  // the row's version when it was read; 0: no row yet
    };

    void OpenDatabase(const std::string& folder);
    bool CreateTables();
    // Common refusals of a saved-game call, in order: injected fault, signed out, no database.
    std::optional<SavedGameStatus> Refusal(const char* operation);
    std::optional<OpenSave> TakeHandle(uint64_t id);
    SavedGameHandle IssueHandle(std::string name, int64_t version, std::string description,
                                double playedTime);
    SavedGameStatus Write(const OpenSave& open, const std::string& description, double playedTime,
                          const std::vector<uint8_t>& bytes, SavedGameHandle& stored);
    // Every write is one BEGIN IMMEDIATE transaction. Begin and Commit return the SQLite
    // result; a failed commit rolls back.
    int Begin();
    int Commit();
    void Rollback();
    // Runs a report's one write in its transaction; failures are only logged. True when stored.
    bool StoreReport(SqliteStatement& write, const char* what);
    void Post(std::function<void()> answer);
    bool CanReport(const char* what, const std::string& id) const;
    // A stored report tells the screens' listener, once per Pump however many came.
    void PostDataChanged();
    void PostShowScreen(ServiceScreen screen);

    std::string player_;
    std::string path_;
    bool offline_ = false;
    bool signedIn_ = false;
    sqlite3* db_ = nullptr;
    std::optional<SavedGameStatus> failNext_;
    std::map<uint64_t, OpenSave> openSaves_;
    std::vector<std::function<void()>> pending_;
    std::vector<std::function<void()>> delivering_;
    bool pumping_ = false;
    int achievementsShowCount_ = 0;
    int leaderboardShowCount_ = 0;
    bool changePosted_ = false;
};
