// StatContainer: the mission's upgrade row; buys a stat level and reports the level ladder.
#include "game/economy/stat_container.h"

#include <cstdio>

#include "engine/core/binding_list.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "game/economy/achievements.h"
#include "game/economy/stats_helper.h"
#include "game/feedback/hud_link.h"
#include "game/feedback/pop_up_manager.h"
#include "game/progress/the_tower.h"

namespace {

// Sells levels of one tower stat and shows its name, price, level and value. The purchase itself
// is a free function that changes only the record, apart from a pop-up on a short balance; the
// row's handler adds the sound, the redraws, the tower rescaling and the achievement reports once
// it succeeds. Update polls the level and value, so a change made elsewhere also reaches the
// labels. The tower's record holds the level; the row keeps copies only to notice a difference.
int Level(Stat stat) {
    const TheTower* tower = TheTower::Instance;
    const int i = Index(stat);
    if (!tower || i < 0 || i >= int(tower->TowerStats.size())) return 0;
    return tower->TowerStats[size_t(i)];
}

float Value(Stat stat) {
    return StatsHelper::Instance ? StatsHelper::Instance->GetStatValue(stat, -1) : 0.0f;
}

}  // namespace

void ReportStatLevelAchievements(const engine::World& world, int newLevel) {
    ReportAchievements(world, AchievementGoal::StatLevel, newLevel);
    ReportAchievements(world, AchievementGoal::AllStatsLevel,
                       RecordMeasure(AchievementGoal::AllStatsLevel));
}

void StatContainer::Start() {
    gameObject().GetComponentsInChildren(texts);
    if (engine::Button* buy = gameObject().GetComponentInChildren<engine::Button>())
        buy->AddListener([this] { LevelUp(); });
    maxLevel = StatsHelper::Instance ? StatsHelper::Instance->GetStatMaxLevel(stat) : 0;
    UpdateText();
}

void StatContainer::OnEnable() {
    if (started()) UpdateText();
}

void StatContainer::Update() {
    // The value is compared too, so a change in it at the same level still redraws the row.
    if (Level(stat) != shownLevel_ || Value(stat) != shownValue_) UpdateText();
}

void StatContainer::UpdateText() {
    if (!started() || texts.size() < 4) return;
    const int i = Index(stat);
    if (i < 0 || i >= kStatCount) return;
    const int level = Level(stat);
    shownLevel_ = level;
    shownValue_ = Value(stat);

    texts[0]->text.assign(kStatNames[size_t(i)]);
    // At level 19 with a maximum of 20 a price is shown; at 20 the caption is MAX!
    if (level < maxLevel) {
        const int price = StatsHelper::Instance ? StatsHelper::Instance->GetPrice(level) : 0;
        texts[1]->text = StatsHelper::ToReadable(price);
    } else {
        // The price is the button's caption: the button it sits on stops taking presses.
        if (engine::GameObject* parent = texts[1]->gameObject().parent())
            if (engine::Button* button = parent->GetComponent<engine::Button>())
                button->interactable = false;
        texts[1]->text.assign("MAX!");
    }
    // Wide enough for any 32-bit level after the prefix.
    char buf[24];
    std::snprintf(buf, sizeof buf, "Lv. %d", level);
    texts[2]->text.assign(buf);
    texts[3]->text = StatsHelper::ToReadable(shownValue_);
}

// True only when the price was taken and the level raised; every refusal leaves both untouched.
bool BuyStatLevel(Stat stat, int maxLevel) {
    TheTower* tower = TheTower::Instance;
    const int i = Index(stat);
    if (!tower || !StatsHelper::Instance || i < 0 || i >= int(tower->TowerStats.size()) ||
        tower->Currencies.empty())
        return false;
    // A reference into the record, so the increment below changes the stored level directly.
    int32_t& level = tower->TowerStats[size_t(i)];
    if (level >= maxLevel) return false;
    int32_t& bitcoin = tower->Currencies[Index(Currency::Bitcoin)];
    // The price belongs to the level held now, so it has to be read before the increment.
    const int price = StatsHelper::Instance->GetPrice(level);
    // A balance equal to the price is enough and ends at 0.
    if (bitcoin < price) {
        ShowNotEnoughBitcoin();
        return false;
    }
    bitcoin -= price;
    ++level;
    return true;
}

void StatContainer::LevelUp() {
    // Past the last table level a save would no longer load: nothing is sold there.
    if (!BuyStatLevel(stat, StatsHelper::MAX_SKILL_LEVEL)) return;
    TheTower* tower = TheTower::Instance;
    // A successful purchase proves that the tower exists and the index is in range.
    const int level = tower->TowerStats[size_t(Index(stat))];
    hud::UpdateCurrenciesText();
    tower->SellAudio();
    UpdateText();
    if (stat == Stat::Range || stat == Stat::Firewall) {
        tower->RescaleTower(false);
        hud::UpdateHealthBar();  // the maximum may have grown; the hit points stay
    }
    // Reported last, with the level read back after the purchase.
    ReportStatLevelAchievements(world(), level);
}

void ShowNotEnoughBitcoin() {
    if (PopUpManager::Instance)
        PopUpManager::Instance->ShowPopup("Not enough Bitcoin!",
                                          "Earn more Bitcoin to buy this upgrade..");
}

void StatContainer::ListBindings(engine::BindingList& out) const {
    out.Add("texts", texts, 4, engine::BindingList::Found(started()));
}
