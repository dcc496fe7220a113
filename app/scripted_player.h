// The simulator's scripted player: walks the title screen and the hub, and in a mission
// buys upgrades and sells loot, always through the pointer on the real widgets.
#pragma once

#include <string_view>

#include "engine/backend/headless/driver.h"
#include "engine/backend/headless/headless_platform.h"
#include "engine/runtime/engine.h"

class TheTower;

namespace app {

class ScriptedPlayer {
  public:
    ScriptedPlayer(engine::Engine& engine, engine::HeadlessPlatform& platform, bool greedy)
        : engine_(engine), driver_(engine, platform), greedy_(greedy) {}

    // Title screen: taps to show the menu and waits until "Play" may act (the save has
    // loaded), dismissing a service pop-up on the way. False when that never happens.
    bool WaitForTitleMenu();
    // Presses "Play" and waits for the hub.
    bool PlayFromTitle();
    // In the hub: taps the mission terminal and starts a mission of `difficulty`.
    bool StartMissionFromHub(std::string_view difficulty);
    // After a defeat: the recap's button back to the hub.
    bool BackToHubFromRecap();

    // One decision in a mission; true when it pressed something (a press takes a step).
    bool Act();

  private:
    bool Click(engine::GameObject* widget) { return widget && driver_.Click(widget); }
    bool ClickNamed(std::string_view name);
    bool DismissPopUp();
    bool PanelShown(int panel) const;
    bool ShowPanel(int panel);
    bool SellLoot(const TheTower& tower);
    bool BuyCheapest(const TheTower& tower);
    template <class F>
    bool StepUntil(int steps, F done);

    engine::Engine& engine_;
    engine::HeadlessDriver driver_;
    bool greedy_;
};

}  // namespace app
