// The scripted player's moves: every one is a press and release of the pointer.
#include "app/scripted_player.h"

#include <algorithm>
#include <array>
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
// most this many of the upgrade it would buy next; sooner, the loot's coins buy more as
// upgrades.
constexpr int64_t kResearchSaving = 4;
// A Bitcoin ability is bought once it costs at most this fraction of the cheapest upgrade:
// early on, upgrades are worth more than mines and boosts.
constexpr int64_t kAbilityShare = 2;
// ...and only while the tower is down to this share of its Firewall: a boost or a mine bought
// earlier does not pay for itself in a short mission, one bought then may save the wave.
constexpr float kTroubleHitpoints = 0.5f;
// Upgrades by value: the crowd at the wall that the tower's strength is measured against, how
// much a wider range adds to the shots that land before the crowd arrives, and what more loot
// is worth against more strength (a stage of the same strength pays more).
constexpr double kCrowd = 12;
constexpr double kRangeWorth = 0.05;
constexpr double kLuckWorth = 0.15;
// ...and what clearing a wave sooner is worth: a tower that only outlasts the crowd plays
// hour-long missions that pay no more than short ones.
constexpr double kPaceWorth = 0.5;
constexpr double kBurst = 2;
// The crowd of the measure stands at the wall all at once; in a mission it comes as an uneven
// stream that Regen works on between the peaks, so Regen counts this many times (with it at
// 1 the player left Regen at level 28 and climbed slower than one of the four combat stats).
constexpr double kRegenWorth = 6;
// The stamina boost is cast only while it adds at least this share of the Firewall.
constexpr float kStaminaWorth = 0.1f;
// Levels looked ahead: a first Attack level adds nothing, the second a whole point.
constexpr int kLookAhead = 3;
// "Reset Wave" once each of the last two missions earned (reward and loot) under this share of
// the upgrade it would buy next: the starting wave has outgrown the tower, and a run from wave
// 0, whose enemies fall to a shot or two, earns more loot an hour.
constexpr int64_t kResetShare = 1;
// Steps a scene change may take.
constexpr int kSceneWait = 10;
// Steps the title screen may take to sign in and load the save (the service answers on a
// later step; a slow disk is not a reason to give up).
constexpr int kLoadWait = 600;
// Steps a hub menu's fade-in may take before its buttons take presses.
constexpr int kFadeWait = 120;

// The largest wave multiplier the tower outlasts: the crowd of kCrowd enemies deals v x d a
// second while the tower needs v x h / dps seconds to clear it, and Firewall and Regen must
// cover that.
double Strength(const StatsHelper& stats, const std::array<int, kStatCount>& level) {
    auto value = [&](Stat s) { return double(stats.GetStatValue(s, level[size_t(Index(s))])); };
    double hp = 0, dps = 0;
    for (const game_values::EnemyTemplate& e : game_values::kEnemies) {
        hp += e.hitpoint;
        dps += double(e.damage) * e.attackPerSec;
    }
    const double crowdHp = kCrowd * hp / game_values::kEnemies.size();
    const double crowdDamage = kCrowd * dps / game_values::kEnemies.size();
    const double interval = std::max(value(Stat::Speed), 0.05);
    const double shots =
        value(Stat::Attack) / interval *
        (1 + value(Stat::CritChance) * value(Stat::CritDamage) / 100) *
        (1 + kRangeWorth * (value(Stat::Range) / stats.GetStatValue(Stat::Range, 0) - 1));
    const double regen = value(Stat::Regen) / 5 * kRegenWorth;
    const double c = value(Stat::Firewall) * shots / crowdHp;
    const double outlast =
        (regen + std::sqrt(regen * regen + 4 * crowdDamage * c)) / (2 * crowdDamage);
    // Regeneration comes in ticks and the crowd's blows in bursts: Firewall must hold what the
    // crowd deals in kBurst seconds, whatever Regen gives back over the wave.
    const double hold = value(Stat::Firewall) / (crowdDamage * kBurst);
    const double v = 1 / (1 / outlast + 1 / hold);
    return std::log(v) + kPaceWorth * std::log(shots) + kLuckWorth * std::log(value(Stat::Luck));
}

}  // namespace

const PlayerChoices* FindPlayer(std::string_view name) {
    for (const PlayerChoices& p : kPlayers)
        if (p.name == name) return &p;
    return nullptr;
}

