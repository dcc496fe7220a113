// Replays: a mission recorded as the scripted player played it plays again to the step.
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

Played PlayBack(const std::string& file) {
    app::Options o;
    o.mode = app::Mode::Simulate;
    o.replayFile = file;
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
    std::string badKind = whole, backwards = whole, millions = whole;
    badKind.replace(lineOf(16), 4, "5 9 ");             // the first event: a kind past the last
    backwards.replace(lineOf(18), 2, "8 ");             // the third event: before the second
    millions.replace(lineOf(15), 8, "events 9999999");  // three lines where millions are said
    const Case cases[] = {
        {badKind, "a damaged event on line 16"},
        {backwards, "a damaged event on line 18"},
        {millions, "fewer events than announced"},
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
