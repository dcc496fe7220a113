// The simulator: boots the game on the headless platform and lets a scripted player walk
// from the title screen through the hub into missions, pressing the real buttons. It ends as
// the window does: back in the hub (which saves on arrival), then the game quits.
#include "app/simulate.h"

#include <cinttypes>
#include <cstdio>
#include <iostream>

#include "app/game_app.h"
#include "app/scripted_player.h"
#include "app/sim_report.h"
#include "app/sweep.h"
#include "engine/backend/headless/headless_platform.h"
#include "game/mission/game_manager.h"
#include "game/progress/the_tower.h"
#include "game/progress/vorn_time.h"
#include "game/ui/hub_manager.h"

namespace app {

namespace {

// Steps the boot may take to reach the title screen.
constexpr int kBootWait = 10;
// Steps the hub may take to start after its scene has loaded.
constexpr int kHubWait = 10;

// Steps until `done` holds; false when it does not within `steps`.
template <class F>
bool StepUntil(engine::Engine& engine, int steps, F done) {
    for (int i = 0; i < steps && !done(); ++i) engine.Step();
    return done();
}

bool HubStarted() {
    return HubManager::Instance && HubManager::Instance->started();
}

const PlayerChoices& PlayerOf(const std::string& name) {
    const PlayerChoices* player = FindPlayer(name);
    return player ? *player : kPlayers[0];
}

int Fail(const char* what) {
    std::fprintf(stderr, "firewall-defence: %s\n", what);
    return 1;
}

}  // namespace

int RunSimulation(const Options& options, const std::string& dataDir) {
    if (options.seedsGiven) return RunSweep(options, dataDir, std::cout);
    return RunSimulation(options, dataDir, std::cout, StderrIsTerminal());
}

int RunSimulation(const Options& options, const std::string& dataDir, std::ostream& out,
                  bool progressBar) {
    engine::HeadlessPlatform platform;
    GameApp game(platform, options, dataDir);
    std::string error;
    if (!game.Boot(&error)) return Fail(error.c_str());
    engine::Engine& engine = game.engine();
    engine::World& world = engine.world();
    if (!StepUntil(engine, kBootWait,
                   [&] { return TheTower::Instance && world.activeScene() == "Menu"; }))
        return Fail("the game did not reach its title screen");
    ScriptedPlayer player(engine, platform, PlayerOf(options.strategy));
    if (!player.WaitForTitleMenu()) return Fail("the title screen never offered \"Play\"");
    // The save has loaded by now, so the starting wave asked for is not overwritten.
    TheTower& tower = *TheTower::Instance;
    if (options.startWave >= 0) tower.StartingLevel = options.startWave;
    if (!player.PlayFromTitle() || !StepUntil(engine, kHubWait, HubStarted))
        return Fail("\"Play\" did not lead to the hub");
    int visits = 1;
    PrintHubLine(out, visits, tower);
    Difficulty difficulty = Difficulty::Easy;
    ParseDifficulty(options.difficulty, difficulty);
    const std::string difficultyName(DifficultyName(difficulty));

    const uint64_t firstStep = world.time().frameCount;
    auto stepsLeft = [&] {
        return options.maxSteps <= 0 ||
               int64_t(world.time().frameCount - firstStep) < options.maxSteps;
    };
    SimProgress progress(options.missions, progressBar);

    int status = 0;
    for (int m = 1; m <= options.missions; ++m) {
        player.ActInHub();
        if (!player.StartMissionFromHub(difficultyName)) {
            status = Fail("the hub did not start a mission");
            break;
        }
        const GameManager* director = GameManager::Instance;
        while (director->isAlive() && stepsLeft()) {
            if (!player.Act()) engine.Step();
            progress.Update(m, director->currentWave, VornTime::Time());
        }
        PrintMissionLine(out, m, *director, MissionSeconds(*director));
        if (director->isAlive()) {
            std::fprintf(stderr,
                         "firewall-defence: stopped after %" PRId64 " steps, in mission %d\n",
                         options.maxSteps, m);
            break;
        }
        player.MissionEnded(director->record.defeatReward);
        if (!player.BackToHubFromRecap() || !StepUntil(engine, kHubWait, HubStarted)) {
            status = Fail("the recap did not lead to the hub");
            break;
        }
        PrintHubLine(out, ++visits, tower);
        if (!stepsLeft()) break;
    }
    out.flush();
    // As the window's close does: the record is saved wherever the player stopped.
    engine.Quit();
    return WithSaveStatus(game, status);
}

}  // namespace app
