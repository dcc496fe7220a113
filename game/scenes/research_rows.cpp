// The hub's research rows: their widgets in the label order the rows read, and their looks.
#include "game/scenes/research_rows.h"

#include <algorithm>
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
                     std::string icon, std::string text, engine::Color iconColor,
                     float font = kCostFont) {
    GameObject& line = MakeRect(world, parent, std::move(name), Box(0, 1, y0, y1, {0, 1}));
    MakeImage(world, line, "Icon", {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {4, 0}, kCostIconSize},
              iconColor, std::move(icon))
        .raycastTarget = false;
    MakeLabel(world, line, "Label", {{0, 0}, {1, 1}, {0, 0.5f}, {34, 0}, {-34, 0}}, std::move(text),
              font, {1, 1, 1, 1}, TextAlign::Left);
    return line;
}

// Hierarchy order gives the label slots: [0] title, [1] time, [2] effect, [3] progress
// caption, [4] time caption / completion, [5] percentage, [6] the start button's state,
// then the cost labels and the started panel's label.
// Where a row's widgets go: the wide layout's columns, or a touch row's two lines.
struct RowPlaces {
    Place row, icon, title, timeBack, time, effect, progressCaption, timeCaption, frame, start,
        container;
    float titleFont = kTitleFont, smallFont = kSmallFont, timeFont = kTimeFont,
          buttonFont = kButtonFont, costFont = kCostFont;
    // The frame's top as a fraction of the row, below the caption and over it once done.
    float barLow = 0.6f, barHigh = 0.96f;
};

