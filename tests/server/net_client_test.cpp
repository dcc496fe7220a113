// The game's networked games service against a real server: sign-in and the device file,
// saved games with the conflict rule and resets, achievements and pages, linking, answers
// only on Pump, and every failure reported as the game's failures.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "app/games_service_url.h"
#include "app/http_games_transport.h"
#include "engine/core/log.h"
#include "game/services/net_games_service.h"
#include "tests/server/raw_http.h"
#include "tests/server/server_fixture.h"

namespace server_test {
namespace {

namespace fs = std::filesystem;

// A fresh directory for each object. The process id keeps test programs running side by side
// apart, the counter keeps objects within one program apart, and whatever an earlier process with
// the same id left there is removed first.
class TempDir {
  public:
    TempDir() {
        static int n = 0;
        path_ = fs::temp_directory_path() /
                ("fd-net-" + std::to_string(::getpid()) + "-" + std::to_string(n++));
        fs::remove_all(path_);
        fs::create_directories(path_);
    }
    ~TempDir() { fs::remove_all(path_); }
    // Only builds the path; the file isn't created, so tests can check whether the service wrote
    // it.
    std::string File(const std::string& name) const { return (path_ / name).string(); }

  private:
    fs::path path_;
};

// Builds the client on the real HTTP transport. With `wait` left true, the helpers below count on
// a single Pump() to bring their answer; the test that passes false collects its answers with
// Drain().
std::unique_ptr<NetGamesService> Service(int port, const std::string& deviceFile,
                                         bool offline = false, bool wait = true) {
    auto url = app::ParseGamesServiceUrl("http://127.0.0.1:" + std::to_string(port), nullptr);
    NetGamesService::Config config;
    config.deviceFile = deviceFile;
    config.offline = offline;
    config.waitInPump = wait;
    config.gameVersion = "test";
    return std::make_unique<NetGamesService>(app::MakeHttpGamesTransport(*url, {2, 5}),
                                             std::move(config));
}

// The callback writes to a local, so it has to run inside the Pump() here. False means refused or
// not answered.
bool SignIn(NetGamesService& s) {
    bool result = false;
    s.SignIn([&](bool ok) { result = ok; });
    s.Pump();
    return result;
}

// Starts as a failure, so a callback that never runs can't pass for success.
struct Opened {
    SavedGameStatus status = SavedGameStatus::InternalError;
    SavedGameHandle handle;
};

Opened Open(NetGamesService& s) {
    Opened out;
    s.OpenCloudSave("Vorn_Save", [&](SavedGameStatus st, SavedGameHandle h) {
        out = {st, std::move(h)};
    });
    s.Pump();
    return out;
}

// Opens the save first because reading needs its handle. The read status is dropped: an empty
// string can mean an empty save or a failed read, so tests that care about the status call Open()
// as well.
std::string Read(NetGamesService& s) {
    Opened o = Open(s);
    std::string text;
    s.ReadCloudSave(o.handle, [&](SavedGameStatus, std::vector<uint8_t> b) {
        text.assign(b.begin(), b.end());
    });
    s.Pump();
    return text;
}

// Opens the save, marks the handle as a reset if asked, then writes. The handle returned is the
// one the write answered with, not the one opened, so it shows what the server holds afterwards.
Opened Write(NetGamesService& s, float played, int wave, bool reset = false) {
    Opened o = Open(s);
    o.handle.reset = reset;
    const std::string text = SaveText(played, wave);
    Opened out;
    s.WriteCloudSave(o.handle, "d", played, {text.begin(), text.end()},
                     [&](SavedGameStatus st, SavedGameHandle h) {
                         out = {st, std::move(h)};
                     });
    s.Pump();
    return out;
}

// Members are destroyed in reverse order: the server goes before its database, and the directory
// goes last. The services are locals of the tests, so they end before all three.
class NetClient : public ::testing::Test {
  protected:
    void SetUp() override {
        REQUIRE_CLUSTER();
        db_ = std::make_unique<TestDatabase>();
        server_ = std::make_unique<TestServer>(db_->Conninfo());
    }
    // Returns the first column of the first row. It borrows a session from the running server's
    // pool, so it can't be used once `server_` has been reset.
    int64_t Count(const std::string& sql) {
        auto c = server_->Pool().Acquire();
        return c->Exec(sql).Int(0, 0);
    }
    TempDir dir_;
    std::unique_ptr<TestDatabase> db_;
    std::unique_ptr<TestServer> server_;
};

TEST_F(NetClient, SignInRegistersTheDeviceOnceAndKeepsTheSecretPrivate) {
    // Empties the log so that the search for the token below covers this test's lines.
    engine::Log::ClearRecent();
    const std::string file = dir_.File("device");
    {
        auto s = Service(server_->Port(), file);
        EXPECT_FALSE(s->IsSignedIn());
        EXPECT_TRUE(SignIn(*s));
        EXPECT_TRUE(s->IsSignedIn());
    }
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permissions: read and write for the owner,
    // nothing for others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    std::ifstream in(file);
    // The device file holds the server, the player and the token, one to a line in this order.
    std::string server, player, token;
    std::getline(in, server);
    std::getline(in, player);
    std::getline(in, token);
    // Checked before the log is searched, since an empty token would be found in every line.
    EXPECT_EQ(token.size(), 64u);
    for (const std::string& line : engine::Log::Recent())
        EXPECT_EQ(line.find(token), std::string::npos);
    // A second run signs in with the same device: still one player.
    auto again = Service(server_->Port(), file);
    EXPECT_TRUE(SignIn(*again));
    // A second registration would make these counts 2.
    EXPECT_EQ(Count("SELECT count(*) FROM players"), 1);
    EXPECT_EQ(Count("SELECT count(*) FROM devices"), 1);
}

TEST_F(NetClient, SavesRoundTripAndAnOlderRecordKeepsTheServersCopyUnlessReset) {
    auto s = Service(server_->Port(), dir_.File("device"));
    ASSERT_TRUE(SignIn(*s));
    Opened empty = Open(*s);
    // Having no save yet is not an error: the open succeeds and the read gives no bytes.
    EXPECT_EQ(empty.status, SavedGameStatus::Success);
    EXPECT_EQ(Read(*s), "");

    EXPECT_EQ(Write(*s, 300, 12).status, SavedGameStatus::Success);
    EXPECT_EQ(Read(*s), SaveText(300, 12));
    // 100 seconds against the stored 300: the server keeps its copy, yet the write still reports
    // success. The caller learns of it from the handle, which carries 300 and not 100.
    Opened older = Write(*s, 100, 4);
    EXPECT_EQ(older.status, SavedGameStatus::Success);
    EXPECT_EQ(older.handle.playedTimeSeconds, 300);  // what the server kept
    EXPECT_EQ(Read(*s), SaveText(300, 12));
    // With the reset mark, 0 seconds replaces 300, which the rule above would otherwise refuse.
    EXPECT_EQ(Write(*s, 0, 0, true).status, SavedGameStatus::Success);
    EXPECT_EQ(Read(*s), SaveText(0, 0));
}

TEST_F(NetClient, AnswersComeOnlyOnPumpAndInTheOrderAsked) {
    // Pump doesn't wait in this service, so the calls are queued first and Drain() then delivers
    // both answers.
    auto s = Service(server_->Port(), dir_.File("device"), false, false);
    std::vector<std::string> order;
    s->SignIn([&](bool ok) { order.push_back(ok ? "signed in" : "refused"); });
    s->OpenCloudSave("Vorn_Save", [&](SavedGameStatus st, SavedGameHandle) {
        order.push_back("open " + std::string(ToString(st)));
    });
    EXPECT_TRUE(order.empty());  // never inside the call
    s->Drain();
    // The open was asked before the sign-in had answered: refused as signed out.
    EXPECT_EQ(order, (std::vector<std::string>{"signed in", "open AuthenticationError"}));
}

TEST_F(NetClient, OfflineOrUnreachableEveryCallFailsAsTheGameExpects) {
    // The server is up and reachable here, so the failures come from the offline setting alone.
    auto offline = Service(server_->Port(), dir_.File("device"), true);
    EXPECT_FALSE(SignIn(*offline));
    EXPECT_EQ(Open(*offline).status, SavedGameStatus::AuthenticationError);
    EXPECT_EQ(Count("SELECT count(*) FROM devices"), 0);  // nothing was sent

    // A port where nothing listens: a registration that never arrives.
    httplib::Server probe;
    const int closed = probe.bind_to_any_port("127.0.0.1");
    probe.stop();
    auto away = Service(closed, dir_.File("device2"));
    EXPECT_FALSE(SignIn(*away));
    // A failed registration leaves no device file behind.
    EXPECT_FALSE(fs::exists(dir_.File("device2")));
}

TEST_F(NetClient, ASignedInServiceThatLosesItsServerReportsATimeoutNotSuccess) {
    auto s = Service(server_->Port(), dir_.File("device"));
    ASSERT_TRUE(SignIn(*s));
    // Only the server stops; the service still counts itself as signed in. The open therefore gets
    // as far as the network and times out, where a signed-out service answers AuthenticationError.
    server_.reset();  // the server goes away
    Opened o = Open(*s);
    EXPECT_EQ(o.status, SavedGameStatus::TimeoutError);
    EXPECT_FALSE(o.handle.IsValid());
}

TEST_F(NetClient, ARevokedDeviceCannotSignInAgain) {
    const std::string file = dir_.File("device");
    // The service is a temporary that ends with this statement. What carries over to the next
    // sign-in is the device file.
    ASSERT_TRUE(SignIn(*Service(server_->Port(), file)));
    {
        auto c = server_->Pool().Acquire();
        // There is no WHERE because this database holds a single device. The scope returns the
        // session to the pool before the next sign-in.
        c->Exec("UPDATE devices SET revoked_at = now()");
    }
    engine::Log::ClearRecent();
    EXPECT_FALSE(SignIn(*Service(server_->Port(), file)));
    // The log was cleared after the first sign-in, so this message belongs to the refused one.
    EXPECT_TRUE(engine::Log::Contains("link it again"));
    EXPECT_EQ(Count("SELECT count(*) FROM players"), 1);  // no new player behind its back
}

// Records what a service tells the game's screens.
struct UnlockRecorder : ServiceScreenListener {
    // Ids in the order they were announced. One announced twice would appear twice, so comparing
    // with a single entry also rules out repeats.
    std::vector<std::string> unlocked;
    void ShowScreen(ServiceScreen) override {}
    void ScreenDataChanged() override {}
    void AchievementUnlocked(const std::string& id) override { unlocked.push_back(id); }
};

TEST_F(NetClient, AchievementsScoresAndLeaderboardPagesGoThroughTheService) {
    UnlockRecorder recorder;
    // The listener is set on the class, not on one service, so it stays in place when the service
    // is replaced below.
    GamesService::SetScreenListener(&recorder);
    auto s = Service(server_->Port(), dir_.File("device"));
    ASSERT_TRUE(SignIn(*s));
    AgePlayers(server_->Pool());
    // 50 is only progress; the step to 100 unlocks, so the recorder must hear of it once.
    s->ReportAchievementProgress("achievement_loot_100", 50);
    s->ReportAchievementProgress("achievement_loot_100", 100);
    s->ReportAchievementProgress("achievement_loot_100", 100);  // not sent again
    s->ReportLeaderboardScore("leaderboard_highest_wave", 42);
    s->Pump();
    ASSERT_EQ(s->Achievements().size(), 1u);
    EXPECT_TRUE(s->Achievements()[0].unlocked);
    EXPECT_EQ(recorder.unlocked, std::vector<std::string>{"achievement_loot_100"});
    // Another session of the same device: the server already holds it unlocked.
    s.reset();
    recorder.unlocked.clear();
    // The new service shares only the device file with the old one, so it begins without the old
    // one's memory of what was reported.
    s = Service(server_->Port(), dir_.File("device"));
    ASSERT_TRUE(SignIn(*s));
    s->ReportAchievementProgress("achievement_loot_100", 100);
    s->Pump();
    // An unlock the server already held isn't announced to the screens a second time.
    EXPECT_TRUE(recorder.unlocked.empty());
    // The recorder is a local of this test, so the shared pointer is cleared while it still
    // exists.
    GamesService::SetScreenListener(nullptr);
    bool ok = false;
    LeaderboardPage page;
    // The database has one player, so the page around it holds one entry, at rank 1.
    s->ReadLeaderboardPage("leaderboard_highest_wave", LeaderboardPageKind::AroundPlayer, 0, 10,
                           [&](bool success, LeaderboardPage p) {
                               ok = success;
                               page = std::move(p);
                           });
    s->Pump();
    ASSERT_TRUE(ok);
    ASSERT_EQ(page.entries.size(), 1u);
    EXPECT_EQ(page.entries[0].score, 42);
    EXPECT_TRUE(page.entries[0].localPlayer);
    EXPECT_EQ(page.playerRank, 1);
    EXPECT_EQ(s->Leaderboard("leaderboard_highest_wave").size(), 1u);
    // Two requests for the achievement (50, then 100) and one for the score.
    EXPECT_EQ(Count("SELECT count(*) FROM achievements"), 1);
    EXPECT_EQ(Count("SELECT score FROM scores"), 42);
}

TEST_F(NetClient, ALinkedDeviceReadsTheFirstDevicesSave) {
    auto first = Service(server_->Port(), dir_.File("a"));
    ASSERT_TRUE(SignIn(*first));
    ASSERT_EQ(Write(*first, 900, 30).status, SavedGameStatus::Success);
    std::string code;
    // A refusal leaves the code empty, so the length check below covers both a refusal and a
    // malformed code.
    first->RequestLinkCode([&](bool ok, std::string c) { code = ok ? c : ""; });
    first->Drain();
    ASSERT_EQ(code.size(), 12u);

    auto second = Service(server_->Port(), dir_.File("b"));
    ASSERT_TRUE(SignIn(*second));  // a player of its own first
    // Starts non-empty, so an empty string afterwards proves that the callback ran and reported
    // success.
    std::string error = "not answered";
    second->LinkDevice(code, [&](bool ok, std::string why) { error = ok ? "" : why; });
    second->Drain();
    EXPECT_EQ(error, "");
    // The second device wrote no save of its own; this text can only come from the first device's
    // player.
    EXPECT_EQ(Read(*second), SaveText(900, 30));

    // The code is spent: a third device is refused and keeps its own player.
    auto third = Service(server_->Port(), dir_.File("c"));
    ASSERT_TRUE(SignIn(*third));
    // Starts true, so false shows that the refusal was really delivered.
    bool linked = true;
    third->LinkDevice(code, [&](bool ok, std::string) { linked = ok; });
    third->Drain();
    EXPECT_FALSE(linked);
    EXPECT_EQ(Read(*third), "");
}

// A server that answers one request and keeps the connection: how long does the client hold it?
TEST(NetClientConnection, TheClientClosesItsConnectionOnceNoRequestIsQueued) {
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a), 0);
    socklen_t len = sizeof a;
    // The port was left at 0 for the system to choose, so it is read back here for the client's
    // address.
    getsockname(listener, reinterpret_cast<sockaddr*>(&a), &len);
    // Listening starts before the client exists, so its connection is queued even if the thread
    // hasn't reached accept() yet.
    listen(listener, 4);
    // -1 stands for a close that was never seen.
    std::atomic<int> closedAfterMs{-1};
    std::thread fake([&] {
        const int fd = accept(listener, nullptr, nullptr);
        // Bounds each recv() to four seconds, so the thread ends and join() returns even if the
        // client keeps its connection.
        timeval tv{4, 0};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
        std::string got;
        char buf[4096];
        // TCP may deliver the request in pieces. The loop reads on until the blank line after the
        // headers and the `{}` body have both arrived, or the connection ends or times out.
        while (got.find("\r\n\r\n{}") == std::string::npos) {
            const ssize_t n = recv(fd, buf, sizeof buf, 0);
            if (n <= 0) break;
            got.append(buf, size_t(n));
        }
        // The length is given and the connection is kept alive, so the answer is complete without
        // a close. Whoever ends the connection next is the client.
        const std::string answer =
            "HTTP/1.1 503 Service Unavailable\r\nContent-Type: application/json\r\n"
            "Content-Length: 2\r\nConnection: keep-alive\r\n\r\n{}";
        send(fd, answer.data(), answer.size(), MSG_NOSIGNAL);
        const auto start = std::chrono::steady_clock::now();
        // recv() gives 0 only for an orderly close by the peer. A timeout gives -1, and the time
        // then stays unset.
        if (recv(fd, buf, sizeof buf, 0) == 0)
            closedAfterMs = int(std::chrono::duration_cast<std::chrono::milliseconds>(
                                    std::chrono::steady_clock::now() - start)
                                    .count());
        close(fd);
    });
    TempDir dir;
    auto url =
        app::ParseGamesServiceUrl("http://127.0.0.1:" + std::to_string(ntohs(a.sin_port)), nullptr);
    NetGamesService::Config config;
    config.deviceFile = dir.File("device.json");
    config.waitInPump = true;
    config.gameVersion = "test";
    NetGamesService service(app::MakeHttpGamesTransport(*url, {2, 5}), std::move(config));
    // Starts true, so false proves that the callback ran; the 503 must count as a failed sign-in.
    bool signedIn = true;
    service.SignIn([&](bool ok) { signedIn = ok; });
    service.Pump();
    EXPECT_FALSE(signedIn);
    // Joined while `service` is alive, so the close that was timed can't come from its destructor.
    // It also makes `closedAfterMs` final before the checks.
    fake.join();  // the service is still running
    close(listener);
    EXPECT_GE(closedAfterMs.load(), 0) << "the client kept its idle connection open";
    // Well under the four-second receive limit, so a prompt close and a timeout can't be confused.
    EXPECT_LT(closedAfterMs.load(), 1000);
}

