// Row looks: affordability and the next level's value, redrawn when what they show changes.
#include "game/ui/row_looks.h"

#include "engine/core/binding_list.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "game/economy/abilities.h"
#include "game/economy/ability_manager.h"
#include "game/economy/research_manager.h"
#include "game/economy/stats_helper.h"
#include "game/progress/the_tower.h"
#include "game/services/advert_service.h"

namespace {
// Shows whether the player can pay for a row's purchase, and fills in next values, unit prices and
// choice marks. The AffordLook kinds work out a yes or no in Update and pass it to the shared
// Show, which draws from the colours Start recorded, so Start must come first. Several components
// remember what they last showed and stop early while it is unchanged. Level serves the stat rows
// and gives 0 when there is no tower or its list does not reach the stat.
int Level(Stat stat) {
    const TheTower* tower = TheTower::Instance;
    const size_t i = size_t(Index(stat));
    return tower && i < tower->TowerStats.size() ? tower->TowerStats[i] : 0;
}
}  // namespace

void AffordLook::Start() {
    if (button) buttonColour_ = button->color;
    if (price) priceColour_ = price->color;
}

void AffordLook::Show(bool can) {
    // affordable_ starts as true, so without drawn_ a first answer of true would count as already
    // shown.
    if (drawn_ && can == affordable_) return;
    drawn_ = true;
    affordable_ = can;
    if (button) {
        const float k = can ? 1.0f : dim;
        // Dimmed from the recorded colour and not the present one, so repeated changes never
        // darken it further: 0.8 at 0.45 gives 0.36. Alpha stays.
        button->color = {buttonColour_.r * k, buttonColour_.g * k, buttonColour_.b * k,
                         buttonColour_.a};
    }
    if (price) price->color = can ? priceColour_ : priceShort;
}

void StatAffordLook::Update() {
    const TheTower* tower = TheTower::Instance;
    const StatsHelper* stats = StatsHelper::Instance;
    if (!tower || !stats || tower->Currencies.empty()) return;
    const int level = Level(stat);
    // At the top there is nothing to buy; the row itself shows that.
    const bool top = level >= stats->GetStatMaxLevel(stat);
    // A balance equal to the price is enough.
    const bool can =
        top || int64_t(tower->Currencies[Index(Currency::Bitcoin)]) >= stats->GetPrice(level);
    Show(can);
}

void StatPreview::Update() {
    const StatsHelper* stats = StatsHelper::Instance;
    if (!next || !stats) return;
    const int level = Level(stat);
    // The next level's value as it would be now: a boost that starts or ends changes it too.
    const bool top = level >= stats->GetStatMaxLevel(stat);
    // At the top the stats are not asked for a level beyond the last.
    const float value = top ? 0.0f : stats->GetStatValue(stat, level + 1);
    // Stays 0 without a label for it, so it cannot cause a redraw by itself.
    const float now = current ? stats->GetStatValue(stat, level) : 0.0f;
    // The level alone is not enough, as a boost changes the values at the same level. shownLevel_
    // starts at -1, so a row at level 0 is still written the first time.
    if (level == shownLevel_ && value == shownValue_ && now == shownCurrent_) return;
    shownLevel_ = level;
    shownValue_ = value;
    shownCurrent_ = now;
    if (current) current->text = StatsHelper::ToReadable(now);
    if (top)
        next->text.clear();
    else
        next->text = "\u2192 " + StatsHelper::ToReadable(value);
}

void LootUnitPrice::Update() {
    const StatsHelper* stats = StatsHelper::Instance;
    if (!label || !stats) return;
    const int price = stats->GetLootPricePerUnit(loot);
    // The text is built again only when the price moves; the start value of -1 lets a price of 0
    // through.
    if (price == shown_) return;
    shown_ = price;
    label->text = StatsHelper::ToReadable(price) + " Bitcoin each";
}

