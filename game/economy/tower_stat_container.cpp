// TowerStatContainer: the hub's stat upgrade row.
#include "game/economy/tower_stat_container.h"

#include <string>

#include "engine/core/binding_list.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "game/economy/stat_container.h"
#include "game/economy/stats_helper.h"
#include "game/progress/the_tower.h"

namespace {

// Keeps a row in step with the tower record by polling: Update compares the recorded level with
// the one last drawn and redraws on a difference. A click runs LevelUp, which leaves payment and
// the level change to BuyStatLevel and, on success, refreshes the balance, the row, the tower's
// size where the stat affects it, and the achievements. Both paths draw through UpdateContainer.
const engine::Color kMaxedLevel{0, 1, 0, 1};

int Level(Stat stat) {
    const TheTower* tower = TheTower::Instance;
    // A negative index becomes a huge size_t, so the single comparison below rejects both ends of
    // the range.
    const size_t i = size_t(Index(stat));
    return tower && i < tower->TowerStats.size() ? tower->TowerStats[i] : 0;
}

int MaxLevel(Stat stat) {
    // Without the helper the maximum is 0, so the row locks its button and reads "Maxed".
    return StatsHelper::Instance ? StatsHelper::Instance->GetStatMaxLevel(stat) : 0;
}

}  // namespace

void TowerStatContainer::Start() {
    UpdateContainer();
    if (levelUpBtn) levelUpBtn->AddListener([this] { LevelUp(); });
    const TheTower* tower = TheTower::Instance;
    if (panelGoldText && tower && !tower->Currencies.empty())
        panelGoldText->text =
            StatsHelper::ToReadable(int(tower->Currencies[Index(Currency::Bitcoin)]));
}

void TowerStatContainer::Update() {
    if (Level(stat) != shownLevel_) UpdateContainer();
}

void TowerStatContainer::OnMessage(std::string_view message) {
    if (message == "UpdateContainer") UpdateContainer();
}

void TowerStatContainer::UpdateContainer() {
    const int level = Level(stat);
    const int max = MaxLevel(stat);
    shownLevel_ = level;
    if (levelUpBtn) levelUpBtn->interactable = level < max;
    if (levelText) {
        levelText->text = "Lv. " + std::to_string(level);
        if (level >= max) levelText->color = kMaxedLevel;
    }
    if (bitcoinCostText) {
        if (level < max && StatsHelper::Instance) {
            // Entry i prices the step from level i to i + 1: at level 0 this is entry 0, 75
            // Bitcoin.
            bitcoinCostText->text = StatsHelper::ToReadable(StatsHelper::Instance->GetPrice(level));
        } else {
            bitcoinCostText->text = "Maxed";
        }
    }
}

void TowerStatContainer::LevelUp() {
    // The button is locked at the maximum; a direct call past it sells nothing either.
    if (!BuyStatLevel(stat, MaxLevel(stat))) return;
    // A successful purchase implies a tower, so the pointer goes unchecked; the level read next is
    // already the raised one.
    TheTower* tower = TheTower::Instance;
    const int32_t level = tower->TowerStats[size_t(Index(stat))];
    const int32_t bitcoin = tower->Currencies[Index(Currency::Bitcoin)];
    if (panelGoldText) panelGoldText->text = StatsHelper::ToReadable(int(bitcoin));
    UpdateContainer();
    // The tower grows with these two levels, to its full size, even in the hub.
    if (stat == Stat::Range || stat == Stat::Firewall) tower->RescaleTower(false);
    ReportStatLevelAchievements(world(), level);
}

void TowerStatContainer::ListBindings(engine::BindingList& out) const {
    out.Add("levelText", levelText);
    out.Add("bitcoinCostText", bitcoinCostText);
    out.Add("panelGoldText", panelGoldText);
    out.Add("statIcon", statIcon);
    out.Add("levelUpBtn", levelUpBtn);
}
