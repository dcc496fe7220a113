// The scripted player's moves: every one is a press and release of the pointer.
#include "app/scripted_player.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/ui/ui.h"
#include "game/economy/abilities.h"
#include "game/economy/ability_manager.h"
#include "game/economy/research_manager.h"
#include "game/economy/stats_helper.h"
#include "game/feedback/pop_up_manager.h"
#include "game/mission/enemy.h"
#include "game/mission/game_manager.h"
#include "game/mission/loot_manager.h"
#include "game/mission/spawn_manager.h"
#include "game/progress/the_tower.h"
#include "game/scenes/game_hud.h"
#include "game/scenes/game_values.h"
#include "game/services/advert_service.h"
#include "game/ui/ad_manager.h"
#include "game/ui/game_ui.h"
#include "game/ui/hub_manager.h"
#include "game/ui/hub_object.h"
#include "game/ui/menu_manager.h"

namespace app {

namespace {

constexpr int kStatPanel = 0;
constexpr int kLootPanel = 1;
constexpr int kAbilityPanel = 2;
// The shock wave is worth its price once this many enemies are within its reach.
constexpr int kShockWaveCrowd = 5;
// The full player keeps the loot for, and saves the Bitcoin of, a research that costs at
// most this many of the cheapest upgrade; sooner, the loot's coins buy more as upgrades.
constexpr int64_t kResearchSaving = 2;
// A Bitcoin ability is bought once it costs at most this fraction of the cheapest upgrade:
// early on, upgrades are worth more than mines and boosts.
constexpr int64_t kAbilityShare = 2;
// ...and only while the tower is down to this share of its Firewall: a boost or a mine bought
// earlier does not pay for itself in a short mission, one bought then may save the wave.
constexpr float kTroubleHitpoints = 0.5f;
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
    // Two missions in a row that paid under a tenth of the cheapest upgrade: the starting
    // wave has outgrown the tower, so start again from wave 0 (and take the Ethereum).
    const TheTower* tower = TheTower::Instance;
    if (strategy_ == Strategy::Full && tower && rewards_[0] >= 0 && rewards_[1] >= 0 &&
        tower->StartingLevel > 0) {
        const int64_t tenth = CheapestUpgradePrice(*tower) / 10;
        if (rewards_[0] < tenth && rewards_[1] < tenth && ClickWhenShown("ResetWaveButton"))
            rewards_[0] = rewards_[1] = -1;
    }
    ClickWhenShown("Start_" + std::string(difficulty));
    return StepUntil(kSceneWait,
                     [] { return GameManager::Instance && GameManager::Instance->started(); });
}

bool ScriptedPlayer::BackToHubFromRecap() {
    boostedWave_ = -1;  // the next mission's first wave is a new wave
    const GameManager* director = GameManager::Instance;
    engine::GameObject* back = nullptr;
    if (director && director->recapMenu)
        if (auto* b = director->recapMenu->GetComponentInChildren<engine::Button>())
            back = &b->gameObject();
    engine::World& world = engine_.world();
    return Click(back) && StepUntil(kSceneWait, [&] { return world.activeScene() == "Hub"; });
}

bool ScriptedPlayer::ClickWhenShown(std::string_view name) {
    for (int i = 0; i < kFadeWait; ++i) {
        if (ClickNamed(name)) return true;
        engine_.Step();
    }
    return false;
}

void ScriptedPlayer::MissionEnded(int32_t rewardBitcoin) {
    rewards_[1] = rewards_[0];
    rewards_[0] = rewardBitcoin;
}

bool ScriptedPlayer::Act() {
    if (strategy_ == Strategy::None) return false;
    const TheTower* tower = TheTower::Instance;
    const GameManager* director = GameManager::Instance;
    if (!tower || !director || !director->isAlive() || !GameUI::Instance) return false;
    if (strategy_ == Strategy::Full) {
        // The video pauses the game until it ends; a refusal is read and closed.
        if (AdManager::Instance && AdManager::Instance->videoRunning()) return false;
        if (DismissPopUp()) return true;
    }
    if (PopUpManager::Instance && PopUpManager::Instance->shown()) return false;
    if (strategy_ == Strategy::Full && ActFull(*tower)) return true;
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
    // The full player keeps the loot that the next research asks for, once it is in reach.
    ResearchInfo next;
    const int keep = strategy_ == Strategy::Full && NextResearch(tower, next) &&
                             next.lootCost > 0 && ResearchInReach(tower, next)
                         ? Index(next.loot)
                         : -1;
    for (int k = 0; k < unlocked && k < int(tower.Loots.size()); ++k) {
        if (tower.Loots[size_t(k)] <= 0 || k == keep) continue;
        if (ShowPanel(kLootPanel)) return true;
        if (Click(scenes::FindLootSellButton(engine_.world(), Loot(k)))) return true;
    }
    return false;
}

int ScriptedPlayer::CheapestUpgradePrice(const TheTower& tower) const {
    const StatsHelper* stats = StatsHelper::Instance;
    int best = -1;
    for (int s = 0; stats && s < kStatCount && s < int(tower.TowerStats.size()); ++s) {
        const int level = tower.TowerStats[size_t(s)];
        if (level >= stats->GetStatMaxLevel(Stat(s))) continue;
        const int price = stats->GetPrice(level);
        if (best < 0 || price < best) best = price;
    }
    return std::max(best, 0);
}

bool ScriptedPlayer::NextResearch(const TheTower& tower, ResearchInfo& next) const {
    const ResearchManager* manager = ResearchManager::Instance;
    bool found = false;
    for (int r = 0; manager && r < kResearchCount && r < int(tower.ResearchTime.size()); ++r) {
        if (tower.ResearchTime[size_t(r)] != 0) continue;
        const ResearchInfo info = manager->GetResearchInfo(Research(r));
        if (!found || info.bitcoinCost < next.bitcoinCost) next = info;
        found = true;
    }
    return found;
}

bool ScriptedPlayer::ResearchInReach(const TheTower& tower, const ResearchInfo& research) const {
    return research.bitcoinCost <= kResearchSaving * CheapestUpgradePrice(tower);
}

// The full player saves up for the next research once its loot is in store and its price
// is within a few upgrades; the greedy player spends everything.
int64_t ScriptedPlayer::Reserve(const TheTower& tower) const {
    ResearchInfo next;
    if (strategy_ != Strategy::Full || !NextResearch(tower, next)) return 0;
    const size_t loot = size_t(Index(next.loot));
    const int32_t stock = loot < tower.Loots.size() ? tower.Loots[loot] : 0;
    if (stock < next.lootCost || !ResearchInReach(tower, next)) return 0;
    return next.bitcoinCost;
}

bool ScriptedPlayer::InTrouble(const TheTower& tower) const {
    const StatsHelper* stats = StatsHelper::Instance;
    return stats && tower.Hitpoint < kTroubleHitpoints * stats->GetStatValue(Stat::Firewall);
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
    if (best < 0 ||
        int64_t(tower.Currencies[Index(Currency::Bitcoin)]) - Reserve(tower) < bestPrice)
        return false;
    if (ShowPanel(kStatPanel)) return true;
    return Click(scenes::FindStatBuyButton(engine_.world(), Stat(best)));
}

// ---- the hub (full) ----

bool ScriptedPlayer::SelectStation(std::string_view name) {
    HubManager* hub = HubManager::Instance;
    engine::GameObject* station = engine_.world().Find(name);
    if (!hub || !station) return false;
    if (!hub->currentObject()) driver_.Hold(hub->ScreenPointOf(*station), 1);
    const HubObject* selected = hub->currentObject();
    return selected && &selected->gameObject() == station;
}

void ScriptedPlayer::LeaveStation() {
    const HubManager* hub = HubManager::Instance;
    if (hub && hub->currentObject()) ClickWhenShown("BackButton");
    // The selection may come back only a step after the back button let it go.
    engine_.Step();
}

int ScriptedPlayer::AffordableResearch(const TheTower& tower) const {
    const ResearchManager* manager = ResearchManager::Instance;
    if (!manager || tower.Currencies.size() < 2) return -1;
    int best = -1;
    int32_t bestCost = 0;
    for (int r = 0; r < kResearchCount && r < int(tower.ResearchTime.size()); ++r) {
        if (tower.ResearchTime[size_t(r)] != 0) continue;
        const ResearchInfo info = manager->GetResearchInfo(Research(r));
        const size_t loot = size_t(Index(info.loot));
        const int32_t stock = loot < tower.Loots.size() ? tower.Loots[loot] : 0;
        if (tower.Currencies[Index(Currency::Bitcoin)] < info.bitcoinCost ||
            tower.Currencies[Index(Currency::Ethereum)] < info.ethereumCost ||
            stock < info.lootCost)
            continue;
        if (best < 0 || info.bitcoinCost < bestCost) {
            best = r;
            bestCost = info.bitcoinCost;
        }
    }
    return best;
}

void ScriptedPlayer::ActInHub() {
    if (strategy_ != Strategy::Full || !TheTower::Instance) return;
    for (int i = 0; i < kSceneWait; ++i)
        if (!DismissPopUp()) engine_.Step();
    const TheTower& tower = *TheTower::Instance;
    if (AffordableResearch(tower) < 0 || !SelectStation("ResearchLab")) return;
    for (int r; (r = AffordableResearch(tower)) >= 0;) {
        const std::string row = "ResearchRow_" + std::string(kResearchNames[size_t(r)]);
        engine::GameObject* rowObject = nullptr;
        for (int i = 0; i < kFadeWait && !rowObject; ++i)
            if (!(rowObject = engine_.world().Find(row))) engine_.Step();
        engine::GameObject* start = rowObject ? rowObject->FindChild("StartButton") : nullptr;
        const float before = tower.ResearchTime[size_t(r)];
        bool pressed = false;
        for (int i = 0; i < kFadeWait && !pressed; ++i)
            if (!(pressed = Click(start))) engine_.Step();
        if (!pressed || tower.ResearchTime[size_t(r)] == before) break;  // the row refused
    }
    DismissPopUp();
    LeaveStation();
}

// ---- the mission's abilities (full) ----

bool ScriptedPlayer::CanCast(const TheTower& tower, Ability ability) const {
    const AbilityManager* manager = AbilityManager::Instance;
    const BaseAbility* a = manager ? manager->Get(ability) : nullptr;
    if (!a || !a->AbilityReady()) return false;
    const size_t c = size_t(Index(a->currency));
    if (c >= tower.Currencies.size()) return false;
    if (a->currency != Currency::Bitcoin || a->cost == 0) return tower.Currencies[c] >= a->cost;
    // Bitcoin goes to upgrades first, to abilities only when the wave may be lost, and never
    // out of the savings for a research.
    return InTrouble(tower) && int64_t(a->cost) * kAbilityShare <= CheapestUpgradePrice(tower) &&
           int64_t(tower.Currencies[c]) - Reserve(tower) >= a->cost;
}

bool ScriptedPlayer::Cast(Ability ability) {
    if (ShowPanel(kAbilityPanel)) return true;
    const std::string row = "AbilityRow_" + std::string(kAbilityNames[size_t(Index(ability))]);
    engine::GameObject* rowObject = engine_.world().Find(row);
    return Click(rowObject ? rowObject->FindChild("CastButton") : nullptr);
}

bool ScriptedPlayer::UseShockWave(const TheTower& tower) {
    if (!tower.ShockWaveUnlocked || !CanCast(tower, Ability::ShockWave) || !SpawnManager::Instance)
        return false;
    const engine::Vec3 centre = tower.transform().position();
    int near = 0;
    for (const Enemy* e : SpawnManager::Instance->enemiesPool()) {
        if (!e->isAlive) continue;
        engine::Vec3 d = e->transform().position() - centre;
        d.y = 0;
        if (glm::length(d) <= game_values::kShockWaveRadius) ++near;
    }
    return near >= kShockWaveCrowd && Cast(Ability::ShockWave);
}

// The pad nearest the middle of the zone the next spawn comes from, tapped where the mission
// camera draws it; pads off screen or under a widget are passed over for the next nearest.
bool ScriptedPlayer::TapNextSpawnPad() {
    const SpawnManager* spawner = SpawnManager::Instance;
    const engine::Camera* camera = engine::Camera::Main(engine_.world());
    if (!spawner || !camera) return false;
    const float zoneMiddle = (float(spawner->zoneIndex()) + 0.5f) * SpawnManager::ZONE_ANGLE;
    std::vector<std::pair<float, engine::GameObject*>> pads;
    for (const auto& object : engine_.world().objects()) {
        engine::GameObject* pad = object.get();
        if (!pad || pad->name != "SpawnPoint" || !pad->activeInHierarchy()) continue;
        const engine::Vec3 p = pad->transform.position();
        const float angle = glm::degrees(std::atan2(p.x, p.z));
        float off = std::fmod(std::fabs(angle - zoneMiddle), 360.0f);
        pads.emplace_back(std::min(off, 360.0f - off), pad);
    }
    std::stable_sort(pads.begin(), pads.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    const engine::Vec2 screen = engine_.input().screenSize;
    const int before = GameManager::Instance ? GameManager::Instance->record.minesLaid : 0;
    for (const auto& [off, pad] : pads) {
        const engine::Vec3 v = camera->WorldToViewportPoint(pad->transform.position());
        if (v.z <= 0 || v.x < 0 || v.x > 1 || v.y < 0 || v.y > 1) continue;
        driver_.Hold({v.x * screen.x, (1 - v.y) * screen.y}, 1);
        if (GameManager::Instance && GameManager::Instance->record.minesLaid > before) return true;
    }
    return false;
}

bool ScriptedPlayer::LayMine(const TheTower& tower) {
    // A cast that went through lets one mine be placed: tap the pad before anything else.
    if (tower.mineUnlocked) return TapNextSpawnPad();
    return CanCast(tower, Ability::LandMine) && Cast(Ability::LandMine);
}

// Both boosts once each wave has begun, as far as they are ready and paid for.
bool ScriptedPlayer::Boost(const TheTower& tower) {
    const GameManager* director = GameManager::Instance;
    if (!director->waveActive()) return false;
    if (boostedWave_ != director->currentWave) {
        boostedWave_ = director->currentWave;
        boostsLeft_ = 2;
    }
    for (; boostsLeft_ > 0; --boostsLeft_) {
        const Ability a = boostsLeft_ == 2 ? Ability::BoostMorale : Ability::BoostStamina;
        if (!CanCast(tower, a)) continue;
        if (!PanelShown(kAbilityPanel)) return ShowPanel(kAbilityPanel);
        --boostsLeft_;
        return Cast(a);
    }
    return false;
}

bool ScriptedPlayer::WatchAdvert(const TheTower& tower) {
    const AdvertService* adverts = AdvertService::Instance();
    if (!adverts || !adverts->IsReady(AdManager::REWARDED_PLACEMENT)) return false;
    for (Ability a : {Ability::RewardedAdBitcoin, Ability::RewardedAdEthereum})
        if (CanCast(tower, a)) return Cast(a);
    return false;
}

bool ScriptedPlayer::ActFull(const TheTower& tower) {
    return UseShockWave(tower) || LayMine(tower) || Boost(tower) || WatchAdvert(tower);
}

}  // namespace app
