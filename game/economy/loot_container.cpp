// LootContainer: the mission's loot row; draws the stock and sells it all for Bitcoin.
#include "game/economy/loot_container.h"
#include "game/progress/saturate.h"

#include <algorithm>
#include <limits>

#include "engine/core/binding_list.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "game/economy/achievements.h"
#include "game/economy/research_manager.h"
#include "game/economy/stats_helper.h"
#include "game/feedback/hud_link.h"
#include "game/progress/the_tower.h"

namespace {

// Keeps one loot row in step with the mission's record and turns its stock into Bitcoin. Starting
// gathers the labels and wires the button; after that, polling compares the stock and the
// completed research with the values last drawn, so a change made elsewhere also redraws the row.
// A sale edits the tower's loot and currency entries in place, then redraws the row and the
// currency display.
constexpr int64_t kMaxBalance = std::numeric_limits<int32_t>::max();

int32_t Stock(Loot loot) {
    const TheTower* tower = TheTower::Instance;
    const int i = Index(loot);
    if (!tower || i < 0 || i >= int(tower->Loots.size())) return 0;
    return tower->Loots[size_t(i)];
}

}  // namespace

void LootContainer::Start() {
    gameObject().GetComponentsInChildren(texts);
    if (engine::Button* sell = gameObject().GetComponentInChildren<engine::Button>())
        sell->AddListener([this] { Sell(); });
    UpdateText();
}

void LootContainer::OnEnable() {
    if (started()) UpdateText();
}

void LootContainer::Update() {
    // Research matters here because it can change the unit price while the count stays the same.
    if (Stock(loot) != shownCount_ || ResearchManager::CompletedBits() != shownResearch_)
        UpdateText();
}

void LootContainer::UpdateText() {
    if (!started() || texts.size() < 4) return;
    const int i = Index(loot);
    if (i < 0 || i >= kLootCount) return;
    const int32_t n = Stock(loot);
    const int64_t unit =
        StatsHelper::Instance ? StatsHelper::Instance->GetLootPricePerUnit(loot) : 0;
    shownCount_ = n;
    shownResearch_ = ResearchManager::CompletedBits();

    std::string& count = texts[0]->text;
    count.assign("x ");
    count += StatsHelper::ToReadable(int(n));
    texts[1]->text.assign(kLootNames[size_t(i)]);
    texts[3]->text = StatsHelper::ToReadable(int(Saturate(int64_t(n) * unit)));

    // The goal is measured on the stock held, and each redraw that gets this far reports it.
    ReportAchievements(world(), AchievementGoal::Loot, n);
}

void LootContainer::Sell() {
    TheTower* tower = TheTower::Instance;
    const int i = Index(loot);
    if (!tower || i < 0 || i >= int(tower->Loots.size()) || tower->Currencies.empty()) return;
    // References into the record: the assignments below are the sale itself.
    int32_t& stock = tower->Loots[size_t(i)];
    int32_t& bitcoin = tower->Currencies[Index(Currency::Bitcoin)];
    const int64_t unit =
        StatsHelper::Instance ? StatsHelper::Instance->GetLootPricePerUnit(loot) : 0;
    // A negative stock sells nothing. With a balance of 2147483000 and a unit price of 300, the
    // room is 647, so integer division allows two units and 600 is added.
    int64_t sold = std::max<int32_t>(stock, 0);
    // The total is worked out in 64 bits; only the units whose price still fits are sold.
    if (unit > 0) sold = std::min(sold, std::max<int64_t>(kMaxBalance - bitcoin, 0) / unit);
    stock = Saturate(int64_t(stock) - sold);
    if (stock < 0) stock = 0;
    bitcoin = Saturate(int64_t(bitcoin) + sold * unit);
    UpdateText();
    hud::UpdateCurrenciesText();
    tower->SellAudio();
}

void LootContainer::ListBindings(engine::BindingList& out) const {
    out.Add("texts", texts, 4, engine::BindingList::Found(started()));
}
