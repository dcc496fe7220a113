// Replays: a mission recorded as the scripted player played it plays again to the step.
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/replay.h"
#include "app/replay_file.h"
#include "app/replay_modes.h"
#include "app/version.h"
#include "engine/storage/file_io.h"
#include "tests/app/sim_fixture.h"
#include "tests/game/game_fixture.h"
#include "tests/game/services/temp_folder.h"

namespace {

std::vector<std::string> ReplayFiles(const std::string& dataDir) {
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(dataDir + "/replays", ec))
        if (e.path().extension() == ".replay") files.push_back(e.path().string());
    std::sort(files.begin(), files.end());
    return files;
}

struct Played {
    int status;
    std::string out;
};

Played PlayBack(const std::string& file, int64_t maxSteps = 0) {
    app::Options o;
    o.mode = app::Mode::Simulate;
    o.replayFile = file;
    o.maxSteps = maxSteps;
    std::ostringstream out;
    engine::Log::SetQuiet(true);
    const int status = app::RunReplayHeadless(o, out);
    engine::Log::SetQuiet(false);
    return {status, out.str()};
}

}  // namespace

// The full player online uses the adverts and boosts, and taps mines onto pads in its later
// missions on Hard; greedy offline meets the service messages and is stopped mid-mission.
TEST(Replay, AReplayedMissionPrintsTheSameLine) {
    struct Case {
        const char* strategy;
        bool offline;
        const char* difficulty;
        int missions;
        int64_t maxSteps;
        uint64_t seed;
        int minesAtLeast;
    };
    for (const Case c :
         {Case{"full", false, "Hard", 3, 0, 3, 1}, Case{"greedy", true, "Easy", 1, 5000, 4, 0}}) {
        SCOPED_TRACE(c.strategy);
        TempFolder dir(std::string("-") + c.strategy);
        app::Options o = SimOptions(c.missions, c.strategy, c.seed);
        o.offline = c.offline;
        o.difficulty = c.difficulty;
        o.maxSteps = c.maxSteps;
        const SimRun run = RunSim(o, dir.Path());
        ASSERT_EQ(int(run.missions.size()), c.missions);
        int mines = 0;
        for (const std::string& m : run.missions) mines += IntField(m, "mines");
        EXPECT_GE(mines, c.minesAtLeast) << "the replays include taps on the pads";
        const std::vector<std::string> files = ReplayFiles(dir.Path());
        ASSERT_EQ(files.size(), run.missions.size());
        for (size_t i = 0; i < files.size(); ++i) {
            const Played p = PlayBack(files[i]);
            EXPECT_EQ(p.status, 0);
            EXPECT_EQ(p.out, run.missions[i] + "\n");
        }
    }
}

TEST(Replay, AReplayFromAnotherVersionOrDamagedIsRefused) {
    TempFolder dir;
    RunSim(SimOptions(1, "none", 1), dir.Path());
    const std::vector<std::string> files = ReplayFiles(dir.Path());
    ASSERT_EQ(files.size(), 1u);
    std::ifstream in(files[0]);
    std::stringstream text;
    text << in.rdbuf();
    app::Replay replay;
    std::string error;
    ASSERT_TRUE(app::ParseReplay(text.str(), replay, &error)) << error;

    replay.version = "0.0.1-other";
    const std::string other = dir.Path("other.replay");
    std::ofstream(other) << app::FormatReplay(replay);
    testing::internal::CaptureStderr();
    EXPECT_EQ(PlayBack(other).status, 1);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("recorded by version 0.0.1-other"), std::string::npos) << said;

    // Every key the game knows reads back, the mute and focus keys too; a key past them is damage.
    app::Replay keys = replay;
    const int64_t last = keys.events.empty() ? 1 : keys.events.back().step;
    for (engine::Key k : {engine::Key::Backspace, engine::Key::M, engine::Key::Down})
        keys.events.push_back({last, {engine::InputEvent::Kind::KeyDown, {0, 0}, k}});
    app::Replay read;
    ASSERT_TRUE(app::ParseReplay(app::FormatReplay(keys), read, &error)) << error;
    ASSERT_EQ(read.events.size(), keys.events.size());
    EXPECT_EQ(read.events.back().event.key, engine::Key::Down);
    keys.events.back().event.key = engine::Key::Count;
    EXPECT_FALSE(app::ParseReplay(app::FormatReplay(keys), read, &error));

    // Cut short: fewer events than the header announces, or no header at all.
    const std::string whole = text.str();
    for (const std::string& damaged : {whole.substr(0, whole.size() - 10), std::string("x\n")}) {
        app::Replay r;
        EXPECT_FALSE(app::ParseReplay(damaged, r, &error));
    }
}

