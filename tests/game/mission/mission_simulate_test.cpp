// --simulate: a scripted player plays whole missions through the real scenes.
#include <algorithm>
#include <regex>

#include "tests/app/sim_fixture.h"
#include "tests/game/services/temp_folder.h"

namespace {

// Runs one scripted session in `dataDir` and hands back the mission lines as `lines`. Progress
// lives in that folder, so a test that needs a fresh tower passes a new one. With `maxSteps` at 0
// the missions run to their end.
SimRun Simulate(const std::string& dataDir, int missions, const std::string& strategy,
                uint64_t seed, int64_t maxSteps = 0, const std::string& difficulty = "Easy",
                bool offline = false) {
    app::Options o = SimOptions(missions, strategy, seed);
    o.offline = offline;
    o.difficulty = difficulty;
    o.maxSteps = maxSteps;
    SimRun r = RunSim(o, dataDir);
    r.lines = r.missions;  // these tests read the mission lines
    return r;
}

// The tests read fields by group number: 1 mission, 2 difficulty, 3 starting wave, 4 wave of
// death, 5 waves completed, 6 reward, 7 kills, 8 loot, 9 shots, 10 game seconds. Shockwaves and
// mines are matched without a group, so capturing them would shift group 10.
const std::regex kLine(
    R"(mission (\d+): difficulty=(\w+) start_wave=(\d+) died_at_wave=(\d+) waves_completed=(\d+) )"
    R"(reward_bitcoin=(\d+) kills=(\d+) loot=(\d+) shots=(\d+) shockwaves=\d+ mines=\d+ )"
    R"(game_seconds=(\d+\.\d))");

}  // namespace

TEST(MissionSimulate, GreedyPlayerPlaysFiveMissionsAndGoesFurther) {
    TempFolder dir;
    const SimRun run = Simulate(dir.Path(), 5, "greedy", 1);
    ASSERT_EQ(run.status, 0);
    ASSERT_EQ(run.lines.size(), 5u);
    std::vector<int> best;  // the furthest wave so far, after each mission
    for (size_t i = 0; i < run.lines.size(); ++i) {
        std::smatch m;
        // Must stop the test on a mismatch: the groups would be empty and std::stoi would throw.
        ASSERT_TRUE(std::regex_match(run.lines[i], m, kLine)) << run.lines[i];
        EXPECT_EQ(std::stoi(m[1]), int(i + 1));
        EXPECT_EQ(m[2], "Easy");
        const int start = std::stoi(m[3]), died = std::stoi(m[4]);
        EXPECT_EQ(std::stoi(m[5]), died - start);
        // A mission from wave 10 that dies at wave 12 completed 2 waves and pays 200.
        EXPECT_EQ(std::stoi(m[6]), (died - start) * 100) << "the Easy defeat reward";
        EXPECT_GE(std::stoi(m[9]), std::stoi(m[7])) << "a kill takes a shot";
        if (i == 0) {
            EXPECT_GE(died, 1) << "a fresh tower clears wave 0";
        }
        // A running maximum: deaths at waves 4, 7, 6, 7, 8 give 4, 7, 7, 7, 8, and the loop below
        // then compares 7 with 4 and 8 with 7.
        best.push_back(best.empty() ? died : std::max(best.back(), died));
    }
    // A mission may fall short of the furthest wave so far (one that starts at a tenth wave
    // and falls soon after is short), but never three in a row.
    for (size_t i = 3; i < best.size(); ++i)
        EXPECT_GT(best[i], best[i - 3])
            << "no new furthest wave in missions " << i - 1 << " to " << i + 1;
    EXPECT_GT(best.back(), best.front()) << "the fifth mission goes further than the first";
}

TEST(MissionSimulate, AFreshTowerClearsWaveZeroAndFallsBeforeWaveTen) {
    TempFolder dir;
    const SimRun run = Simulate(dir.Path(), 1, "none", 3);
    ASSERT_EQ(run.lines.size(), 1u);
    std::smatch m;
    ASSERT_TRUE(std::regex_match(run.lines[0], m, kLine)) << run.lines[0];
    EXPECT_GE(std::stoi(m[4]), 1);
    EXPECT_LT(std::stoi(m[4]), 10);
}

TEST(MissionSimulate, AFreshTowerFallsSoonerOnHarderDifficulties) {
    // Starts above any wave a fresh tower reaches, so Easy passes; after that each wave must be
    // strictly lower, as in 5, 3, 2, 0.
    int previous = 1000;
    for (const char* difficulty : {"Easy", "Medium", "Hard", "Insane"}) {
        // A folder for each difficulty, so nothing earned in one run helps the next; the seed
        // stays the same too.
        TempFolder dir(std::string("-") + difficulty);
        const SimRun run = Simulate(dir.Path(), 1, "none", 1, 0, difficulty);
        ASSERT_EQ(run.lines.size(), 1u) << difficulty;
        std::smatch m;
        ASSERT_TRUE(std::regex_match(run.lines[0], m, kLine)) << run.lines[0];
        EXPECT_EQ(m[2], difficulty);
        EXPECT_LT(std::stoi(m[4]), previous) << difficulty;
        previous = std::stoi(m[4]);
    }
}

TEST(MissionSimulate, SameSeedSameLines) {
    // Separate folders keep the second run from starting with the first one's progress, which
    // would change its line even with an equal seed.
    TempFolder first("-a"), second("-b"), third("-c");
    const SimRun a = Simulate(first.Path(), 1, "greedy", 7, 4000);
    const SimRun b = Simulate(second.Path(), 1, "greedy", 7, 4000);
    ASSERT_EQ(a.status, 0);
    ASSERT_EQ(a.lines.size(), 1u);
    EXPECT_EQ(a.lines, b.lines);
    EXPECT_NE(Simulate(third.Path(), 1, "greedy", 8, 4000).lines, a.lines)
        << "another seed, another mission";
}

TEST(MissionSimulate, OfflineThePlayerClosesTheServiceMessagesAndPlaysOn) {
    TempFolder dir;
    // The step limit and difficulty repeat their defaults only to reach the last argument,
    // `offline`.
    const SimRun run = Simulate(dir.Path(), 1, "greedy", 1, 0, "Easy", true);
    EXPECT_EQ(run.status, 0);
    ASSERT_EQ(run.lines.size(), 1u);
    EXPECT_TRUE(std::regex_match(run.lines[0], kLine)) << run.lines[0];
}

TEST(MissionSimulate, MaxStepsStopsInTheMiddleOfAMission) {
    TempFolder dir;
    // Three missions are asked for, but the limit falls inside the first, which still gets its
    // line.
    const SimRun run = Simulate(dir.Path(), 3, "none", 1, 600);
    EXPECT_EQ(run.status, 0);
    ASSERT_EQ(run.lines.size(), 1u);
    std::smatch m;
    ASSERT_TRUE(std::regex_match(run.lines[0], m, kLine)) << run.lines[0];
    EXPECT_EQ(m[4], "0") << "still in its first wave";
    // 600 steps are 10 s, a few of them spent in the hub before the mission began.
    EXPECT_LE(std::stod(m[10]), 10.0);
    // The time has one decimal, so this means 9.1 or more: less than a second may go by outside
    // the mission.
    EXPECT_GT(std::stod(m[10]), 9.0);
}