std::string PlayerNames() {
    std::string names;
    for (const PlayerChoices& p : kPlayers) {
        if (!names.empty()) names += ", ";
        names += p.name;
    }
    return names;
}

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
    // Two missions in a row that earned, reward and loot together, under a share of the
    // upgrade it would buy next: the starting wave has outgrown the tower, so start again from
    // wave 0 (and take the Ethereum).
    const TheTower* tower = TheTower::Instance;
    if (choices_.resetWave && tower && earnings_[0] >= 0 && earnings_[1] >= 0 &&
        tower->StartingLevel > 0) {
        const int64_t share = NextUpgradePrice(*tower) / kResetShare;
        // Two missions in a row that paid no Bitcoin at all: a third would be no better.
        const bool unpaid = rewards_[0] == 0 && rewards_[1] == 0;
        if (((earnings_[0] < share && earnings_[1] < share) || unpaid) &&
            ClickWhenShown("ResetWaveButton"))
            earnings_[0] = earnings_[1] = rewards_[0] = rewards_[1] = -1;
    }
    ClickWhenShown("Start_" + std::string(difficulty));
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

bool ScriptedPlayer::ClickWhenShown(std::string_view name) {
    for (int i = 0; i < kFadeWait; ++i) {
        if (ClickNamed(name)) return true;
        engine_.Step();
    }
    return false;
}

void ScriptedPlayer::MissionEnded(int32_t rewardBitcoin) {
    earnings_[1] = earnings_[0];
    earnings_[0] = earned_ + rewardBitcoin;
    rewards_[1] = rewards_[0];
    rewards_[0] = rewardBitcoin;
    earned_ = 0;
    lastBalance_ = -1;
}

void ScriptedPlayer::CountEarnings(const TheTower& tower) {
    const int64_t balance = tower.Currencies.empty() ? 0 : tower.Currencies[0];
    if (lastBalance_ >= 0 && balance > lastBalance_) earned_ += balance - lastBalance_;
    lastBalance_ = balance;
}

bool ScriptedPlayer::Act() {
    const PlayerChoices& c = choices_;
    const bool abilities = c.boosts || c.mines || c.shockWave || c.adverts;
    if (!c.buys && !abilities) return false;
    const TheTower* tower = TheTower::Instance;
    const GameManager* director = GameManager::Instance;
    if (!tower || !director || !director->isAlive() || !GameUI::Instance) return false;
    CountEarnings(*tower);
    if (abilities) {
        // The video pauses the game until it ends; a refusal is read and closed.
        if (AdManager::Instance && AdManager::Instance->videoRunning()) return false;
        if (DismissPopUp()) return true;
    }
    if (PopUpManager::Instance && PopUpManager::Instance->shown()) return false;
    if (abilities && ActFull(*tower)) return true;
    if (!c.buys) return false;
    const bool acted = SellLoot(*tower) || BuyUpgrade(*tower);
    CountEarnings(*tower);  // a purchase is no earning; a sale is counted at the next look
    return acted;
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
    const int keep = choices_.research && NextResearch(tower, next) && next.lootCost > 0 &&
                             ResearchInReach(tower, next)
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
    return research.bitcoinCost <= kResearchSaving * NextUpgradePrice(tower);
}

// The full player saves up for the next research once its loot is in store and its price
// is within a few upgrades; the greedy player spends everything.
int64_t ScriptedPlayer::Reserve(const TheTower& tower) const {
    ResearchInfo next;
    if (!choices_.research || !NextResearch(tower, next)) return 0;
    const size_t loot = size_t(Index(next.loot));
    const int32_t stock = loot < tower.Loots.size() ? tower.Loots[loot] : 0;
    const int32_t ethereum =
        tower.Currencies.size() > 1 ? tower.Currencies[Index(Currency::Ethereum)] : 0;
    // Without its Ethereum the research cannot start, so saving Bitcoin for it would only
    // hold the upgrades back.
    if (stock < next.lootCost || ethereum < next.ethereumCost || !ResearchInReach(tower, next))
        return 0;
    return next.bitcoinCost;
}

bool ScriptedPlayer::InTrouble(const TheTower& tower) const {
    const StatsHelper* stats = StatsHelper::Instance;
    return stats && tower.Hitpoint < kTroubleHitpoints * stats->GetStatValue(Stat::Firewall);
}