RowPlaces WidePlaces(size_t i) {
    const float top = 1 - float(i) / float(kResearchCount);
    const float bottom = 1 - float(i + 1) / float(kResearchCount);
    RowPlaces p;
    p.row = {{0, bottom}, {1, top}, {0.5f, 0.5f}, {0, 0}, {0, -kRowGap}};
    p.icon = {{0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {12, 0}, kIconSize};
    p.title = Box(kTextLeft, kTimeLeft, 0.45f, 1);
    p.timeBack = Box(kTimeLeft, kBarLeft, 0.05f, 0.5f, {2, 4});
    p.time = Box(kTimeLeft, kBarLeft, 0.05f, 0.5f);
    p.effect = Box(kTextLeft, kTimeLeft, 0, 0.5f);
    p.progressCaption = Box(kBarLeft, kCostLeft, 0.6f, 1, {6, 0});
    p.timeCaption = Box(kTimeLeft, kBarLeft, 0.5f, 0.95f);
    p.frame = Box(kBarLeft, kCostLeft, 0.04f, 0.6f);
    p.start = Box(kButtonLeft, 1, 0.18f, 0.82f, {10, 0});
    p.container = Box(kCostLeft, kButtonLeft, 0, 1, {4, 6});
    return p;
}

// A box by its top-left corner in the row, `x` and `y` units in.
Place TopLeft(float x, float y, Vec2 size) {
    return {{0, 1}, {0, 1}, {0, 1}, {x, -y}, size};
}
// A box by its top-right corner in the row.
Place TopRight(float x, float y, Vec2 size) {
    return {{1, 1}, {1, 1}, {1, 1}, {-x, -y}, size};
}

RowPlaces TouchPlaces(size_t i, int columns, int perPage) {
    const int slot = int(i) % perPage;
    const float left = float(slot % columns) / float(columns);
    const float right = float(slot % columns + 1) / float(columns);
    const float y = float(slot / columns) * (kTouchResearchRow + kTouchResearchGap);
    RowPlaces p;
    p.row = {{left, 1}, {right, 1}, {0.5f, 1}, {0, -y}, {-20, kTouchResearchRow}};
    p.icon = TopLeft(10, 22, {48, 48});
    p.title = TopLeft(70, 4, {250, 44});
    p.effect = TopLeft(70, 50, {250, 38});
    p.start = TopRight(6, 2, {170, 88});
    p.container = TopRight(186, 0, {180, 96});
    p.timeCaption = TopLeft(70, 96, {200, 36});
    p.timeBack = TopLeft(68, 134, {204, 50});
    p.time = TopLeft(76, 134, {190, 50});
    p.progressCaption = TopLeft(300, 96, {260, 36});
    // Its top moves with the row's fraction when done (ResearchBarLook), so it is anchored so.
    constexpr float h = kTouchResearchRow;
    p.barLow = (h - 126) / h;
    p.barHigh = (h - 96) / h;
    p.frame = {{0, 4 / h}, {0, p.barLow}, {0, 0.5f}, {300, 0}, {260, 0}};
    p.smallFont = p.timeFont = p.buttonFont = p.costFont = 24;
    return p;
}

void BuildRow(engine::World& world, GameObject& parent, Research research, const RowPlaces& p) {
    const size_t i = size_t(Index(research));
    const ResearchRow& look = kResearchRows[i];
    std::string name("ResearchRow_");
    name += kResearchNames[i];
    GameObject& row =
        MakeImage(world, parent, std::move(name), p.row, v::kRowBackground).gameObject();

    MakeImage(world, row, "Icon", p.icon, v::kTitle, std::string(look.icon)).raycastTarget = false;
    MakeLabel(world, row, "Title", p.title, std::string(look.title), p.titleFont, {1, 1, 1, 1},
              TextAlign::Left);
    // A dark chip under the time, so the grey of a running research's time left still reads.
    MakeImage(world, row, "TimeBack", p.timeBack, v::kHitpointFrame).raycastTarget = false;
    MakeLabel(world, row, "Time", p.time, "", p.timeFont, {1, 1, 1, 1}, TextAlign::Left);
    MakeLabel(world, row, "Effect", p.effect, EffectLine(look), p.smallFont, v::kCaption,
              TextAlign::Left);
    MakeLabel(world, row, "ProgressCaption", p.progressCaption, "Progress", p.smallFont,
              v::kCaption, TextAlign::Left);
    MakeLabel(world, row, "TimeCaption", p.timeCaption, "", p.smallFont, v::kCaption,
              TextAlign::Left);

    GameObject& frame =
        MakeImage(world, row, "ProgressFrame", p.frame, v::kHitpointFrame).gameObject();
    // Pivot at the left edge, so the horizontal scale fills the bar from the left.
    engine::Image& bar = MakeImage(world, frame, "ProgressBar",
                                   {{0, 0}, {1, 1}, {0, 0.5f}, {4, 0}, {-8, -8}}, v::kButton);
    bar.raycastTarget = false;
    // Drawn over the bar as a sibling, so the fill's scale never squeezes the number.
    MakeLabel(world, frame, "Percentage", Fill(), "0%", p.smallFont);

    engine::Button& start =
        MakeButton(world, row, "StartButton", p.start, "Start", v::kBuyButton, p.buttonFont);
    ResearchAffordLook& afford = row.AddComponent<ResearchAffordLook>();
    afford.research = research;
    afford.button = start.GetComponent<engine::Image>();
    afford.price = start.gameObject().FindChild("Label")->GetComponent<engine::Text>();
    afford.priceShort = kDimCaption;
    ResearchBarLook& barLook = row.AddComponent<ResearchBarLook>();
    barLook.frame = frame.GetComponent<engine::RectTransform>();
    barLook.lowTop = p.barLow;
    barLook.highTop = p.barHigh;
    barLook.percentage = frame.FindChild("Percentage")->GetComponent<engine::Text>();
    barLook.caption = row.FindChild("ProgressCaption");

    const ResearchInfo info = ResearchManager::Instance
                                  ? ResearchManager::Instance->GetResearchInfo(research)
                                  : ResearchInfo{research};
    std::string lootIcon;
    const size_t loot = size_t(Index(info.loot));
    if (const StatsHelper* stats = StatsHelper::Instance; stats && loot < stats->lootSprites.size())
        lootIcon = stats->lootSprites[loot];

    GameObject& container = MakeRect(world, row, "ButtonContainer", p.container);
    GameObject& costs = MakeRect(world, container, "CostGroup", Fill());
    const engine::Color white{1, 1, 1, 1};
    IconLine(world, costs, "BitcoinCost", 2.0f / 3, 1, "bitcoin", "x0", white, p.costFont);
    IconLine(world, costs, "LootCost", 1.0f / 3, 2.0f / 3, std::move(lootIcon), "x0", white,
             p.costFont);
    IconLine(world, costs, "EthereumCost", 0, 1.0f / 3, "ethereum", "x0", white, p.costFont);
    GameObject& startedPanel = MakeRect(world, container, "StartedPanel", Fill());
    IconLine(world, startedPanel, "Paid", 0.25f, 0.75f, "check", "Paid", v::kBuyButton, p.costFont);

    ResearchContainer& c = row.AddComponent<ResearchContainer>();
    c.research = research;
    c.progressBar = &bar;
    c.buttonContainer = &container;
    c.shortColor = kShortOfCost;
}

}  // namespace

void BuildResearchRows(engine::World& world, GameObject& parent) {
    for (int r = 0; r < kResearchCount; ++r)
        BuildRow(world, parent, Research(r), WidePlaces(size_t(r)));
}

void BuildTouchResearchRows(engine::World& world, GameObject& parent, int columns, int perPage) {
    columns = std::max(columns, 1);
    perPage = std::max(perPage, columns);
    for (int r = 0; r < kResearchCount; ++r)
        BuildRow(world, parent, Research(r), TouchPlaces(size_t(r), columns, perPage));
}

}  // namespace scenes