void QualityMarks::Update() {
    const int level = world().qualityLevel();
    for (size_t i = 0; i < buttons.size(); ++i) {
        // The index is the level, so a level beyond the buttons leaves them all off.
        const bool current = int(i) == level;
        if (buttons[i]) buttons[i]->color = current ? on : off;
        if (i < marks.size() && marks[i] && marks[i]->activeSelf() != current)
            marks[i]->SetActive(current);
    }
}

void AbilityAffordLook::Update() {
    const TheTower* tower = TheTower::Instance;
    const BaseAbility* a =
        AbilityManager::Instance ? AbilityManager::Instance->Get(ability) : nullptr;
    if (!tower || !a) return;
    const size_t c = size_t(Index(a->currency));
    // A free ability passes without a look at the balance; a currency the record has no entry for
    // counts as not covered.
    bool can = a->cost <= 0 || (c < tower->Currencies.size() && tower->Currencies[c] >= a->cost);
    // These two also need a ready advert, so even at no cost they can look unavailable.
    if (ability == Ability::RewardedAdBitcoin || ability == Ability::RewardedAdEthereum) {
        const AdvertService* ads = AdvertService::Instance();
        can = can && ads && ads->IsReady();
    }
    Show(can);
}

void ResearchAffordLook::Update() {
    const TheTower* tower = TheTower::Instance;
    const ResearchManager* manager = ResearchManager::Instance;
    const size_t r = size_t(Index(research));
    if (!tower || !manager || r >= tower->ResearchTime.size()) return;
    // Any time other than 0 means the research has started and its costs no longer matter, so the
    // button keeps its normal colours.
    if (tower->ResearchTime[r] != 0) {
        Show(true);
        return;
    }
    const ResearchInfo info = manager->GetResearchInfo(research);
    // An index outside the list counts as a stock of 0, which covers only a cost of 0.
    const auto held = [&](auto& list, int i) {
        return i >= 0 && size_t(i) < list.size() ? list[size_t(i)] : 0;
    };
    // All three costs must be covered at once; one short is enough to dim the button.
    const bool can = held(tower->Currencies, Index(Currency::Bitcoin)) >= info.bitcoinCost &&
                     held(tower->Currencies, Index(Currency::Ethereum)) >= info.ethereumCost &&
                     held(tower->Loots, Index(info.loot)) >= info.lootCost;
    Show(can);
}

void LootStockLook::Update() {
    const TheTower* tower = TheTower::Instance;
    const size_t i = size_t(Index(loot));
    if (!tower || i >= tower->Loots.size()) return;
    // With need at 10, a stock of 9 dims the button and 10 does not.
    Show(tower->Loots[i] >= need);
}

void ResetWaveLook::Update() {
    if (const TheTower* tower = TheTower::Instance) Show(tower->StartingLevel > 0);
}

void ResearchBarLook::Update() {
    if (!percentage || !frame) return;
    // A line break in the text is the sign of two lines. Kept as 0 or 1 so that the -1 in shown_
    // can mean nothing is set yet.
    const int two = percentage->text.find('\n') != std::string::npos ? 1 : 0;
    if (two == shown_) return;
    shown_ = two;
    frame->anchorMax.y = two ? highTop : lowTop;
    // The taller bar reaches into the caption's space, so the caption is active only while the
    // text has one line.
    if (caption && caption->activeSelf() == bool(two)) caption->SetActive(!two);
}

void ResearchBarLook::ListBindings(engine::BindingList& out) const {
    out.Add("percentage", percentage);
    out.Add("frame", frame);
    out.Add("caption", caption);
}

void AffordLook::ListBindings(engine::BindingList& out) const {
    out.Add("button", button);
    out.Add("price", price);
}

void StatPreview::ListBindings(engine::BindingList& out) const {
    out.Add("next", next);
    // Optional, as Update does without this label.
    out.Add("current", current, engine::BindingList::Need::Optional);
}

void LootUnitPrice::ListBindings(engine::BindingList& out) const {
    out.Add("label", label);
}

void QualityMarks::ListBindings(engine::BindingList& out) const {
    out.Add("buttons", buttons);
    out.Add("marks", marks, buttons.size());
}