int ScriptedPlayer::PickStat(const TheTower& tower, int& bestPrice) const {
    const StatsHelper* stats = StatsHelper::Instance;
    if (!stats || tower.TowerStats.size() < size_t(kStatCount)) return -1;
    std::array<int, kStatCount> level{};
    for (int s = 0; s < kStatCount; ++s) level[size_t(s)] = tower.TowerStats[size_t(s)];
    const double now = choices_.byValue ? Strength(*stats, level) : 0;
    int best = -1;
    double bestWorth = 0;
    for (int s = 0; s < kStatCount; ++s) {
        if (!(choices_.stats >> s & 1)) continue;
        const int max = stats->GetStatMaxLevel(Stat(s));
        if (level[size_t(s)] >= max) continue;
        const int price = stats->GetPrice(level[size_t(s)]);
        // Cheapest first, or the most strength per Bitcoin over the next few levels.
        double worth = -double(price);
        if (choices_.byValue) {
            std::array<int, kStatCount> next = level;
            double cost = 0;
            worth = 0;
            for (int k = 1; k <= kLookAhead && next[size_t(s)] < max; ++k) {
                cost += stats->GetPrice(next[size_t(s)]);
                ++next[size_t(s)];
                worth = std::max(worth, (Strength(*stats, next) - now) / cost);
            }
        }
        if (best < 0 || worth > bestWorth) {
            best = s;
            bestWorth = worth;
            bestPrice = price;
        }
    }
    return best;
}

int ScriptedPlayer::NextUpgradePrice(const TheTower& tower) const {
    int price = 0;
    return PickStat(tower, price) >= 0 ? price : 0;
}

bool ScriptedPlayer::BuyUpgrade(const TheTower& tower) {
    if (tower.Currencies.empty()) return false;
    int bestPrice = 0;
    const int best = PickStat(tower, bestPrice);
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
    if (!choices_.research || !TheTower::Instance) return;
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
    if (a->cost == 0) return true;
    if (a->currency == Currency::Ethereum) {
        // An ability's Ethereum comes after the next research's: a research pays for good.
        ResearchInfo next;
        const int64_t keep = choices_.research && NextResearch(tower, next) ? next.ethereumCost : 0;
        return int64_t(tower.Currencies[c]) - keep >= a->cost;
    }
    // Bitcoin goes to upgrades first, to abilities only when the wave may be lost, and never
    // out of the savings for a research.
    return InTrouble(tower) && int64_t(a->cost) * kAbilityShare <= NextUpgradePrice(tower) &&
           int64_t(tower.Currencies[c]) - Reserve(tower) >= a->cost;
}

bool ScriptedPlayer::Cast(Ability ability) {
    if (ShowPanel(kAbilityPanel)) return true;
    const std::string row = "AbilityRow_" + std::string(kAbilityNames[size_t(Index(ability))]);
    engine::GameObject* rowObject = engine_.world().Find(row);
    return Click(rowObject ? rowObject->FindChild("CastButton") : nullptr);
}

bool ScriptedPlayer::UseShockWave(const TheTower& tower) {
    if (!choices_.shockWave || !tower.ShockWaveUnlocked || !CanCast(tower, Ability::ShockWave) ||
        !SpawnManager::Instance)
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
    return choices_.mines && CanCast(tower, Ability::LandMine) && Cast(Ability::LandMine);
}

// A boost is kept for the moment the tower is in trouble (CanCast asks), while a wave is
// fought: the morale boost first, it clears the crowd sooner; then the stamina boost.
bool ScriptedPlayer::Boost(const TheTower& tower) {
    const GameManager* director = GameManager::Instance;
    if (!choices_.boosts || !director->waveActive() || !InTrouble(tower)) return false;
    const StatsHelper* stats = StatsHelper::Instance;
    const AbilityManager* manager = AbilityManager::Instance;
    for (const Ability a : {Ability::BoostMorale, Ability::BoostStamina}) {
        if (!CanCast(tower, a)) continue;
        // A few points of Firewall do not save a tower that has hundreds.
        const auto* stamina =
            manager ? dynamic_cast<const BoostStamina*>(manager->Get(Ability::BoostStamina))
                    : nullptr;
        if (a == Ability::BoostStamina && stats && stamina &&
            stamina->defenceModifier < kStaminaWorth * stats->GetStatValue(Stat::Firewall))
            continue;
        if (!PanelShown(kAbilityPanel)) return ShowPanel(kAbilityPanel);
        return Cast(a);
    }
    return false;
}

bool ScriptedPlayer::WatchAdvert(const TheTower& tower) {
    if (!choices_.adverts) return false;
    const AdvertService* adverts = AdvertService::Instance();
    if (!adverts || !adverts->IsReady(AdManager::REWARDED_PLACEMENT)) return false;
    for (Ability a : {Ability::RewardedAdBitcoin, Ability::RewardedAdEthereum})
        if (CanCast(tower, a)) return Cast(a);
    return false;
}

bool ScriptedPlayer::ActFull(const TheTower& tower) {
    return UseShockWave(tower) || Boost(tower) || LayMine(tower) || WatchAdvert(tower);
}

}  // namespace app
