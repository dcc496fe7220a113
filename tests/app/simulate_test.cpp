// The simulator as a balance tool: the record it leaves behind, its hub lines, the full
// player's moves and seed sweeps.
#include <algorithm>
#include <fstream>
#include <numeric>
#include <regex>
#include <sstream>

#include "app/save_commands.h"
#include "app/sweep.h"
#include "engine/storage/preference_store.h"
#include "game/progress/save_string.h"
#include "tests/app/sim_fixture.h"
#include "tests/game/services/temp_folder.h"

namespace {

// What follows "hub N: ", so hub lines of two runs compare whatever their visit numbers; the
// play time goes on by the steps of the title screen between them, so it is left out.
std::string HubState(const std::string& hubLine) {
    return std::regex_replace(hubLine.substr(hubLine.find(": ") + 2),
                              std::regex(" play_seconds=\\d+"), "");
}

SaveRecord ExportedSave(const TempFolder& dir) {
    const TempFolder elsewhere("-export");  // export never writes inside the data folder
    const std::string file = elsewhere.Path("export.txt");
    EXPECT_EQ(app::ExportSave(dir.Path(), file), 0);
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    SaveRecord record;
    std::string error;
    EXPECT_TRUE(ParseSaveString(text.str(), record, &error)) << error;
    return record;
}

}  // namespace

// The simulation ends as the window does: back in the hub, whose arrival saves, then quit. So
// the store holds every mission's reward and play time, the last one's included.
TEST(SimulateStore, TheLastMissionIsStored) {
    struct Case {
        int missions;
        const char* strategy;
        uint64_t seed;
    };
    for (const Case c : {Case{1, "none", 1}, Case{3, "greedy", 3}}) {
        SCOPED_TRACE(c.strategy);
        TempFolder dir(std::string("-") + c.strategy);
        const SimRun run = RunSim(SimOptions(c.missions, c.strategy, c.seed), dir.Path());
        ASSERT_EQ(run.status, 0);
        ASSERT_EQ(int(run.missions.size()), c.missions);
        double seconds = 0;
        int furthest = 0;
        for (const std::string& m : run.missions) {
            seconds += std::stod(Field(m, "game_seconds"));
            furthest = std::max(furthest, IntField(m, "died_at_wave"));
        }
        const SaveRecord saved = ExportedSave(dir);
        // Each printed duration is rounded to a tenth.
        EXPECT_GE(saved.totalPlaytime, seconds - 0.05 * c.missions);
        EXPECT_EQ(saved.highestWaveCompleted, furthest - 1);
        EXPECT_EQ(saved.currencies[Index(Currency::Bitcoin)], IntField(run.hubs.back(), "bitcoin"))
            << "the last defeat's reward is stored";
    }
}

TEST(SimulateStore, StoppedMidMissionThePurchasesAreKept) {
    TempFolder dir;
    app::Options o = SimOptions(1, "greedy", 2);
    o.maxSteps = 12000;  // well into the first mission, past its first purchases
    const SimRun stopped = RunSim(o, dir.Path());
    ASSERT_EQ(stopped.missions.size(), 1u);
    ASSERT_GE(IntField(stopped.missions[0], "died_at_wave"), 1) << "mid-mission, still standing";
    const SimRun next = RunSim(SimOptions(1, "none", 2), dir.Path());
    ASSERT_FALSE(next.hubs.empty());
    EXPECT_NE(Field(next.hubs[0], "stats"), "0,0,0,0,0,0,0,0")
        << "the upgrades bought before the stop are in the store";
}

TEST(SimulateHubLines, OneBeforeTheFirstMissionAndOneAfterEach) {
    TempFolder dir;
    app::Options hard = SimOptions(3, "greedy", 5);
    hard.difficulty = "Hard";  // short missions
    const SimRun first = RunSim(hard, dir.Path());
    ASSERT_EQ(first.status, 0);
    ASSERT_EQ(first.lines.size(), 7u);
    for (size_t i = 0; i < first.lines.size(); ++i) {
        const bool hub = i % 2 == 0;
        EXPECT_EQ(first.lines[i].rfind(hub ? "hub " : "mission ", 0), 0u) << first.lines[i];
    }
    const std::regex hubLine(
        R"(hub (\d+): bitcoin=\d+ ethereum=\d+ starting_wave=\d+ stats=(\d+,){7}\d+ )"
        R"(research_started=[0-7] play_seconds=\d+ boosts_cast=\d+,\d+)");
    for (size_t i = 0; i < first.hubs.size(); ++i) {
        std::smatch m;
        ASSERT_TRUE(std::regex_match(first.hubs[i], m, hubLine)) << first.hubs[i];
        EXPECT_EQ(std::stoi(m[1]), int(i + 1));
    }
    EXPECT_EQ(HubState(first.hubs[0]),
              "bitcoin=0 ethereum=0 starting_wave=0 "
              "stats=0,0,0,0,0,0,0,0 research_started=0 boosts_cast=0,0");
    EXPECT_NE(HubState(first.hubs.back()), HubState(first.hubs[0]));
    // A new run on the same folder finds what the first one ended with.
    const SimRun second = RunSim(SimOptions(1, "none", 6), dir.Path());
    ASSERT_FALSE(second.hubs.empty());
    EXPECT_EQ(HubState(second.hubs[0]), HubState(first.hubs.back()));
}