TEST(GamesServiceUrl, OnlyHttpsLeavesThisMachine) {
    struct Case {
        const char* text;
        bool ok;
        const char* name;
    };
    const Case cases[] = {
        {"https://games.example", true, "https://games.example:443"},
        {"https://games.example:8443/", true, "https://games.example:8443"},
        {"http://127.0.0.1:8740", true, "http://127.0.0.1:8740"},
        {"http://localhost:1", true, "http://localhost:1"},
        {"http://[::1]:8740", true, "http://[::1]:8740"},
        {"http://games.example", false, ""},
        {"http://10.0.0.2:8740", false, ""},
        {"http://127.255.0.9:8740", true, "http://127.255.0.9:8740"},
        {"http://127.attacker.example", false, ""},
        {"http://127.0.0.1.attacker.example", false, ""},
        {"http://localhost.attacker.example", false, ""},
        {"http://[::1.attacker]", false, ""},
        {"http://[::2]", false, ""},
        {"ftp://games.example", false, ""},
        {"games.example", false, ""},
        {"https://", false, ""},
        {"https://games.example:0", false, ""},
        {"https://games.example:99999", false, ""},
        {"https://games.example:", false, ""},
        {"https://games.example/path", false, ""},
        {"https://user@games.example", false, ""},
    };
    for (const Case& c : cases) {
        // Fresh for each case, so a reason left by an earlier refusal can't satisfy the check
        // below.
        std::string why;
        const auto url = app::ParseGamesServiceUrl(c.text, &why);
        EXPECT_EQ(url.has_value(), c.ok) << c.text;
        if (url) {
            EXPECT_EQ(url->Text(), c.name);
        } else {
            EXPECT_FALSE(why.empty()) << c.text;
        }
    }
}

}  // namespace
}  // namespace server_test
