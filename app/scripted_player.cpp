// The scripted player's moves: every one is a press and release of the pointer.
#include "app/scripted_player.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/ui.h"
#include "game/economy/loot_manager.h"
#include "game/economy/stats_helper.h"
#include "game/feedback/pop_up_manager.h"
#include "game/mission/game_manager.h"
#include "game/progress/the_tower.h"
#include "game/scenes/game_hud.h"
#include "game/ui/game_ui.h"
#include "game/ui/hub_manager.h"
#include "game/ui/hub_object.h"
#include "game/ui/menu_manager.h"

namespace app {

namespace {

constexpr int kStatPanel = 0;
constexpr int kLootPanel = 1;
// Steps a scene change may take.
constexpr int kSceneWait = 10;
// Steps the title screen may take to sign in and load the save (the service answers on a
// later step; a slow disk is not a reason to give up).
constexpr int kLoadWait = 600;
// Steps a hub menu's fade-in may take before its buttons take presses.
constexpr int kFadeWait = 120;

}  // namespace

template <class F>
bool ScriptedPlayer::StepUntil(int steps, F done) {
    for (int i = 0; i < steps && !done(); ++i) engine_.Step();
    return done();
}

bool ScriptedPlayer::ClickNamed(std::string_view name) {
    return Click(engine_.world().Find(name));
}

bool ScriptedPlayer::DismissPopUp() {
    PopUpManager* popUp = PopUpManager::Instance;
    if (!popUp || !popUp->shown()) return false;
    auto* button = popUp->gameObject().GetComponentInChildren<engine::Button>();
    return button && Click(&button->gameObject());
}

bool ScriptedPlayer::WaitForTitleMenu() {
    if (!StepUntil(kSceneWait, [] { return MenuManager::Instance != nullptr; })) return false;
    const engine::Vec2 centre = engine_.input().screenSize * 0.5f;
    for (int i = 0; i < kLoadWait; ++i) {
        const MenuManager* menu = MenuManager::Instance;
        if (!menu) return false;
        if (DismissPopUp()) continue;
        if (!menu->menuAvailable()) {
            driver_.Hold(centre, 1);  // a touch shows the menu
            continue;
        }
        if (menu->CanStart()) return true;
        engine_.Step();
    }
    return false;
}

bool ScriptedPlayer::PlayFromTitle() {
    engine::World& world = engine_.world();
    return ClickNamed("PlayButton") &&
           StepUntil(kSceneWait, [&] { return world.activeScene() == "Hub"; });
}

bool ScriptedPlayer::StartMissionFromHub(std::string_view difficulty) {
    if (!StepUntil(kSceneWait, [] { return HubManager::Instance != nullptr; })) return false;
    HubManager* hub = HubManager::Instance;
    engine::GameObject* terminal = engine_.world().Find("MissionTerminal");
    if (!terminal) return false;
    // The hub starts up and may show a message (a failed sign-in or cloud save) over the
    // set: the player reads it and closes it before tapping.
    for (int i = 0; i < kSceneWait; ++i)
        if (!DismissPopUp()) engine_.Step();
    // A tap on the terminal as the overview camera draws it opens the mission menu.
    if (!hub->currentObject()) driver_.Hold(hub->ScreenPointOf(*terminal), 1);
    const HubObject* selected = hub->currentObject();
    if (!selected || &selected->gameObject() != terminal) return false;
    const std::string button = "Start_" + std::string(difficulty);
    for (int i = 0; i < kFadeWait; ++i) {
        if (ClickNamed(button)) break;
        engine_.Step();
    }
    return StepUntil(kSceneWait,
                     [] { return GameManager::Instance && GameManager::Instance->started(); });
}

bool ScriptedPlayer::BackToHubFromRecap() {
    const GameManager* director = GameManager::Instance;
    engine::GameObject* back = nullptr;
    if (director && director->recapMenu)
        if (auto* b = director->recapMenu->GetComponentInChildren<engine::Button>())
            back = &b->gameObject();
    engine::World& world = engine_.world();
    return Click(back) && StepUntil(kSceneWait, [&] { return world.activeScene() == "Hub"; });
}

bool ScriptedPlayer::Act() {
    if (!greedy_) return false;
    const TheTower* tower = TheTower::Instance;
    const GameManager* director = GameManager::Instance;
    if (!tower || !director || !director->isAlive() || !GameUI::Instance) return false;
    if (PopUpManager::Instance && PopUpManager::Instance->shown()) return false;
    return SellLoot(*tower) || BuyCheapest(*tower);
}

bool ScriptedPlayer::PanelShown(int panel) const {
    const GameUI* hud = GameUI::Instance;
    return panel < int(hud->panels.size()) && hud->panels[size_t(panel)]->activeInHierarchy();
}

// Clicks the panel's tab when another panel is shown; true when that took a step.
bool ScriptedPlayer::ShowPanel(int panel) {
    if (PanelShown(panel)) return false;
    const GameUI* hud = GameUI::Instance;
    if (panel >= int(hud->buttons.size())) return false;
    return Click(&hud->buttons[size_t(panel)]->gameObject());
}

// Only the mission's unlocked kinds have a row to sell from; they are the first ones.
bool ScriptedPlayer::SellLoot(const TheTower& tower) {
    const int unlocked = LootManager::Instance ? LootManager::Instance->GetUnlockedLootAmount() : 0;
    for (int k = 0; k < unlocked && k < int(tower.Loots.size()); ++k) {
        if (tower.Loots[size_t(k)] <= 0) continue;
        if (ShowPanel(kLootPanel)) return true;
        if (Click(scenes::FindLootSellButton(engine_.world(), Loot(k)))) return true;
    }
    return false;
}

bool ScriptedPlayer::BuyCheapest(const TheTower& tower) {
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

}  // namespace app
