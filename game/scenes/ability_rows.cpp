// The ability rows: one row per ability of a set, laid out for AbilityContainer's label slots.
#include "game/scenes/ability_rows.h"

#include <algorithm>

#include <array>
#include <string>

#include "engine/ui/ui.h"
#include "game/economy/ability_container.h"
#include "game/economy/ability_manager.h"
#include "game/scenes/game_hud_values.h"
#include "game/scenes/widgets.h"
#include "game/ui/row_looks.h"

namespace scenes {

namespace {

namespace v = hud_values;
using engine::GameObject;
using engine::Vec2;

// The hub's menu has room for roomy rows; the mission's panel fits six compact ones.
struct RowLayout {
    // BuildRow puts row n of a single column at gap + n * (height + gap) below the parent's top,
    // so six compact rows end at 8 + 5 * 103 + 95 = 618.
    float height;
    float gap;
    Vec2 button;
    float titleHeight, titleFont;
    float descriptionHeight, descriptionFont;
    float timeHeight, timeFont;
    float margin;  // inset of the corner widgets from the row's edges
    float descriptionWidth = 420;
};
constexpr RowLayout kRoomy{140, 10, {210, 64}, 50, 32, 60, 22, 50, v::kRowFont, 12};
constexpr RowLayout kCompact{95, 8, {190, 52}, 40, 28, 36, 20, 32, 24, 7};
// A touch screen's mission panel, in touch units: a finger's button, texts of 12 logical pixels.
// The description may take two lines beside the button.
constexpr RowLayout kTouch{116, 2, {240, 88}, 40, 28, 62, 24, 26, 24, 2, 460};
// Ties the header's constant to the layout (116 + 2 = 118), so changing one without the other
// stops the build.
static_assert(kTouch.height + kTouch.gap == kTouchAbilityRowPitch);

constexpr std::array<Ability, 6> kMissionSet{
    Ability::BoostMorale,       Ability::BoostStamina,       Ability::LandMine,
    Ability::RewardedAdBitcoin, Ability::RewardedAdEthereum, Ability::ShockWave};
constexpr std::array<Ability, 4> kHubSet{Ability::BoostMorale, Ability::BoostStamina,
                                         Ability::RewardedAdBitcoin, Ability::RewardedAdEthereum};

struct RowText {
    Ability ability;
    const char* title;
    const char* description;
};
// Looked up by ability, not by position, so the order is free: the shock wave is fourth here but
// sixth in the mission's set.
constexpr std::array<RowText, 6> kRowTexts{{
    {Ability::BoostMorale, "Boost Morale", "Harder and faster shots for a while"},
    {Ability::BoostStamina, "Boost Stamina", "A stronger firewall for a while"},
    {Ability::LandMine, "Land Mine", "Buy it, then tap a spawn pad to lay it"},
    {Ability::ShockWave, "Shock Wave", "Wipes out the malware around the firewall"},
    {Ability::RewardedAdBitcoin, "Bitcoin Video", "Watch a short video for Bitcoin"},
    {Ability::RewardedAdEthereum, "Ethereum Video", "Watch a short video for 5 Ethereum"},
}};

// Returns a pointer into the constant table, or null for an ability with no entry; BuildRow then
// falls back to the ability's own name and an empty description.
const RowText* TextOf(Ability a) {
    for (const RowText& t : kRowTexts)
        if (t.ability == a) return &t;
    return nullptr;
}

// Shared by BuildRow and FindAbilityRow, so a row is found by the same name it was built with. An
// index outside the name table leaves the bare prefix.
std::string RowName(Ability a) {
    const int i = Index(a);
    std::string name = "AbilityRow_";
    if (i >= 0 && i < kAbilityCount) name += kAbilityNames[size_t(i)];
    return name;
}

// Hierarchy order gives the label slots: [0] title, [1] description, [2] price, [3] word,
// [4] time. Both button children are built shown, so the row gathers all five at start.
void BuildRow(engine::World& world, GameObject& parent, Ability a, int index, const RowLayout& l,
              int columns) {
    const RowText* t = TextOf(a);
    // Integer division and remainder pick the line and the column, so columns must be at least 1.
    // With two compact columns, index 3 gives 3 / 2 = 1 and 3 % 2 = 1: top is 8 + 103 = 111 and
    // the row spans 0.5 to 1 of the parent's width.
    const float top = l.gap + float(index / columns) * (l.height + l.gap);
    const float m = l.margin;
    const float left = float(index % columns) / float(columns);
    const float right = float(index % columns + 1) / float(columns);
    GameObject& row =
        MakeImage(world, parent, RowName(a),
                  {{left, 1}, {right, 1}, {0.5f, 1}, {0, -top}, {-20, l.height}}, v::kRowBackground)
            .gameObject();
    MakeLabel(world, row, "Title", Corner({0, 1}, {0, 1}, {400, l.titleHeight}, {16, -m}),
              t ? t->title : std::string(kAbilityNames[size_t(Index(a))]), l.titleFont, v::kTitle,
              engine::TextAlign::Left);
    MakeLabel(world, row, "Description",
              Corner({0, 0}, {0, 0}, {l.descriptionWidth, l.descriptionHeight}, {16, m + 2}),
              t ? t->description : "", l.descriptionFont, v::kCaption, engine::TextAlign::Left);

    GameObject& button = MakeImage(world, row, "CastButton",
                                   Corner({1, 1}, {1, 1}, l.button, {-m, -m}), v::kBuyButton)
                             .gameObject();
    button.AddComponent<engine::Button>();
    GameObject& price = MakeRect(world, button, "Price", Fill());
    // The icon of the ability's currency, as the tower's ability component says.
    const BaseAbility* ability =
        AbilityManager::Instance ? AbilityManager::Instance->Get(a) : nullptr;
    // Without a manager, or without this ability in it, the row shows the bitcoin icon. The choice
    // is made once, here, so the manager must hold the ability before the rows are built.
    const bool ethereum = ability && ability->currency == Currency::Ethereum;
    const char* icon = ethereum ? "ethereum" : "bitcoin";
    // Leaves 10 units above and below the icon: 32 in a compact button of 52. The price text
    // starts at iconSize + 18, 4 units past the icon's right edge.
    const float iconSize = l.button.y - 20;
    MakeImage(world, price, "CurrencyIcon",
              Corner({0, 0.5f}, {0, 0.5f}, {iconSize, iconSize}, {14, 0}), {1, 1, 1, 1}, icon)
        .raycastTarget = false;
    engine::Text& priceText =
        MakeLabel(world, price, "PriceText",
                  Corner({0, 0.5f}, {0, 0.5f}, {140, l.button.y}, {iconSize + 18, 0}), "x0",
                  v::kRowFont, {1, 1, 1, 1}, engine::TextAlign::Left);
    MakeLabel(world, button, "Word", Fill(), "Use", v::kRowFont);

    MakeLabel(world, row, "Time", Corner({1, 0}, {1, 0}, {l.button.x, l.timeHeight}, {-m, m - 2}),
              "", l.timeFont, {0.5f, 0.5f, 0.5f, 1});
    row.AddComponent<AbilityContainer>(a);
    AbilityAffordLook& afford = row.AddComponent<AbilityAffordLook>();
    afford.ability = a;
    afford.button = button.GetComponent<engine::Image>();
    afford.price = &priceText;
}

}  // namespace

// The sets have static storage, so the span stays valid after the call. Any value but Mission gets
// the hub's set.
std::span<const Ability> AbilityRowsOf(AbilityRowSet set) {
    if (set == AbilityRowSet::Mission) return kMissionSet;
    return kHubSet;
}

void BuildAbilityRows(engine::World& world, GameObject& parent, AbilityRowSet set, bool touch,
                      int columns) {
    // Touch is tested first, so it overrides the set: hub rows on a touch screen use kTouch too.
    const RowLayout& layout = touch ? kTouch : set == AbilityRowSet::Mission ? kCompact : kRoomy;
    int index = 0;
    // The index counts rows across the whole set. Raising columns to at least 1 keeps BuildRow
    // from dividing by zero.
    for (Ability a : AbilityRowsOf(set))
        BuildRow(world, parent, a, index++, layout, std::max(columns, 1));
}

// Searches by name, so it depends on RowName staying in step with BuildRow.
AbilityContainer* FindAbilityRow(const GameObject& parent, Ability ability) {
    GameObject* row = parent.FindChild(RowName(ability));
    return row ? row->GetComponent<AbilityContainer>() : nullptr;
}

}  // namespace scenes
