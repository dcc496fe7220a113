// The simulator: boots the game on the headless platform and lets a scripted player walk
// from the title screen through the hub into missions, pressing the real buttons.
#include "app/simulate.h"

#include <cinttypes>
#include <cstdio>
#include <iostream>

#include "app/game_app.h"
#include "app/scripted_player.h"
#include "engine/backend/headless/headless_platform.h"
#include "game/mission/game_manager.h"
#include "game/progress/the_tower.h"
#include "game/progress/vorn_time.h"

namespace app {

namespace {

// Steps the boot may take to reach the title screen.
constexpr int kBootWait = 10;

struct Line {
    int mission;
    const GameManager* director;
    double gameSeconds;
};

void PrintLine(std::ostream& out, const Line& l) {
    const GameManager& d = *l.director;
    char buf[512];
    std::snprintf(buf, sizeof buf,
                  "mission %d: difficulty=%s start_wave=%d died_at_wave=%d waves_completed=%" PRId64
                  " reward_bitcoin=%d kills=%d loot=%d shots=%d game_seconds=%.1f\n",
                  l.mission, std::string(DifficultyName(d.currentDifficulty)).c_str(),
                  d.StartingWave, d.currentWave, int64_t(d.currentWave) - d.StartingWave,
                  d.record.defeatReward, d.record.kills, d.record.lootDropped, d.record.shotsFired,
                  l.gameSeconds);
    out << buf;
}

// Steps until `done` holds; false when it does not within `steps`.
template <class F>
bool StepUntil(engine::Engine& engine, int steps, F done) {
    for (int i = 0; i < steps && !done(); ++i) engine.Step();
    return done();
}

}  // namespace

int RunSimulation(const Options& options, const std::string& dataDir) {
    return RunSimulation(options, dataDir, std::cout);
}

int RunSimulation(const Options& options, const std::string& dataDir, std::ostream& out) {
    engine::HeadlessPlatform platform;
    GameApp game(platform, options, dataDir);
    std::string error;
    if (!game.Boot(&error)) {
        std::fprintf(stderr, "firewall-defence: %s\n", error.c_str());
        return 1;
    }
    engine::Engine& engine = game.engine();
    engine::World& world = engine.world();
    if (!StepUntil(engine, kBootWait,
                   [&] { return TheTower::Instance && world.activeScene() == "Menu"; })) {
        std::fprintf(stderr, "firewall-defence: the game did not reach its title screen\n");
        return 1;
    }
    ScriptedPlayer player(engine, platform, options.strategy == "greedy");
    if (!player.WaitForTitleMenu()) {
        std::fprintf(stderr, "firewall-defence: the title screen never offered \"Play\"\n");
        return 1;
    }
    // The save has loaded by now, so the starting wave asked for is not overwritten.
    TheTower& tower = *TheTower::Instance;
    if (options.startWave >= 0) tower.StartingLevel = options.startWave;
    if (!player.PlayFromTitle()) {
        std::fprintf(stderr, "firewall-defence: \"Play\" did not lead to the hub\n");
        return 1;
    }
    Difficulty difficulty = Difficulty::Easy;
    ParseDifficulty(options.difficulty, difficulty);
    const std::string difficultyName(DifficultyName(difficulty));

    const uint64_t firstStep = world.time().frameCount;
    auto stepsLeft = [&] {
        return options.maxSteps <= 0 ||
               int64_t(world.time().frameCount - firstStep) < options.maxSteps;
    };

    for (int m = 1; m <= options.missions; ++m) {
        if (!player.StartMissionFromHub(difficultyName)) {
            std::fprintf(stderr, "firewall-defence: the hub did not start a mission\n");
            return 1;
        }
        const GameManager* director = GameManager::Instance;
        while (director->isAlive() && stepsLeft())
            if (!player.Act()) engine.Step();
        const double end = director->isAlive() ? VornTime::Time() : director->record.endTime;
        PrintLine(out, {m, director, end - director->record.startTime});
        if (director->isAlive()) {
            std::fprintf(stderr,
                         "firewall-defence: stopped after %" PRId64 " steps, in mission %d\n",
                         options.maxSteps, m);
            break;
        }
        if (!player.BackToHubFromRecap()) {
            std::fprintf(stderr, "firewall-defence: the recap did not lead to the hub\n");
            return 1;
        }
        if (!stepsLeft()) break;
    }
    out.flush();
    return WithSaveStatus(game, 0);
}

}  // namespace app
