// LootMenuContainer: the hub's loot row: sale and conversion between neighbouring kinds.
#include "game/economy/loot_menu_container.h"
#include "game/progress/saturate.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/binding_list.h"
#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/graphic.h"
#include "game/economy/research_manager.h"
#include "game/economy/stats_helper.h"
#include "game/feedback/pop_up_manager.h"
#include "game/progress/the_tower.h"

namespace {

// Runs a loot row that works straight on the tower's loot counts: it sells the whole kind for
// Bitcoin or trades a fixed batch with the kind before or after it. Both actions check their
// entries first, write the record and then redraw. Update polls the count and the completed
// research, while a message lets a neighbouring row ask for a redraw at once.
constexpr int64_t kMax = std::numeric_limits<int32_t>::max();

// Points into the record so callers can write through it. Null means no tower or an index outside
// its loot, so a non-null result also proves that the tower exists.
int32_t* Stock(int index) {
    TheTower* tower = TheTower::Instance;
    if (!tower || index < 0 || index >= int(tower->Loots.size())) return nullptr;
    return &tower->Loots[size_t(index)];
}

int64_t UnitPrice(Loot loot) {
    return StatsHelper::Instance ? StatsHelper::Instance->GetLootPricePerUnit(loot) : 0;
}

}  // namespace

void LootMenuContainer::Start() {
    if (convertDown) {
        convertDown->AddListener([this] { Convert(false); });
        convertDown->interactable = Index(loot) > 0;
    }
    if (convertUp) {
        convertUp->AddListener([this] { Convert(true); });
        convertUp->interactable = Index(loot) < kLootCount - 1;
    }
    if (sellButton) sellButton->AddListener([this] { Sell(); });
    UpdateContainer();
}

void LootMenuContainer::Update() {
    const int32_t* stock = Stock(Index(loot));
    // A missing entry counts as 0 here and in the redraw, so it does not force a redraw on each
    // update.
    if ((stock ? *stock : 0) != shownCount_ || ResearchManager::CompletedBits() != shownResearch_)
        UpdateContainer();
}

void LootMenuContainer::OnMessage(std::string_view message) {
    if (message == "UpdateContainer") UpdateContainer();
}

void LootMenuContainer::UpdateContainer() {
    const int32_t* stock = Stock(Index(loot));
    const int32_t n = stock ? *stock : 0;
    shownCount_ = n;
    shownResearch_ = ResearchManager::CompletedBits();
    if (lootAmount) lootAmount->text = "x" + StatsHelper::ToReadable(int(n));
    if (sellButtonText)
        sellButtonText->text =
            "Sell\nx" + StatsHelper::ToReadable(int(Saturate(int64_t(n) * UnitPrice(loot))));
}

void LootMenuContainer::Sell() {
    int32_t* stock = Stock(Index(loot));
    TheTower* tower = TheTower::Instance;
    if (!stock || tower->Currencies.empty()) return;
    int32_t& bitcoin = tower->Currencies[Index(Currency::Bitcoin)];
    const int64_t unit = UnitPrice(loot);
    // A negative stock sells nothing and ends at 0. At 700 a unit with room for 1500, two units go
    // and 100 of the room stays unused.
    int64_t sold = std::max<int32_t>(*stock, 0);
    // Worked out in 64 bits; only the units whose price still fits are sold.
    if (unit > 0) sold = std::min(sold, std::max<int64_t>(kMax - bitcoin, 0) / unit);
    *stock = std::max<int32_t>(Saturate(int64_t(*stock) - sold), 0);
    bitcoin = Saturate(int64_t(bitcoin) + sold * unit);
    UpdateContainer();
}

void LootMenuContainer::Convert(bool up) {
    const int i = Index(loot);
    const int neighbour = up ? i + 1 : i - 1;
    // Both entries are looked up before anything is taken, so units never leave one kind without a
    // place to go.
    int32_t* stock = Stock(i);
    int32_t* other = Stock(neighbour);
    // The first kind has nothing below it and the last nothing above.
    if (!stock || !other || neighbour < 0 || neighbour >= kLootCount) return;
    // With 12 units, going up leaves 2 and adds 5 to the neighbour; going down leaves 2 and adds
    // 20. With 9, nothing changes.
    if (*stock < CONVERT_COST) {
        if (PopUpManager::Instance) {
            const std::string name(kLootNames[size_t(i)]);
            PopUpManager::Instance->ShowPopup(
                "Not enough " + name + "!",
                "You need at least 10 " + name + " in order to complete this action!");
        }
        return;
    }
    *stock -= CONVERT_COST;
    *other = Saturate(int64_t(*other) + (up ? CONVERT_UP : CONVERT_DOWN));
    // The neighbour's row is found by position, so this relies on siblings following Loot order.
    // The bounds check covers a parent with fewer rows than kinds.
    if (engine::GameObject* parent = gameObject().parent()) {
        const int sibling = gameObject().GetSiblingIndex() + (up ? 1 : -1);
        if (sibling >= 0 && sibling < parent->childCount())
            if (engine::GameObject* row = parent->GetChild(sibling))
                row->SendMessage("UpdateContainer");
    }
    UpdateContainer();
}

void LootMenuContainer::ListBindings(engine::BindingList& out) const {
    out.Add("lootAmount", lootAmount);
    out.Add("sellButton", sellButton);
    out.Add("sellButtonText", sellButtonText);
    out.Add("convertDown", convertDown);
    out.Add("convertUp", convertUp);
}
