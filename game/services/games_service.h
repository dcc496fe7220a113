// GamesService: the game's view of an outside games service (sign-in, one cloud saved game,
// achievements, one leaderboard). Every answer arrives later, on the main thread, from Pump().
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

enum class SavedGameStatus {
    Success,
    TimeoutError,
    InternalError,
    AuthenticationError,
    BadInputError
};

// The status's printable name, as shown in "Error opening game: ..." pop-ups.
std::string_view ToString(SavedGameStatus status);

// One achievement as the service holds it for the signed-in player.
struct AchievementState {
    std::string id;
    double percent = 0;  // 0..100, never decreases
    bool unlocked = false;
};

// One row of a leaderboard: every player's best score, best first.
struct LeaderboardEntry {
    int rank = 0;  // 1 for the best score
    std::string player;
    int64_t score = 0;
    bool localPlayer = false;  // the signed-in player's own row
};

// One page of a leaderboard: its rows, where they start and how many rows the board holds.
struct LeaderboardPage {
    std::vector<LeaderboardEntry> entries;
    int offset = 0;  // rows before the first entry
    int total = 0;
    int playerRank = 0;  // the signed-in player's rank; 0 when the player has no score
};

// Which page: from a row counted from the top, or the page centred on the signed-in player.
enum class LeaderboardPageKind { Top, AroundPlayer };

// The page of `entries` (a whole board, best first) that a page read asks for.
LeaderboardPage MakeLeaderboardPage(const std::vector<LeaderboardEntry>& entries,
                                    LeaderboardPageKind kind, int offset, int count);

// The service's own screens. The game draws them (ServiceOverlay) when the service asks.
enum class ServiceScreen { Achievements, Leaderboard };

// Told by the active service, on the main thread, never inside a GamesService call: to open
// a screen, that what an open screen lists has changed, and that a report has just unlocked an
// achievement. One listener for the run, held by GamesService as a static, so it outlives any
// one service.
class ServiceScreenListener {
  public:
    virtual void ShowScreen(ServiceScreen screen) = 0;
    virtual void ScreenDataChanged() = 0;
    // Once per achievement, by the report that first stored it at 100 %; never for one the
    // service already held unlocked.
    virtual void AchievementUnlocked(const std::string& /*id*/) {}

  protected:
    ~ServiceScreenListener() = default;
};

// An opened saved game. The id is the service's own token; the rest is the metadata as it was
// read at open (or as stored after a write). Good for one read or one write.
struct SavedGameHandle {
    uint64_t id = 0;  // 0: no saved game was opened
    std::string name;
    std::string description;
    double playedTimeSeconds = 0;
    // Set by the game on the handle it writes when the write is a reset: it replaces what the
    // service holds even when that was played longer.
    bool reset = false;

    bool IsValid() const { return id != 0; }
};

class GamesService {
  public:
    using SignInCallback = std::function<void(bool success)>;
    using OpenCallback = std::function<void(SavedGameStatus, SavedGameHandle)>;
    using ReadCallback = std::function<void(SavedGameStatus, std::vector<uint8_t>)>;
    using WriteCallback = std::function<void(SavedGameStatus, SavedGameHandle)>;

    GamesService() = default;
    GamesService(const GamesService&) = delete;
    GamesService& operator=(const GamesService&) = delete;
    // Clears the active service if it is this one.
    virtual ~GamesService();

    // Once at start-up: enables saved games, initialises the client, makes it the active service.
    virtual void StartGamesService() = 0;
    virtual bool IsSignedIn() const = 0;
    // The callback comes once.
    virtual void SignIn(SignInCallback done) = 0;

    // Opens the saved game of that name; conflicts between stored versions are the service's
    // business (the longest played time wins).
    virtual void OpenCloudSave(const std::string& name, OpenCallback done) = 0;
    // The stored bytes; empty when nothing was written yet.
    virtual void ReadCloudSave(const SavedGameHandle& handle, ReadCallback done) = 0;
    // Replaces the data and sets the version's description and played time.
    virtual void WriteCloudSave(const SavedGameHandle& handle, const std::string& description,
                                double playedTimeSeconds, std::vector<uint8_t> bytes,
                                WriteCallback done) = 0;

    // Fire and forget; reporting the same thing again is harmless.
    virtual void ReportAchievementProgress(const std::string& id, double percent) = 0;
    virtual void ReportLeaderboardScore(const std::string& id, int64_t score) = 0;
    // The service's own screens; called only when signed in.
    virtual void ShowAchievements() = 0;
    virtual void ShowLeaderboard() = 0;

    // What the screens list: the signed-in player's achievements (only those reported so far)
    // and every player's best on a board. Empty for a service that keeps none.
    virtual std::vector<AchievementState> Achievements() const { return {}; }
    virtual std::vector<LeaderboardEntry> Leaderboard(const std::string& /*id*/) const {
        return {};
    }
    using PageCallback = std::function<void(bool success, LeaderboardPage)>;
    // A page of at most `count` rows (1..100) of a board; the answer comes on a later Pump.
    // The default cuts the page from Leaderboard() and answers at once: for services without
    // a queue (test doubles); the real services override it.
    virtual void ReadLeaderboardPage(const std::string& id, LeaderboardPageKind kind, int offset,
                                     int count, PageCallback done) {
        if (done) done(true, MakeLeaderboardPage(Leaderboard(id), kind, offset, count));
    }
    // Where this run moved the service's damaged database ("" when it did not): the player is
    // told once.
    virtual std::string DamagedDatabaseMovedTo() const { return {}; }
    // Linking a second machine to this player (a networked service only). The text is the
    // code, or why there is none; the defaults refuse at once, as nothing could be linked.
    using LinkCallback = std::function<void(bool success, std::string codeOrError)>;
    virtual bool CanLink() const { return false; }
    virtual void RequestLinkCode(LinkCallback done) {
        if (done) done(false, "this games service cannot link machines");
    }
    // Makes this machine one of the code's player; its progress is then the cloud copy.
    virtual void LinkDevice(const std::string& /*code*/, LinkCallback done) {
        if (done) done(false, "this games service cannot link machines");
    }

    // How the game picks between its local copy and the cloud's: false, by the newer stamp
    // (one machine's clock); true, by the longer played time (copies from many machines).
    virtual bool ComparesPlayedTime() const { return false; }

    // The game has closed the screen it drew.
    virtual void ScreenClosed(ServiceScreen /*screen*/) {}

    // Delivers the answers that are due. Called once per step on the main thread by the runtime.
    virtual void Pump() {}

    // The active service; null when the build runs without one.
    static GamesService* Instance();
    static void SetInstance(GamesService* service);
    // The game's drawer of the screens; null when none is built. Services call it.
    static ServiceScreenListener* ScreenListener();
    static void SetScreenListener(ServiceScreenListener* listener);
};
