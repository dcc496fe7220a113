// What the local games service tells the game's screens, and when.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/services/local_games_service.h"
#include "game/services/settings.h"
#include "tests/game/services/temp_folder.h"

namespace {

const Settings kSettings;

// Writes each call down as a word in order of arrival, so a test can compare both the sequence and
// the number of calls.
struct ListenerLog : ServiceScreenListener {
    std::vector<std::string> calls;
    void ShowScreen(ServiceScreen s) override {
        calls.push_back(s == ServiceScreen::Achievements ? "achievements" : "leaderboard");
    }
    void ScreenDataChanged() override { calls.push_back("changed"); }
};

// Installs the listener for one test and removes it after.
struct Listening {
    ListenerLog log;
    // GamesService keeps this pointer statically, beyond the life of the test's own objects. The
    // destructor clears it, or a later Pump could call a log that no longer exists.
    Listening() { GamesService::SetScreenListener(&log); }
    ~Listening() { GamesService::SetScreenListener(nullptr); }
};

// The Pump after SignIn lets the sign-in complete before the caller's first report, because a
// service that isn't signed in stores nothing.
std::unique_ptr<LocalGamesService> SignedIn(const std::string& folder, const std::string& who) {
    auto s = std::make_unique<LocalGamesService>(folder, who, false);
    s->SignIn(nullptr);
    s->Pump();
    return s;
}

// The shown flags change inside the call, while the listener hears only on Pump. Asking for two
// screens in a row thus leaves just the leaderboard flagged, yet both requests are delivered, in
// the order they were made.
TEST(OverlaysLocalService, ScreensAreAskedForOnTheNextPumpNeverInsideTheCall) {
    const TempFolder folder;
    Listening listening;
    auto s = SignedIn(folder.Path(), "ada");
    s->ShowAchievements();
    s->ShowLeaderboard();
    EXPECT_TRUE(listening.log.calls.empty());
    EXPECT_TRUE(s->leaderboardShown);
    EXPECT_FALSE(s->achievementsShown);  // one screen at a time
    s->Pump();
    EXPECT_EQ(listening.log.calls, (std::vector<std::string>{"achievements", "leaderboard"}));
    s->ScreenClosed(ServiceScreen::Leaderboard);
    EXPECT_FALSE(s->leaderboardShown);

    // An answer due after its listener went is no one's.
    s->ShowAchievements();
    // Removed between the request and the Pump, so the count must stay at the two calls logged
    // earlier.
    GamesService::SetScreenListener(nullptr);
    s->Pump();
    EXPECT_EQ(listening.log.calls.size(), 2u);
}

TEST(OverlaysLocalService, StoredReportsTellTheScreensOncePerPump) {
    const TempFolder folder;
    Listening listening;
    // Built without SignedIn, so this service never signs in and its report is dropped.
    LocalGamesService signedOut(folder.Path(), "bob", false);
    signedOut.ReportAchievementProgress(kSettings.achievementLoot100, 100);
    signedOut.Pump();
    EXPECT_TRUE(listening.log.calls.empty());  // nothing stored, nothing changed

    auto s = SignedIn(folder.Path(), "ada");
    s->ReportAchievementProgress(kSettings.achievementLoot100, 100);
    s->ReportLeaderboardScore(kSettings.leaderboardHighestWave, 7);
    s->ReportAchievementProgress("", 100);  // ignored
    EXPECT_TRUE(listening.log.calls.empty());
    s->Pump();
    // Two reports were stored since the last Pump, but the listener is told once. The next report,
    // after this Pump, brings a second "changed".
    EXPECT_EQ(listening.log.calls, std::vector<std::string>{"changed"});
    s->ReportLeaderboardScore(kSettings.leaderboardHighestWave, 8);
    s->Pump();
    EXPECT_EQ(listening.log.calls.size(), 2u);
}

TEST(OverlaysLocalService, LeaderboardMarksOnlyThisProfilesRow) {
    const TempFolder folder;
    const std::string& board = kSettings.leaderboardHighestWave;
    // The temporary service is gone at the end of the statement, so its score has to reach the
    // shared folder without a further Pump for bob to see it.
    SignedIn(folder.Path(), "ada")->ReportLeaderboardScore(board, 30);
    SignedIn(folder.Path(), "adam")->ReportLeaderboardScore(board, 20);
    auto bob = SignedIn(folder.Path(), "bob");
    bob->ReportLeaderboardScore(board, 25);
    bob->Pump();  // the copy the screens read is refreshed by the service's own worker
    std::vector<bool> local;
    for (const LeaderboardEntry& e : bob->Leaderboard(board)) local.push_back(e.localPlayer);
    // Rows run from the highest score down: ada 30, bob 25, adam 20. Only the middle one belongs
    // to the profile that is reading.
    EXPECT_EQ(local, (std::vector<bool>{false, true, false}));
}

}  // namespace
