// The simulator: boots the game on the headless platform, loads "Game" (the title screen and
// the hub have no content yet), and lets a scripted player press buttons until the tower falls.
#include "app/simulate.h"

#include <cinttypes>
#include <cstdio>
#include <iostream>

#include "app/game_app.h"
#include "engine/backend/headless/driver.h"
#include "engine/backend/headless/headless_platform.h"
#include "engine/core/game_object.h"
#include "engine/ui/ui.h"
#include "game/economy/loot_manager.h"
#include "game/economy/stats_helper.h"
#include "game/mission/game_manager.h"
#include "game/progress/the_tower.h"
#include "game/progress/vorn_time.h"
#include "game/scenes/game_hud.h"
#include "game/ui/game_ui.h"
#include "game/ui/pop_up_manager.h"

namespace app {

namespace {

constexpr int kStatPanel = 0;
constexpr int kLootPanel = 1;
// Steps a scene change may take before the simulator gives up on it.
constexpr int kSceneWait = 10;

// Presses buttons the way a player would: every press goes through the pointer.
class ScriptedPlayer {
  public:
    ScriptedPlayer(engine::Engine& engine, engine::HeadlessPlatform& platform, bool greedy)
        : engine_(engine), driver_(engine, platform), greedy_(greedy) {}

    // One decision; true when it pressed something (a press takes a step of its own).
    bool Act() {
        if (!greedy_) return false;
        const TheTower* tower = TheTower::Instance;
        const GameManager* director = GameManager::Instance;
        if (!tower || !director || !director->isAlive() || !GameUI::Instance) return false;
        if (PopUpManager::Instance && PopUpManager::Instance->shown()) return false;
        return SellLoot(*tower) || BuyCheapest(*tower);
    }

    bool Click(engine::GameObject* widget) { return widget && driver_.Click(widget); }

  private:
    bool PanelShown(int panel) const {
        const GameUI* hud = GameUI::Instance;
        return panel < int(hud->panels.size()) && hud->panels[size_t(panel)]->activeInHierarchy();
    }
    // Clicks the panel's tab when another panel is shown; true when that took a step.
    bool ShowPanel(int panel) {
        if (PanelShown(panel)) return false;
        const GameUI* hud = GameUI::Instance;
        if (panel >= int(hud->buttons.size())) return false;
        return Click(&hud->buttons[size_t(panel)]->gameObject());
    }

    // Only the mission's unlocked kinds have a row to sell from; they are the first ones.
    bool SellLoot(const TheTower& tower) {
        const int unlocked =
            LootManager::Instance ? LootManager::Instance->GetUnlockedLootAmount() : 0;
        for (int k = 0; k < unlocked && k < int(tower.Loots.size()); ++k) {
            if (tower.Loots[size_t(k)] <= 0) continue;
            if (ShowPanel(kLootPanel)) return true;
            if (Click(scenes::FindLootSellButton(engine_.world(), Loot(k)))) return true;
        }
        return false;
    }

    bool BuyCheapest(const TheTower& tower) {
        const StatsHelper* stats = StatsHelper::Instance;
        if (!stats || tower.Currencies.empty()) return false;
        int best = -1, bestPrice = 0;
        for (int s = 0; s < kStatCount && s < int(tower.TowerStats.size()); ++s) {
            const int level = tower.TowerStats[size_t(s)];
            if (level >= stats->GetStatMaxLevel(Stat(s))) continue;
            const int price = stats->GetPrice(level);
            if (best < 0 || price < bestPrice) {
                best = s;
                bestPrice = price;
            }
        }
        if (best < 0 || tower.Currencies[Index(Currency::Bitcoin)] < bestPrice) return false;
        if (ShowPanel(kStatPanel)) return true;
        return Click(scenes::FindStatBuyButton(engine_.world(), Stat(best)));
    }

    engine::Engine& engine_;
    engine::HeadlessDriver driver_;
    bool greedy_;
};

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
    if (!StepUntil(engine, kSceneWait,
                   [&] { return TheTower::Instance && world.activeScene() == "Menu"; })) {
        std::fprintf(stderr, "firewall-defence: the game did not reach its title screen\n");
        return 1;
    }
    TheTower& tower = *TheTower::Instance;
    Difficulty difficulty = Difficulty::Easy;
    ParseDifficulty(options.difficulty, difficulty);
    if (options.startWave >= 0) tower.StartingLevel = options.startWave;

    ScriptedPlayer player(engine, platform, options.strategy == "greedy");
    const uint64_t firstStep = world.time().frameCount;
    auto stepsLeft = [&] {
        return options.maxSteps <= 0 ||
               int64_t(world.time().frameCount - firstStep) < options.maxSteps;
    };

    for (int m = 1; m <= options.missions; ++m) {
        // No hub yet to choose the difficulty in: the simulator sets it as the hub would.
        tower.ChosenDifficulty = difficulty;
        engine.LoadScene("Game");
        if (!StepUntil(engine, kSceneWait,
                       [] { return GameManager::Instance && GameManager::Instance->started(); })) {
            std::fprintf(stderr, "firewall-defence: the mission scene did not start\n");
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
        // The recap's button leads to the hub; from there the next mission begins.
        engine::GameObject* back = nullptr;
        if (director->recapMenu)
            if (auto* b = director->recapMenu->GetComponentInChildren<engine::Button>())
                back = &b->gameObject();
        if (!player.Click(back) ||
            !StepUntil(engine, kSceneWait, [&] { return world.activeScene() == "Hub"; })) {
            std::fprintf(stderr, "firewall-defence: the recap did not lead to the hub\n");
            return 1;
        }
        if (!stepsLeft()) break;
    }
    out.flush();
    return 0;
}

}  // namespace app