TEST(Replay, TheNewestTwentyAndTheFurthestAreKept) {
    TempFolder dir;
    // Older recordings: the oldest went furthest.
    std::filesystem::create_directories(dir.Path("replays"));
    for (int i = 0; i < app::kReplaysKept + 5; ++i) {
        app::Replay r;
        r.version = app::Version();
        r.diedAtWave = i == 0 ? 99 : 3;
        char name[64];
        std::snprintf(name, sizeof name, "/replays/20000101-000000-000-%04d.replay", i);
        std::ofstream(dir.Path() + name) << app::FormatReplay(r);
    }
    const std::string furthest = ReplayFiles(dir.Path()).front();
    app::Options o = SimOptions(1, "none", 2);
    o.startWave = 50;  // falls at once
    RunSim(o, dir.Path());
    const std::vector<std::string> files = ReplayFiles(dir.Path());
    ASSERT_EQ(int(files.size()), app::kReplaysKept + 1);
    EXPECT_EQ(files.front(), furthest);
    EXPECT_EQ(files[1].substr(files[1].size() - 11), "0006.replay") << "the oldest others went";
    EXPECT_EQ(files.back().find("20000101"), std::string::npos) << "the new one is kept";
}

// --max-steps stops a replayed mission as it stops a simulated one: its line as it stands, and
// the same note.
TEST(Replay, MaxStepsStopsAReplayedMission) {
    TempFolder dir;
    app::Options o = SimOptions(1, "greedy", 4);
    o.offline = true;
    const SimRun run = RunSim(o, dir.Path());
    const std::vector<std::string> files = ReplayFiles(dir.Path());
    ASSERT_EQ(files.size(), 1u);
    testing::internal::CaptureStderr();
    const Played p = PlayBack(files[0], 600);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(p.status, 0);
    EXPECT_NE(said.find("firewall-defence: stopped after 600 steps, in mission 1"),
              std::string::npos)
        << said;
    ASSERT_EQ(run.missions.size(), 1u);
    EXPECT_NE(p.out, run.missions[0] + "\n") << "stopped before the recorded end";
    EXPECT_EQ(p.out.substr(0, 10), run.missions[0].substr(0, 10)) << p.out;
    EXPECT_EQ(std::count(p.out.begin(), p.out.end(), '\n'), 1);
}

// On a terminal (a pseudo-terminal here, through script(1)) the replay shows the simulator's
// progress bar and clears it before the mission line.
TEST(Replay, ATerminalShowsTheProgressBar) {
    TempFolder dir;
    app::Options o = SimOptions(1, "none", 2);
    o.startWave = 50;
    RunSim(o, dir.Path());
    const std::vector<std::string> files = ReplayFiles(dir.Path());
    ASSERT_EQ(files.size(), 1u);
    const std::string out = dir.Path("tty.txt");
    const std::string command = "timeout 60 script -qec \"'" FD_BINARY "' --simulate --replay '" +
                                files[0] + "' --max-steps 300\" /dev/null >'" + out + "' 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    const std::string said = engine::ReadFile(out, nullptr).value_or("");
    const size_t bar = said.find("\r[..............................] mission 1/1  wave 50");
    ASSERT_NE(bar, std::string::npos) << said;
    const size_t cleared = said.find("\r\033[Kmission 1: ", bar);
    EXPECT_NE(cleared, std::string::npos) << said;
}

// Recordings named by a clock far ahead (it was set back since): the one just written stays,
// the oldest written go.
TEST(Replay, AReplayWrittenAfterTheClockWentBackIsKept) {
    TempFolder dir;
    std::filesystem::create_directories(dir.Path("replays"));
    for (int i = 0; i < app::kReplaysKept; ++i) {
        app::Replay r;
        r.version = app::Version();
        r.diedAtWave = 3;
        char name[64];
        std::snprintf(name, sizeof name, "/replays/29990101-000000-000-%04d.replay", i);
        std::ofstream(dir.Path() + name) << app::FormatReplay(r);
    }
    app::Options o = SimOptions(1, "none", 2);
    o.startWave = 50;  // falls at once
    RunSim(o, dir.Path());
    std::vector<std::string> files = ReplayFiles(dir.Path());
    ASSERT_EQ(int(files.size()), app::kReplaysKept);
    EXPECT_EQ(files.front().find("2999"), std::string::npos) << "the new one is kept";
    EXPECT_EQ(files[1].substr(files[1].size() - 11), "0001.replay") << "the first written went";
    RunSim(o, dir.Path());
    files = ReplayFiles(dir.Path());
    ASSERT_EQ(int(files.size()), app::kReplaysKept);
    EXPECT_EQ(files[2].substr(files[2].size() - 11), "0002.replay");
    EXPECT_EQ(files[1].find("2999"), std::string::npos) << "both new ones are kept";
}

