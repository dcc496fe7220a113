// The hub's research rows: their widgets in the label order the rows read, and their looks.
#include "game/scenes/research_rows.h"

#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "engine/ui/ui.h"
#include "game/economy/research_container.h"
#include "game/economy/research_manager.h"
#include "game/economy/research_table.h"
#include "game/economy/stats_helper.h"
#include "game/scenes/game_hud_values.h"
#include "game/scenes/widgets.h"
#include "game/ui/row_looks.h"

namespace scenes {

namespace {

namespace v = hud_values;
using engine::GameObject;
using engine::TextAlign;
using engine::Vec2;

constexpr float kRowGap = 8;  // between rows, reference units
constexpr float kTitleFont = 28;
constexpr float kSmallFont = 20;
constexpr float kTimeFont = 22;
constexpr float kButtonFont = 20;
constexpr float kCostFont = 22;
constexpr Vec2 kIconSize{56, 56};
constexpr Vec2 kCostIconSize{24, 24};
const engine::Color kShortOfCost = engine::Color::FromBytes(255, 110, 100);
// A start that cannot be paid: a dim caption on a dimmed button.
const engine::Color kDimCaption = engine::Color::FromBytes(170, 180, 190);

// Columns, as fractions of the row's width, drawn for the hub's 940-unit menu: wider menus
// spread them out, the fonts stay.
constexpr float kTextLeft = 0.085f, kTimeLeft = 0.309f, kBarLeft = 0.463f, kCostLeft = 0.644f,
                kButtonLeft = 0.824f;

// "Loot value +20%" from the research's price bonus, so the figure is written once.
std::string EffectLine(const ResearchRow& look) {
    const float bonus = look.lootPriceBonus;
    if (bonus <= 0) return std::string(look.effect);
    return "Loot value +" + std::to_string(std::lround(double(bonus) * 100)) + "%";
}

// The part of the row between fractions x0..x1 and y0..y1 (y up), inset by `inset` units.
Place Box(float x0, float x1, float y0, float y1, Vec2 inset = {6, 4}) {
    return {{x0, y0}, {x1, y1}, {0.5f, 0.5f}, {0, 0}, {-2 * inset.x, -2 * inset.y}};
}

// A cost item or the started panel's line: an icon, then a label to its right.
GameObject& IconLine(engine::World& world, GameObject& parent, std::string name, float y0, float y1,
                     std::string icon, std::string text, engine::Color iconColor) {
    GameObject& line = MakeRect(world, parent, std::move(name), Box(0, 1, y0, y1, {0, 1}));
    MakeImage(world, line, "Icon", {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {4, 0}, kCostIconSize},
              iconColor, std::move(icon))
        .raycastTarget = false;
    MakeLabel(world, line, "Label", {{0, 0}, {1, 1}, {0, 0.5f}, {34, 0}, {-34, 0}}, std::move(text),
              kCostFont, {1, 1, 1, 1}, TextAlign::Left);
    return line;
}

// Hierarchy order gives the label slots: [0] title, [1] time, [2] effect, [3] progress
// caption, [4] time caption / completion, [5] percentage, [6] the start button's state,
// then the cost labels and the started panel's label.
void BuildRow(engine::World& world, GameObject& parent, Research research) {
    const size_t i = size_t(Index(research));
    const ResearchRow& look = kResearchRows[i];
    const float top = 1 - float(i) / float(kResearchCount);
    const float bottom = 1 - float(i + 1) / float(kResearchCount);
    std::string name("ResearchRow_");
    name += kResearchNames[i];
    GameObject& row =
        MakeImage(world, parent, std::move(name),
                  {{0, bottom}, {1, top}, {0.5f, 0.5f}, {0, 0}, {0, -kRowGap}}, v::kRowBackground)
            .gameObject();

    MakeImage(world, row, "Icon", {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {12, 0}, kIconSize}, v::kTitle,
              std::string(look.icon))
        .raycastTarget = false;
    MakeLabel(world, row, "Title", Box(kTextLeft, kTimeLeft, 0.45f, 1), std::string(look.title),
              kTitleFont, {1, 1, 1, 1}, TextAlign::Left);
    // A dark chip under the time, so the grey of a running research's time left still reads.
    MakeImage(world, row, "TimeBack", Box(kTimeLeft, kBarLeft, 0.05f, 0.5f, {2, 4}),
              v::kHitpointFrame)
        .raycastTarget = false;
    MakeLabel(world, row, "Time", Box(kTimeLeft, kBarLeft, 0.05f, 0.5f), "", kTimeFont,
              {1, 1, 1, 1}, TextAlign::Left);
    MakeLabel(world, row, "Effect", Box(kTextLeft, kTimeLeft, 0, 0.5f), EffectLine(look),
              kSmallFont, v::kCaption, TextAlign::Left);
    MakeLabel(world, row, "ProgressCaption", Box(kBarLeft, kCostLeft, 0.6f, 1, {6, 0}), "Progress",
              kSmallFont, v::kCaption, TextAlign::Left);
    MakeLabel(world, row, "TimeCaption", Box(kTimeLeft, kBarLeft, 0.5f, 0.95f), "", kSmallFont,
              v::kCaption, TextAlign::Left);

    GameObject& frame = MakeImage(world, row, "ProgressFrame",
                                  Box(kBarLeft, kCostLeft, 0.04f, 0.6f), v::kHitpointFrame)
                            .gameObject();
    // Pivot at the left edge, so the horizontal scale fills the bar from the left.
    engine::Image& bar = MakeImage(world, frame, "ProgressBar",
                                   {{0, 0}, {1, 1}, {0, 0.5f}, {4, 0}, {-8, -8}}, v::kButton);
    bar.raycastTarget = false;
    // Drawn over the bar as a sibling, so the fill's scale never squeezes the number.
    MakeLabel(world, frame, "Percentage", Fill(), "0%", kSmallFont);

    engine::Button& start =
        MakeButton(world, row, "StartButton", Box(kButtonLeft, 1, 0.18f, 0.82f, {10, 0}), "Start",
                   v::kBuyButton, kButtonFont);
    ResearchAffordLook& afford = row.AddComponent<ResearchAffordLook>();
    afford.research = research;
    afford.button = start.GetComponent<engine::Image>();
    afford.price = start.gameObject().FindChild("Label")->GetComponent<engine::Text>();
    afford.priceShort = kDimCaption;
    ResearchBarLook& barLook = row.AddComponent<ResearchBarLook>();
    barLook.frame = frame.GetComponent<engine::RectTransform>();
    barLook.percentage = frame.FindChild("Percentage")->GetComponent<engine::Text>();
    barLook.caption = row.FindChild("ProgressCaption");

    const ResearchInfo info = ResearchManager::Instance
                                  ? ResearchManager::Instance->GetResearchInfo(research)
                                  : ResearchInfo{research};
    std::string lootIcon;
    const size_t loot = size_t(Index(info.loot));
    if (const StatsHelper* stats = StatsHelper::Instance; stats && loot < stats->lootSprites.size())
        lootIcon = stats->lootSprites[loot];

    GameObject& container =
        MakeRect(world, row, "ButtonContainer", Box(kCostLeft, kButtonLeft, 0, 1, {4, 6}));
    GameObject& costs = MakeRect(world, container, "CostGroup", Fill());
    IconLine(world, costs, "BitcoinCost", 2.0f / 3, 1, "bitcoin", "x0", {1, 1, 1, 1});
    IconLine(world, costs, "LootCost", 1.0f / 3, 2.0f / 3, std::move(lootIcon), "x0", {1, 1, 1, 1});
    IconLine(world, costs, "EthereumCost", 0, 1.0f / 3, "ethereum", "x0", {1, 1, 1, 1});
    GameObject& startedPanel = MakeRect(world, container, "StartedPanel", Fill());
    IconLine(world, startedPanel, "Paid", 0.25f, 0.75f, "check", "Paid", v::kBuyButton);

    ResearchContainer& c = row.AddComponent<ResearchContainer>();
    c.research = research;
    c.progressBar = &bar;
    c.buttonContainer = &container;
    c.shortColor = kShortOfCost;
}

}  // namespace

void BuildResearchRows(engine::World& world, GameObject& parent) {
    for (int r = 0; r < kResearchCount; ++r) BuildRow(world, parent, Research(r));
}

}  // namespace scenes