TEST(SimulateFull, LaysMinesAndCountsThemOnTheMissionLine) {
    TempFolder dir;
    // A tower some missions in, whose Bitcoin buys a mine when it gets into trouble: one
    // mission shows it (a fresh tower takes several before mines come in reach).
    {
        auto store = engine::PreferenceStore::Open(dir.Path("preferences.db"));
        ASSERT_NE(store, nullptr);
        ASSERT_TRUE(store->SetString("SaveString",
                                     "638000000000000000%3000%20%10|6%6%6%6%4%4%4%4|3000%0|"
                                     "0%0%0%0%0%0%0%0%0|0%0%0%0%0%0%0|0%0%0%0%0%0"));
    }
    app::Options o = SimOptions(1, "full", 4);
    o.offline = true;
    const SimRun run = RunSim(o, dir.Path());
    ASSERT_EQ(run.status, 0);
    ASSERT_EQ(run.missions.size(), 1u);
    EXPECT_EQ(IntField(run.missions[0], "start_wave"), 10) << "the stored record played";
    EXPECT_GE(IntField(run.missions[0], "shockwaves"), 0) << run.missions[0];
    EXPECT_GE(IntField(run.missions[0], "mines"), 1) << run.missions[0];
}

// A starting wave far beyond a fresh tower pays nothing: after two such missions the full
// player resets the wave (and takes a tenth of it in Ethereum); greedy stays stuck. Online,
// the full player also watches both rewarded videos.
TEST(SimulateFull, ResetsAStartingWaveThatPaysNothingAndWatchesAdverts) {
    struct Case {
        const char* strategy;
        int thirdStart;
    };
    for (const Case c : {Case{"full", 0}, Case{"greedy", 60}}) {
        SCOPED_TRACE(c.strategy);
        TempFolder dir(std::string("-") + c.strategy);
        app::Options o = SimOptions(3, c.strategy, 2);
        o.startWave = 60;
        const SimRun run = RunSim(o, dir.Path());
        ASSERT_EQ(run.missions.size(), 3u);
        EXPECT_EQ(IntField(run.missions[0], "reward_bitcoin"), 0);
        EXPECT_EQ(IntField(run.missions[1], "reward_bitcoin"), 0);
        EXPECT_EQ(IntField(run.missions[2], "start_wave"), c.thirdStart);
    }
    TempFolder dir("-adverts");
    app::Options o = SimOptions(1, "full", 2);
    o.startWave = 60;
    const SimRun run = RunSim(o, dir.Path());
    ASSERT_EQ(run.hubs.size(), 2u);
    EXPECT_EQ(IntField(run.hubs[1], "ethereum"), 5) << "the Ethereum video paid";
    EXPECT_NE(Field(run.hubs[1], "stats"), "0,0,0,0,0,0,0,0")
        << "the Bitcoin video paid for upgrades no defeat reward could";
}

// Each seed in a child process and a fresh folder: its lines are those of a lone run.
TEST(SimulateSweep, EachSeedPlaysAsALoneRunAndTheSummaryFollows) {
    TempFolder dir;
    app::Options o = SimOptions(2, "greedy", 1);
    o.seedsGiven = true;
    o.seedFirst = 3;
    o.seedLast = 5;
    o.jobs = 2;
    o.maxSteps = 6000;
    std::ostringstream out;
    engine::Log::SetQuiet(true);
    ASSERT_EQ(app::RunSweep(o, dir.Path("sweep"), out), 0);
    engine::Log::SetQuiet(false);
    std::vector<std::string> bySeed[3], summary;
    std::istringstream in(out.str());
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (std::regex_match(line, m, std::regex(R"(seed=(\d+) (.*))")))
            bySeed[std::stoi(m[1]) - 3].push_back(m[2]);
        else
            summary.push_back(line);
    }
    app::Options lone = o;
    lone.seedsGiven = false;
    lone.seed = 4;
    TempFolder loneDir("-lone");
    const SimRun alone = RunSim(lone, loneDir.Path());
    EXPECT_EQ(bySeed[1], alone.lines);
    EXPECT_NE(bySeed[0], bySeed[1]) << "another seed, another game";
    ASSERT_FALSE(summary.empty());
    const std::regex line(
        R"(summary mission (\d+): seeds=3 died_at_wave min=(\d+) median=([\d.]+) max=(\d+) )"
        R"(reward_bitcoin min=(\d+) median=([\d.]+) max=(\d+))");
    std::vector<int> died;
    for (const std::string& s : bySeed[0]) {
        if (s.rfind("mission 1:", 0) == 0) died.push_back(IntField(s, "died_at_wave"));
    }
    for (int k = 1; k < 3; ++k)
        for (const std::string& s : bySeed[k])
            if (s.rfind("mission 1:", 0) == 0) died.push_back(IntField(s, "died_at_wave"));
    std::sort(died.begin(), died.end());
    std::smatch m;
    ASSERT_TRUE(std::regex_match(summary[0], m, line)) << summary[0];
    EXPECT_EQ(m[1], "1");
    EXPECT_EQ(std::stoi(m[2]), died.front());
    EXPECT_EQ(std::stod(m[3]), died[1]);
    EXPECT_EQ(std::stoi(m[4]), died.back());
}
