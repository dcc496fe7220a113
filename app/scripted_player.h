// The simulator's scripted player: walks the title screen and the hub, and in a mission
// buys upgrades and sells loot (greedy), or uses every system of the game (full), always
// through the pointer on the real widgets and world points.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/backend/headless/driver.h"
#include "engine/backend/headless/headless_platform.h"
#include "engine/runtime/engine.h"
#include "game/progress/game_types.h"

class TheTower;
class BaseAbility;
struct ResearchInfo;

namespace app {

// One named player: the systems it uses and how it picks its upgrades. A designer compares
// them in one sweep (--strategy NAME).
struct PlayerChoices {
    std::string_view name;
    bool buys = false;       // sells loot and buys upgrades
    bool byValue = false;    // upgrades by survival per Bitcoin (else the cheapest first)
    uint8_t stats = 0xff;    // bit s: it buys stat s
    bool research = false;   // starts researches in the hub, saving loot and Bitcoin for them
    bool boosts = false;     // casts a boost when the tower is in trouble
    bool mines = false;      // lays a mine when the tower is in trouble
    bool shockWave = false;  // deploys the shock wave at a crowd
    bool adverts = false;    // watches the rewarded videos
    bool resetWave = false;  // "Reset Wave" once missions stop paying
};
constexpr uint8_t kCombatStats = 1 << 0 | 1 << 2 | 1 << 3 | 1 << 4;  // Attack Speed Firewall Regen
inline constexpr PlayerChoices kPlayers[] = {
    {"none"},
    {"greedy", true},
    {"full", true, true, 0xff, true, true, true, true, true, true},
    // full, but never watches a video
    {"noads", true, true, 0xff, true, true, true, true, false, true},
    // full, but never boosts: what the boosts are worth
    {"noboost", true, true, 0xff, true, false, true, true, true, true},
    // full, buying only the four combat stats
    {"combat4", true, true, kCombatStats, true, true, true, true, true, true},
    // full, buying the cheapest upgrade first: what choosing by value is worth
    {"cheapest", true, false, 0xff, true, true, true, true, true, true},
};
// The player of that name; null when there is none.
const PlayerChoices* FindPlayer(std::string_view name);
// "none, greedy, ..." for the command line's help.
std::string PlayerNames();

class ScriptedPlayer {
  public:
    ScriptedPlayer(engine::Engine& engine, engine::HeadlessPlatform& platform,
                   const PlayerChoices& choices)
        : engine_(engine), driver_(engine, platform), choices_(choices) {}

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
    bool BuyUpgrade(const TheTower& tower);
    // The stat to buy next (-1: none), and its price.
    int PickStat(const TheTower& tower, int& price) const;
    int CheapestUpgradePrice(const TheTower& tower) const;
    // The price of the upgrade PickStat would buy; 0 when none is left.
    int NextUpgradePrice(const TheTower& tower) const;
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

    // Bitcoin earned since the last look (sales, adverts), into earned_.
    void CountEarnings(const TheTower& tower);

    engine::Engine& engine_;
    engine::HeadlessDriver driver_;
    const PlayerChoices& choices_;
    // The last two missions' earnings, reward and loot (-1: not played yet); what this mission
    // earned so far, and the balance at the last look.
    int64_t earnings_[2] = {-1, -1};
    int32_t rewards_[2] = {-1, -1};  // and their rewards alone
    int64_t earned_ = 0;
    int64_t lastBalance_ = -1;
};

}  // namespace app
