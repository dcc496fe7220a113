// The real programs together: two game data folders linked to one player through a real
// server, and a server killed mid-write that loses no acknowledged save.
#include <atomic>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>

#include "tests/server/child_process.h"
#include "tests/server/server_fixture.h"

namespace server_test {
namespace {

namespace fs = std::filesystem;

struct Folder {
    Folder() {
        static int n = 0;
        path = (fs::temp_directory_path() /
                ("fd-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(n++)))
                   .string();
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~Folder() { fs::remove_all(path); }
    std::string path;
};

// The exported local save of a data folder, read as a record.
SaveRecord Exported(const std::string& dataDir) {
    // Export never writes inside the data folder: the file goes beside it.
    const std::string file = dataDir + "-exported.txt";
    const GameRun run = RunGame({"--data-dir", dataDir, "--export-save", file});
    EXPECT_EQ(run.status, 0) << run.output;
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    SaveRecord record;
    EXPECT_TRUE(ParseSaveString(text.str(), record)) << text.str();
    fs::remove(file);
    return record;
}

TEST(EndToEnd, TwoDataFoldersLinkedThroughTheServerShareOneProgress) {
    REQUIRE_CLUSTER();
    TestDatabase db;
    // Simulated missions run far faster than a player's clock can.
    ServerProcess server(db.Conninfo(), {"--max-clock-factor", "1000000"});
    ASSERT_GT(server.Port(), 0);
    const std::string url = "http://127.0.0.1:" + std::to_string(server.Port());
    Folder a, b;
    auto game = [&](const Folder& f, std::vector<std::string> args, bool stdoutOnly = false) {
        args.insert(args.begin(), {"--data-dir", f.path, "--games-service", url});
        return RunGame(args, stdoutOnly);
    };

    // B plays on its own first: that progress must survive the link as a backup.
    ASSERT_EQ(game(b, {"--simulate", "--missions", "1"}).status, 0);
    const SaveRecord bBefore = Exported(b.path);
    ASSERT_GT(bBefore.totalPlaytime, 0);

    ASSERT_EQ(game(a, {"--simulate", "--missions", "3"}).status, 0);
    const SaveRecord aRecord = Exported(a.path);
    ASSERT_GT(aRecord.totalPlaytime, bBefore.totalPlaytime);

    const GameRun code = game(a, {"--link-code"}, true);
    ASSERT_EQ(code.status, 0) << code.output;
    const std::string text = code.output.substr(0, code.output.find('\n'));
    ASSERT_EQ(text.size(), 12u) << code.output;
    const GameRun linked = game(b, {"--link", text});
    ASSERT_EQ(linked.status, 0) << linked.output;

    // The backup holds B's own progress from before.
    std::string backup;
    for (const auto& e : fs::directory_iterator(b.path))
        if (e.path().filename().string().rfind("progress-before-link-", 0) == 0)
            backup = e.path().string();
    ASSERT_FALSE(backup.empty()) << linked.output;
    std::ifstream in(backup);
    std::stringstream saved;
    saved << in.rdbuf();
    SaveRecord backedUp;
    ASSERT_TRUE(ParseSaveString(saved.str(), backedUp));
    EXPECT_EQ(backedUp, bBefore);

    // B's next run starts from A's progress and carries it on.
    const GameRun played = game(b, {"--simulate", "--missions", "1"}, true);
    ASSERT_EQ(played.status, 0) << played.output;
    // Its first hub line already shows A's progress.
    const size_t hub = played.output.find("hub 1: bitcoin=");
    ASSERT_NE(hub, std::string::npos) << played.output;
    EXPECT_EQ(std::stoll(played.output.substr(hub + 15)), aRecord.currencies[0]) << played.output;
    const SaveRecord bAfter = Exported(b.path);
    EXPECT_GT(bAfter.totalPlaytime, aRecord.totalPlaytime);
    EXPECT_GE(bAfter.highestWaveCompleted, aRecord.highestWaveCompleted);
    EXPECT_GE(bAfter.currencies[0], aRecord.currencies[0]) << played.output;

    // The code was for one use.
    Folder c;
    EXPECT_EQ(game(c, {"--link", text}).status, 1);
}

TEST(EndToEnd, AServerKilledMidWriteLosesNoAcknowledgedSave) {
    REQUIRE_CLUSTER();
    TestDatabase db;
    auto server = std::make_unique<ServerProcess>(db.Conninfo());
    ASSERT_GT(server->Port(), 0);
    const int port = server->Port();
    constexpr int kWriters = 4;
    std::vector<Device> players;
    for (int i = 0; i < kWriters; ++i) players.push_back(Register(port));

    // Each writer saves ever longer play times; the last one the server acknowledged counts.
    std::atomic<bool> stop{false};
    std::atomic<int> acknowledged{0};
    std::vector<double> lastAcknowledged(kWriters, -1);
    std::vector<std::thread> writers;
    for (int w = 0; w < kWriters; ++w) {
        writers.emplace_back([&, w] {
            Http http(port, players[w].token);
            for (int n = 1; !stop; ++n) {
                const Answer a = http.Put(
                    players[w].Base() + "/saves/Vorn_Save",
                    Json{{"data", SaveText(float(n))}, {"description", ""}, {"played_time", n}});
                if (a.status != 200) break;  // the server is gone
                if (a.body.value("stored", false)) lastAcknowledged[size_t(w)] = n;
                ++acknowledged;
            }
        });
    }
    while (acknowledged < 200) std::this_thread::yield();
    server->Kill(SIGKILL);
    stop = true;
    for (auto& t : writers) t.join();

    ServerProcess restarted(db.Conninfo());
    ASSERT_GT(restarted.Port(), 0);
    for (int w = 0; w < kWriters; ++w) {
        SCOPED_TRACE(w);
        ASSERT_GT(lastAcknowledged[size_t(w)], 0);
        const Answer got =
            Http(restarted.Port(), players[w].token).Get(players[w].Base() + "/saves/Vorn_Save");
        ASSERT_EQ(got.status, 200);
        // Never older than what was acknowledged (a write in flight may have landed too).
        EXPECT_GE(got.body["played_time"].get<double>(), lastAcknowledged[size_t(w)]);
        SaveRecord record;
        EXPECT_TRUE(ParseSaveString(got.body["data"].get<std::string>(), record));
        EXPECT_EQ(double(record.totalPlaytime), got.body["played_time"].get<double>());
    }
}

TEST(GamesServiceCommandLine, BadAddressesAndLinkingWithoutAServerAreRefused) {
    Folder data;
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* says;
    };
    const Case cases[] = {
        {{"--games-service", "http://games.example:8740", "--simulate"}, 2, "only to this machine"},
        {{"--games-service", "games.example", "--simulate"}, 2, "https://"},
        {{"--games-service"}, 2, "needs a value"},
        {{"--link-code"}, 2, "needs a games server"},
        {{"--link", "K7WQ3M"}, 2, "needs a games server"},
        {{"--link", "K7WQ3M", "--link-code"}, 2, "cannot be combined"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args{"--data-dir", data.path};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const GameRun run = RunGame(args);
        EXPECT_EQ(run.status, c.status) << c.args[0] << "\n" << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << run.output;
    }
    EXPECT_FALSE(fs::exists(data.path + "/games-service-device"));
}

}  // namespace
}  // namespace server_test