// Only a regular file is read, without waiting on a FIFO, and none larger than a mission makes.
TEST(ReplayFile, AFifoADeviceOrAHugeFileIsRefusedAtOnce) {
    TempFolder dir;
    const std::string fifo = dir.Path("fifo.replay");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string zero = dir.Path("zero.replay");
    std::filesystem::create_symlink("/dev/zero", zero);
    const std::string huge = dir.Path("huge.replay");
    std::ofstream(huge) << "firewall-defence replay\n";
    std::filesystem::resize_file(huge, app::kMaxReplayBytes + 1);  // sparse: no disk used
    const std::pair<std::string, std::string> cases[] = {
        {fifo, "not a regular file"},
        {zero, "not a regular file"},
        {huge, "larger than 33554432 bytes"},
    };
    for (const auto& [file, why] : cases) {
        SCOPED_TRACE(file);
        // Through the binary, bounded: a reader that waits would hang here for ever.
        const std::string err = dir.Path("err.txt");
        const std::string command = "timeout 20 '" FD_BINARY "' --simulate --replay '" + file +
                                    "' --data-dir '" + dir.Path("data") + "' >/dev/null 2>'" + err +
                                    "' </dev/null";
        const int status = std::system(command.c_str());
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 1);
        const std::string said = engine::ReadFile(err, nullptr).value_or("");
        EXPECT_NE(said.find(why), std::string::npos) << said;
    }
}

// A damaged file is refused naming the line to look at; a header that announces more events
// than the file holds is refused too (and reserves no room for them).
TEST(ReplayFile, ADamagedEventNamesItsLine) {
    app::Replay r;
    r.version = "0.2.0";
    for (int64_t step : {5, 9, 12})
        r.events.push_back({step, {engine::InputEvent::Kind::PointerDown, {10, 20}}});
    const std::string whole = app::FormatReplay(r);
    auto lineOf = [&](int n) {  // 1-based: where line n starts
        size_t at = 0;
        for (int i = 1; i < n; ++i) at = whole.find('\n', at) + 1;
        return at;
    };
    struct Case {
        std::string text, error;
    };
    std::string badKind = whole, backwards = whole, many = whole, millions = whole;
    badKind.replace(lineOf(16), 4, "5 9 ");             // the first event: a kind past the last
    backwards.replace(lineOf(18), 2, "8 ");             // the third event: before the second
    many.replace(lineOf(15), 8, "events 499999");       // three lines where many are said
    millions.replace(lineOf(15), 8, "events 9999999");  // more than a mission can record
    const Case cases[] = {
        {badKind, "a damaged event on line 16"},
        {backwards, "a damaged event on line 18"},
        {many, "fewer events than announced"},
        {millions, "9999999 events, more than the 500000 a mission can record"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        app::Replay out;
        std::string error;
        EXPECT_FALSE(app::ParseReplay(c.text, out, &error));
        EXPECT_EQ(error, c.error);
    }
}

namespace {
class ReplayRecording : public gametest::GameFixture {};
}  // namespace

// A window types a letter with every key: a mission where M was pressed leaves a replay that
// reads back, holding the key and not the text.
TEST_F(ReplayRecording, AMissionWithTheMuteKeyPressedLeavesAReplayThatReads) {
    TempFolder dir("-mute");
    app::ReplayRecorder recorder(engine, nullptr, dir.Path(), true);
    Boot();
    ASSERT_TRUE(tower().LoadFromString(tower().GetEmptySaveString()));
    engine.LoadScene("Game");
    engine.RunSteps(30);
    platform.Push({engine::InputEvent::Kind::KeyDown, {0, 0}, engine::Key::M});
    platform.Push({engine::InputEvent::Kind::Text, {0, 0}, engine::Key::None, "m"});
    platform.Push({engine::InputEvent::Kind::KeyUp, {0, 0}, engine::Key::M});
    engine.RunSteps(30);
    engine.Quit();
    ASSERT_FALSE(recorder.lastWritten().empty()) << "the quit wrote the mission's replay";
    const std::optional<std::string> text = engine::ReadFile(recorder.lastWritten(), nullptr);
    ASSERT_TRUE(text.has_value());
    app::Replay read;
    std::string error;
    ASSERT_TRUE(app::ParseReplay(*text, read, &error)) << error;
    int mKeys = 0;
    for (const app::ReplayEvent& e : read.events) {
        EXPECT_NE(e.event.kind, engine::InputEvent::Kind::Text);
        mKeys += e.event.key == engine::Key::M;
    }
    EXPECT_EQ(mKeys, 2) << "its press and release";
}

// A clock before 1970 or at the end of the clock's range still names a replay in the usual
// shape (the system clock itself ends in 2262).
TEST(ReplayFile, NamesKeepTheirShapeUnderAnyClock) {
    using namespace std::chrono;
    const struct {
        system_clock::time_point at;
        const char* name;
    } cases[] = {
        {system_clock::time_point(seconds(1798761600)), "20270101-000000-000-0007"},
        {system_clock::time_point(seconds(-86400 * 365)), "19700101-000000-000-0007"},
        {system_clock::time_point(milliseconds(-1)), "19700101-000000-000-0007"},
        {system_clock::time_point::min(), "19700101-000000-000-0007"},
        {system_clock::time_point::max(), "22620411-234716-854-0007"},
    };
    for (const auto& c : cases) EXPECT_EQ(app::ReplayStamp(c.at, 10007), c.name);
}
