// The local games service: an SQLite "cloud", a queue of answers, conflicts settled by play time.
#include "game/services/local_games_service.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/storage/sqlite_open.h"
#include "engine/storage/sqlite_statement.h"

namespace {

constexpr size_t MAX_SAVE_NAME = 100;

// Shared by every service in the process, so a handle from one copy is never valid in another.
std::atomic<uint64_t> nextHandle{1};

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
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED ? SavedGameStatus::TimeoutError
                                                              : SavedGameStatus::InternalError;
}

void LogStatus(const char* operation, SavedGameStatus status) {
    engine::Log::Warning(std::string("Games service: ") + operation +
                         " failed: " + std::string(ToString(status)));
}

}  // namespace

LocalGamesService::LocalGamesService(std::string folder, std::string player, bool offline)
    : player_(std::move(player)), offline_(offline) {
    if (player_.empty()) player_ = "Player";
    if (offline_) {
        engine::Log::Info("Games service: offline, the cloud is unreachable");
        return;
    }
    OpenDatabase(folder);
}

LocalGamesService::~LocalGamesService() {
    sqlite3_close(db_);
}

void LocalGamesService::OpenDatabase(const std::string& folder) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    path_ = (std::filesystem::path(folder) / "games_service.sqlite").string();
    std::string why;
    db_ = engine::OpenSqlite(path_, &why);
    if (!db_) {
        engine::Log::Error("Games service: cannot open " + path_ + ": " + why);
        return;
    }
    // WAL lets one copy read while the other writes; a database that refuses it still works.
    if (engine::EnableWal(db_, nullptr) == engine::WalResult::Failed) {
        engine::Log::Warning("Games service: no write-ahead log for " + path_);
    }
    if (!CreateTables()) {
        engine::Log::Error("Games service: cannot create the tables in " + path_);
        sqlite3_close(db_);
        db_ = nullptr;
    }
}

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

int LocalGamesService::Begin() {
    SqliteStatement begin(db_, "BEGIN IMMEDIATE");
    return begin.Run() ? SQLITE_OK : begin.Error();
}

int LocalGamesService::Commit() {
    SqliteStatement commit(db_, "COMMIT");
    if (commit.Run()) return SQLITE_OK;
    Rollback();
    return commit.Error();
}

void LocalGamesService::Rollback() {
    // Fails harmlessly when SQLite has already rolled the transaction back itself.
    if (!sqlite3_get_autocommit(db_)) SqliteStatement(db_, "ROLLBACK").Run();
}

void LocalGamesService::StartGamesService() {
    SetInstance(this);
    engine::Log::Info("Games service started for " + player_ +
                      (offline_ ? std::string(" (offline)") : " with saved games at " + path_));
}

void LocalGamesService::Post(std::function<void()> answer) {
    pending_.push_back(std::move(answer));
}

void LocalGamesService::Pump() {
    if (pumping_ || pending_.empty()) return;  // a callback that pumps again waits its turn
    pumping_ = true;
    delivering_.swap(pending_);
    for (auto& answer : delivering_) answer();
    delivering_.clear();
    pumping_ = false;
}

void LocalGamesService::SignIn(SignInCallback done) {
    if (offline_) engine::Log::Warning("Games service: sign-in failed, offline");
    const bool success = !offline_;
    Post([this, success, done = std::move(done)] {
        if (success) signedIn_ = true;
        if (done) done(success);
    });
}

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
    openSaves_[id] = OpenSave{name, version};
    return SavedGameHandle{id, std::move(name), std::move(description), playedTime};
}

