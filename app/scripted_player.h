// The simulator's scripted player: walks the title screen and the hub, and in a mission
// buys upgrades and sells loot (greedy), or uses every system of the game (full), always
// through the pointer on the real widgets and world points.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/backend/headless/driver.h"
#include "engine/backend/headless/headless_platform.h"
#include "engine/runtime/engine.h"
#include "game/progress/game_types.h"

class TheTower;
class BaseAbility;
struct ResearchInfo;

namespace app {

class ScriptedPlayer {
  public:
    enum class Strategy { None, Greedy, Full };

    ScriptedPlayer(engine::Engine& engine, engine::HeadlessPlatform& platform, Strategy strategy)
        : engine_(engine), driver_(engine, platform), strategy_(strategy) {}

    // Title screen: taps to show the menu and waits until "Play" may act (the save has
    // loaded), dismissing a service pop-up on the way. False when that never happens.
    bool WaitForTitleMenu();
    // Presses "Play" and waits for the hub.
    bool PlayFromTitle();
    // In the hub, before a mission (full): starts the researches it can pay for. Leaves the
    // hub with nothing selected.
    void ActInHub();
    // In the hub: taps the mission terminal and starts a mission of `difficulty` (full: after
    // "Reset Wave" when the last two missions paid next to nothing).
    bool StartMissionFromHub(std::string_view difficulty);
    // After a defeat: the recap's button back to the hub.
    bool BackToHubFromRecap();
    // What the mission that just ended paid.
    void MissionEnded(int32_t rewardBitcoin);

    // One decision in a mission; true when it pressed something (a press takes a step).
    bool Act();

  private:
    bool Click(engine::GameObject* widget) { return widget && driver_.Click(widget); }
    bool ClickNamed(std::string_view name);
    // Clicks the widget once its menu has faded in far enough to take the press.
    bool ClickWhenShown(std::string_view name);
    bool DismissPopUp();
    bool PanelShown(int panel) const;
    bool ShowPanel(int panel);
    bool SellLoot(const TheTower& tower);
    bool BuyCheapest(const TheTower& tower);
    int CheapestUpgradePrice(const TheTower& tower) const;
    // The cheapest research not yet started; false when every one has started.
    bool NextResearch(const TheTower& tower, ResearchInfo& next) const;
    // The research costs little enough, against the upgrades, to keep its loot and save for it.
    bool ResearchInReach(const TheTower& tower, const ResearchInfo& research) const;
    // Bitcoin the full player keeps back for that research.
    int64_t Reserve(const TheTower& tower) const;
    // The tower is low enough that a Bitcoin ability may save the wave.
    bool InTrouble(const TheTower& tower) const;
    bool SelectStation(std::string_view name);
    void LeaveStation();
    // The cheapest research not yet started that the record can pay for; -1 when none.
    int AffordableResearch(const TheTower& tower) const;
    // Full: the mission's ability moves.
    bool ActFull(const TheTower& tower);
    bool Cast(Ability ability);
    bool CanCast(const TheTower& tower, Ability ability) const;
    bool UseShockWave(const TheTower& tower);
    bool LayMine(const TheTower& tower);
    bool TapNextSpawnPad();
    bool Boost(const TheTower& tower);
    bool WatchAdvert(const TheTower& tower);
    template <class F>
    bool StepUntil(int steps, F done);

    engine::Engine& engine_;
    engine::HeadlessDriver driver_;
    Strategy strategy_;
    // Full: the last two missions' rewards (-1: not played yet), the wave last boosted in this
    // mission and the boosts still to try in it.
    int32_t rewards_[2] = {-1, -1};
    int boostedWave_ = -1;
    int boostsLeft_ = 0;
};

}  // namespace app