void LocalGamesService::OpenCloudSave(const std::string& name, OpenCallback done) {
    SavedGameStatus status = SavedGameStatus::Success;
    SavedGameHandle handle;
    if (auto refusal = Refusal("open")) {
        status = *refusal;
    } else if (name.empty() || name.size() > MAX_SAVE_NAME) {
        status = SavedGameStatus::BadInputError;
        LogStatus("open", status);
    } else {
        SqliteStatement select(db_,
                               "SELECT version, description, played_time FROM saved_games "
                               "WHERE player = ?1 AND name = ?2");
        select.Bind(1, player_).Bind(2, name);
        if (select.Step()) {
            handle = IssueHandle(name, select.Int(0), select.Text(1), select.Double(2));
        } else if (!select.Failed()) {
            handle = IssueHandle(name, 0, "", 0);  // nothing written yet
        } else {
            status = FromSqlite(select.Error());
            LogStatus("open", status);
        }
    }
    Post([status, handle = std::move(handle), done = std::move(done)]() mutable {
        if (done) done(status, std::move(handle));
    });
}

void LocalGamesService::ReadCloudSave(const SavedGameHandle& handle, ReadCallback done) {
    SavedGameStatus status = SavedGameStatus::Success;
    std::vector<uint8_t> bytes;
    const std::optional<OpenSave> open = TakeHandle(handle.id);
    if (auto refusal = Refusal("read")) {
        status = *refusal;
    } else if (!open) {
        status = SavedGameStatus::BadInputError;  // never opened here, or already used
        LogStatus("read", status);
    } else {
        SqliteStatement select(db_, "SELECT data FROM saved_games WHERE player = ?1 AND name = ?2");
        select.Bind(1, player_).Bind(2, open->name);
        if (select.Step()) bytes = select.Blob(0);
        if (select.Failed()) {
            status = FromSqlite(select.Error());
            bytes.clear();
            LogStatus("read", status);
        }
    }
    Post([status, bytes = std::move(bytes), done = std::move(done)]() mutable {
        if (done) done(status, std::move(bytes));
    });
}

void LocalGamesService::WriteCloudSave(const SavedGameHandle& handle,
                                       const std::string& description, double playedTimeSeconds,
                                       std::vector<uint8_t> bytes, WriteCallback done) {
    SavedGameStatus status = SavedGameStatus::Success;
    SavedGameHandle stored;
    const std::optional<OpenSave> open = TakeHandle(handle.id);
    if (auto refusal = Refusal("write")) {
        status = *refusal;
    } else if (!open || !std::isfinite(playedTimeSeconds) || playedTimeSeconds < 0) {
        status = SavedGameStatus::BadInputError;
        LogStatus("write", status);
    } else {
        status = Write(*open, description, playedTimeSeconds, bytes, stored);
        if (status != SavedGameStatus::Success) LogStatus("write", status);
    }
    Post([status, stored = std::move(stored), done = std::move(done)]() mutable {
        if (done) done(status, std::move(stored));
    });
}

SavedGameStatus LocalGamesService::Write(const OpenSave& open, const std::string& description,
                                         double playedTime, const std::vector<uint8_t>& bytes,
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
    // Another copy wrote since our open: the version with the longer play time is kept, and
    // on equal play time the incoming one.
    const bool conflict = version != open.version;
    if (conflict && storedPlayedTime > playedTime) {
        Rollback();  // nothing to change
        engine::Log::Info("Games service: conflict on " + open.name +
                          ", kept the stored version with the longer play time");
        stored = IssueHandle(open.name, version, std::move(storedDescription), storedPlayedTime);
        return SavedGameStatus::Success;
    }
    if (conflict) {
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

bool LocalGamesService::StoreReport(SqliteStatement& write, const char* what) {
    if (!write.Run()) {
        Rollback();
    } else if (Commit() == SQLITE_OK) {
        return true;
    }
    engine::Log::Warning(std::string("Games service: ") + what + " not stored");
    return false;
}

bool LocalGamesService::CanReport(const char* what, const std::string& id) const {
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
    if (std::isnan(percent)) {
        engine::Log::Warning("Games service: achievement \"" + id + "\" ignored, no percent");
        return;
    }
    percent = std::clamp(percent, 0.0, 100.0);
    if (Begin() != SQLITE_OK) {
        engine::Log::Warning("Games service: achievement \"" + id + "\" not stored, busy");
        return;
    }
    SqliteStatement upsert(db_,
                           "INSERT INTO achievements (player, id, percent, unlocked) "
                           "VALUES (?1, ?2, ?3, ?4) ON CONFLICT (player, id) DO UPDATE SET "
                           "percent = max(percent, excluded.percent), "
                           "unlocked = max(unlocked, excluded.unlocked)");
    upsert.Bind(1, player_).Bind(2, id).Bind(3, percent).Bind(4, int64_t(percent >= 100.0));
    if (StoreReport(upsert, "achievement")) PostDataChanged();
}

void LocalGamesService::ReportLeaderboardScore(const std::string& id, int64_t score) {
    if (!CanReport("leaderboard score for", id)) return;
    if (Begin() != SQLITE_OK) {
        engine::Log::Warning("Games service: score for \"" + id + "\" not stored, busy");
        return;
    }
    SqliteStatement upsert(
        db_,
        "INSERT INTO leaderboard (board, player, best_score) VALUES (?1, ?2, ?3) "
        "ON CONFLICT (board, player) DO UPDATE SET "
        "best_score = max(best_score, excluded.best_score)");
    upsert.Bind(1, id).Bind(2, player_).Bind(3, score);
    if (StoreReport(upsert, "leaderboard score")) PostDataChanged();
}

void LocalGamesService::ShowAchievements() {
    if (!signedIn_) {
        engine::Log::Info("Games service: achievements screen ignored, not signed in");
        return;
    }
    achievementsShown = true;
    leaderboardShown = false;
    ++achievementsShowCount_;
    PostShowScreen(ServiceScreen::Achievements);
}

void LocalGamesService::ShowLeaderboard() {
    if (!signedIn_) {
        engine::Log::Info("Games service: leaderboard screen ignored, not signed in");
        return;
    }
    leaderboardShown = true;
    achievementsShown = false;
    ++leaderboardShowCount_;
    PostShowScreen(ServiceScreen::Leaderboard);
}

void LocalGamesService::ScreenClosed(ServiceScreen screen) {
    (screen == ServiceScreen::Achievements ? achievementsShown : leaderboardShown) = false;
}

void LocalGamesService::PostShowScreen(ServiceScreen screen) {
    // The listener is read when the answer is delivered: an overlay gone meanwhile is no one's.
    Post([screen] {
        if (ServiceScreenListener* listener = ScreenListener()) listener->ShowScreen(screen);
    });
}

void LocalGamesService::PostDataChanged() {
    if (changePosted_ || !ScreenListener()) return;
    changePosted_ = true;
    Post([this] {
        changePosted_ = false;
        if (ServiceScreenListener* listener = ScreenListener()) listener->ScreenDataChanged();
    });
}

std::vector<AchievementState> LocalGamesService::Achievements() const {
    std::vector<AchievementState> states;
    if (!db_) return states;
    SqliteStatement select(db_,
                           "SELECT id, percent, unlocked FROM achievements WHERE player = ?1 "
                           "ORDER BY id");
    select.Bind(1, player_);
    while (select.Step()) states.push_back({select.Text(0), select.Double(1), select.Int(2) != 0});
    return states;
}

std::vector<LeaderboardEntry> LocalGamesService::Leaderboard(const std::string& id) const {
    std::vector<LeaderboardEntry> entries;
    if (!db_) return entries;
    SqliteStatement select(db_,
                           "SELECT player, best_score FROM leaderboard WHERE board = ?1 "
                           "ORDER BY best_score DESC, player");
    select.Bind(1, id);
    while (select.Step()) {
        std::string player = select.Text(0);
        const bool local = player == player_;
        entries.push_back({int(entries.size()) + 1, std::move(player), select.Int(1), local});
    }
    return entries;
}
