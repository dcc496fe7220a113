// The "Hub" scene: the frame, the 3D set with its five stations (hub_set.cpp), one menu per
// station under "UIRoot", the corner balances, the back, options, like and rate controls, the
// options dialog and the HubManager that binds them. Values come from hub_values.h and the
// mission HUD's look from game_hud_values.h.
//
// Names the simulator and the tests rely on: the stations "MissionTerminal", "TowerConsole",
// "LootVault", "ResearchLab", "AbilityBay"; the mission menu's buttons "Start_Easy" ...
// "Start_Insane" (captions "Easy", "Medium", "Hard", "Insane") and "ResetWaveButton" ("Reset
// Wave"); the tower rows "TowerStatRow_<Stat>" with "LevelUpButton", the loot rows
// "LootMenuRow_<Loot>" under "LootRows" with "SellButton", "ConvertDownButton", "ConvertUpButton";
// the empty rects "ResearchRows" and "AbilityRows" holding the research and ability rows;
// "BackButton" ("Back"), "OptionButton" ("Options"), "LikeButton", "RateButton", and the dialog
// "OptionMenu" with "MainMenuButton" ("Main Menu") and "CancelButton" ("Cancel").
#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/render/camera.h"
#include "engine/runtime/engine.h"
#include "engine/ui/ui.h"
#include "engine/ui/world_focus.h"
#include "game/economy/loot_menu_container.h"
#include "game/economy/stats_helper.h"
#include "game/economy/tower_stat_container.h"
#include "game/scenes/ability_rows.h"
#include "game/scenes/game_hud_values.h"
#include "game/scenes/hint_values.h"
#include "game/scenes/hint_widgets.h"
#include "game/scenes/hub_values.h"
#include "game/scenes/research_rows.h"
#include "game/scenes/scene_frame.h"
#include "game/scenes/scenes.h"
#include "game/scenes/sound_rows.h"
#include "game/scenes/widgets.h"
#include "game/services/settings.h"
#include "game/ui/canvas_fit.h"
#include "game/ui/hub_manager.h"
#include "game/ui/hub_object.h"
#include "game/ui/row_looks.h"
#include "game/ui/touch_screen.h"
#include "game/ui/wide_view.h"

namespace scenes {

// hub_set.cpp: the set and the stations, in hub_values::kStations order.
std::array<HubObject*, hub_values::kStationCount> BuildHubSet(engine::World& world);

namespace {

namespace v = hub_values;
namespace look = hud_values;
using engine::GameObject;
using engine::Vec2;
using engine::World;

// These values index both the stations array and the menus array in BuildHub, so they have to
// follow the order of hub_values::kStations. kMission must stay first: the loop that collects
// balance labels starts at kTower and so skips the one menu without a balance.
enum StationIndex { kMission, kTower, kLoot, kResearch, kAbility };

// The hub's rows: 20 units in from each side, 60 units high.
Place RowAt(float top, float height, float inset = 20) {
    return RowAcross(top, height, inset);
}
Place InRow(float x, float width, float height = 60) {
    return LeftInRow(x, width, height);
}
// A box at the right of a row, its right edge `x` units from the row's right edge.
Place FromRight(float x, float width, float height = 60) {
    // Anchor and pivot are both the middle of the right edge, so a positive `x` has to be negated
    // to move the box inward. FromRight(140, 210) covers the span from 140 to 350 units left of
    // the row's edge.
    return Corner({1, 0.5f}, {1, 0.5f}, {width, height}, {-x, 0});
}

const engine::Color kWhite{1, 1, 1, 1};

// A phone's or a tablet's hub (TouchScreen units): the corner controls a finger's height,
// clear of the notices at the foot of an upright screen; narrower dialogs.
struct TouchPlan {
    Vec2 size;
    bool upright = false;
};

// The top corners' widgets: an upright touch screen's advert banner spans its whole top edge
// but the margins, so they stand below its strip.
// Where a touch menu's top stands on a screen on its side: below Options and the title.
constexpr float kTouchMenuTop = 155;

float TopOf(const TouchPlan* t) {
    if (!t) return -24;
    return t->upright ? -kBannerStripSize.y - 8 : -20;
}

// What BuildMenu hands to the functions that fill a menu. Both pointers are plain references to
// objects made in the world; the struct owns nothing and can be copied freely.
struct Menu {
    GameObject* root = nullptr;
    engine::Text* balance = nullptr;  // null for menus that show no balance
};

// A menu panel on the right of the screen, hidden until its station fades it in.
// A touch screen shows the menu whole, scaled into the room the corner controls leave: beside
// them on a screen on its side, between them on an upright one.
// A menu with its own touch layout gives its size (`touchSize`) and is shown at full size: in
// the middle of an upright screen, below the title on the right of one on its side.
Menu BuildMenu(World& world, GameObject& uiRoot, const v::Station& station, bool withBalance,
               const TouchPlan* t, Vec2 touchSize = {}) {
    Place place = Corner({1, 0.5f}, {1, 0.5f}, v::kMenuSize, {-v::kMenuMargin, -v::kMenuDrop});
    float scale = 1;
    if (t && touchSize.x > 0) {
        place = t->upright ? At({0.5f, 0.5f}, touchSize)
                           : Corner({1, 1}, {1, 1}, touchSize, {-20, -kTouchMenuTop});
    } else if (t && t->upright) {
        place = At({0.5f, 0.5f}, v::kMenuSize);
        scale = std::min(
            {1.0f, (t->size.x - 40) / v::kMenuSize.x, (t->size.y - 2 * 300) / v::kMenuSize.y});
    } else if (t) {
        place = Corner({1, 0.5f}, {1, 0.5f}, v::kMenuSize, {-20, 0});
        scale = std::min(
            {1.0f, (t->size.x - 600) / v::kMenuSize.x, (t->size.y - 2 * 130) / v::kMenuSize.y});
    }
    GameObject& root = MakeRect(world, uiRoot, std::string(station.menuName), place);
    root.transform.localScale = {scale, scale, 1};
    auto& group = root.AddComponent<engine::CanvasGroup>();
    group.alpha = 0;  // the hub object hides it at start; this keeps the first frame clean
    group.interactable = false;
    group.blocksRaycasts = false;
    root.AddComponent<engine::Image>().color = v::kMenuPanel;
    MakeLabel(world, root, "Title", Corner({0, 1}, {0, 1}, {600, 80}, {30, -20}),
              std::string(station.title), v::kMenuTitleFont, look::kTitle, engine::TextAlign::Left);
    const engine::Color accent{station.accent.x, station.accent.y, station.accent.z, 1};
    MakeImage(world, root, "TitleBar", RowAt(104, 4, 30), accent).raycastTarget = false;
    Menu m{&root, nullptr};
    if (withBalance) {
        // Narrower on a touch menu, clear of a long title on an upright screen.
        const float width = touchSize.x > 0 ? 220 : 330;
        GameObject& box =
            MakeRect(world, root, "Balance", Corner({1, 1}, {1, 1}, {width, 70}, {-30, -25}));
        MakeImage(world, box, "BitcoinIcon", InRow(0, 50, 50), look::kTitle, "bitcoin")
            .raycastTarget = false;
        m.balance = &MakeLabel(world, box, "BitcoinText", InRow(62, width - 62, 60), "0",
                               look::kLabelFont, kWhite, engine::TextAlign::Left);
    }
    return m;
}

// A box by its top-left corner, `x` and `y` units in from the menu's.
Place FromTopLeft(float x, float y, Vec2 size) {
    return Corner({0, 1}, {0, 1}, size, {x, -y});
}

// Mission Control on a touch screen: on a screen on its side the wave and its reset fill the
// left column and the four starts the right; upright they stack. The note breaks in two there.
Vec2 MissionTouchSize(const TouchPlan& t) {
    return t.upright ? Vec2(740, 860) : Vec2(1160, 480);
}

// The Ability Bay on a touch screen: a finger's rows, in two columns on a screen on its side.
constexpr float kTouchRowsInset = 10;
int AbilityTouchColumns(const TouchPlan& t) {
    return t.upright ? 1 : 2;
}
Vec2 AbilityTouchSize(const TouchPlan& t) {
    const int columns = AbilityTouchColumns(t);
    const int rows = int(AbilityRowsOf(AbilityRowSet::Hub).size());
    const int lines = (rows + columns - 1) / columns;
    return {t.upright ? 760.0f : 1520.0f,
            v::kMenuContentTop + float(lines) * kTouchAbilityRowPitch + 24};
}

void BuildMissionMenu(World& world, const Menu& menu, HubManager& hub, const TouchPlan* t) {
    GameObject& root = *menu.root;
    const bool side = t && !t->upright;
    // The places of the wide layout, then the touch layout's.
    Place wave = RowAt(150, 60, 40), progress = RowAt(220, 50, 40);
    Place resetAt = Corner({1, 1}, {1, 1}, {280, 80}, {-40, -190});
    Place note = RowAt(290, 40, 40), caption = RowAt(370, 50, 40);
    std::string noteText =
        "Resetting starts your next missions from wave 0 and pays a tenth of the wave.";
    float noteFont = 22;
    Vec2 startSize{400, 140};
    Vec2 startsAt{0, 0};  // the touch layout's first start button's top-left corner
    if (t) {
        const float width = side ? 560 : 660;
        wave = FromTopLeft(40, 125, {width, 60});
        progress = FromTopLeft(40, 190, {width, 50});
        note = FromTopLeft(40, 250, {width, 70});
        resetAt = FromTopLeft(40, side ? 332 : 340, {280, 88});
        caption = side ? FromTopLeft(620, 125, {500, 50}) : FromTopLeft(40, 460, {660, 50});
        noteText = "Resetting starts your next missions from\nwave 0 and pays a tenth of the wave.";
        noteFont = 24;
        startSize = side ? Vec2(240, 130) : Vec2(320, 140);
        startsAt = side ? Vec2(620, 185) : Vec2(40, 530);
    }
    hub.startingWaveText =
        &MakeLabel(world, root, "StartingWaveText", wave, "", 40, kWhite, engine::TextAlign::Left);
    hub.resetWaveText = &MakeLabel(world, root, "ResetWaveText", progress, "", look::kRowFont,
                                   look::kCaption, engine::TextAlign::Left);
    engine::Button& reset = MakeButton(world, root, "ResetWaveButton", resetAt, "Reset Wave",
                                       look::kSellButton, look::kRowFont);
    reset.AddListener([&hub] { hub.OnResetWaveButton(); });
    ResetWaveLook& resetLook = root.AddComponent<ResetWaveLook>();
    resetLook.button = reset.GetComponent<engine::Image>();
    resetLook.price = reset.gameObject().FindChild("Label")->GetComponent<engine::Text>();
    resetLook.priceShort = v::kDimCaption;
    MakeLabel(world, root, "ResetNote", note, noteText, noteFont, look::kCaption,
              engine::TextAlign::Left);

    MakeLabel(world, root, "StartCaption", caption, "Start a mission", 36, look::kTitle,
              engine::TextAlign::Left);
    const engine::Color colours[] = {v::kEasy, v::kMedium, v::kHard, v::kInsane};
    for (size_t i = 0; i < v::kDifficultyButtons.size(); ++i) {
        const std::string diff(v::kDifficultyButtons[i]);
        const float x = i % 2 == 0 ? -220.0f : 220.0f;
        const float y = i < 2 ? -100.0f : -270.0f;
        Place place = At({0.5f, 0.5f}, startSize, {x, y});
        if (t) {
            const float gap = 20;
            place = FromTopLeft(startsAt.x + float(i % 2) * (startSize.x + gap),
                                startsAt.y + float(i / 2) * (startSize.y + gap), startSize);
        }
        engine::Button& start =
            MakeButton(world, root, "Start_" + diff, place, diff, colours[i], 48);
        // The caption sits high; a note on the rewards below it.
        auto* caption =
            start.gameObject().FindChild("Label")->GetComponent<engine::RectTransform>();
        caption->anchoredPosition = {0, 18};
        MakeLabel(world, start.gameObject(), "Note", At({0.5f, 0}, {startSize.x - 20, 40}, {0, 30}),
                  std::string(v::kDifficultyNotes[i]), 24, {1, 1, 1, 0.85f});
        start.AddListener([&hub, diff] { hub.StartMission(diff); });
    }
}

// Firewall Upgrades on a touch screen: rows a finger's height, the level under the name, in
// two columns on a screen on its side; the rows start closer to the title bar to fit.
constexpr float kTouchStatTop = 116, kTouchStatRow = 92, kTouchStatGap = 4;
int TowerTouchColumns(const TouchPlan& t) {
    return t.upright ? 1 : 2;
}
Vec2 TowerTouchSize(const TouchPlan& t) {
    const int lines = (kStatCount + TowerTouchColumns(t) - 1) / TowerTouchColumns(t);
    return {t.upright ? 760.0f : 1560.0f,
            kTouchStatTop + float(lines) * (kTouchStatRow + kTouchStatGap) + 8};
}

void BuildTowerMenu(World& world, const Menu& menu, HubObjectTowerStat& console,
                    const TouchPlan* t) {
    console.bitcoinText = menu.balance;
    GameObject* slot = nullptr;
    if (t)
        slot = &MakeRect(world, *menu.root, "TowerStatRows",
                         {{0, 1},
                          {1, 1},
                          {0.5f, 1},
                          {0, -kTouchStatTop},
                          {-2 * kTouchRowsInset, TowerTouchSize(*t).y - kTouchStatTop}});
    for (int s = 0; s < kStatCount; ++s) {
        const std::string name(kStatNames[size_t(s)]);
        Place rowAt = RowAt(v::kMenuContentTop + float(s) * (v::kStatRowHeight + v::kStatRowGap),
                            v::kStatRowHeight);
        if (t) {
            const int columns = TowerTouchColumns(*t);
            const float left = float(s % columns) / float(columns);
            const float right = float(s % columns + 1) / float(columns);
            const float top = float(s / columns) * (kTouchStatRow + kTouchStatGap);
            rowAt = {{left, 1}, {right, 1}, {0.5f, 1}, {0, -top}, {-20, kTouchStatRow}};
        }
        GameObject& row = MakeImage(world, slot ? *slot : *menu.root, "TowerStatRow_" + name, rowAt,
                                    look::kRowBackground)
                              .gameObject();
        engine::Image& icon = MakeImage(world, row, "Icon", InRow(16, 56, 56), kWhite,
                                        std::string(v::kStatIcons[size_t(s)]));
        icon.raycastTarget = false;
        // The wide layout's places, then the touch layout's.
        Place nameAt = InRow(90, 230), levelAt = InRow(330, 130);
        Place valueAt = Corner({0, 1}, {0, 1}, {190, 40}, {470, -2});
        Place nextAt = Corner({0, 0}, {0, 0}, {190, 30}, {470, 2});
        Place buyAt = FromRight(12, 260, 60);
        float levelFont = look::kRowFont, nextFont = look::kBlurbFont;
        if (t) {
            nameAt = Corner({0, 1}, {0, 1}, {240, 46}, {84, -2});
            levelAt = Corner({0, 0}, {0, 0}, {240, 38}, {84, 4});
            valueAt = Corner({0, 1}, {0, 1}, {170, 44}, {330, -4});
            nextAt = Corner({0, 0}, {0, 0}, {170, 38}, {330, 4});
            buyAt = FromRight(2, 200, 88);
            levelFont = 26;
            nextFont = 24;
        }
        MakeLabel(world, row, "Name", nameAt, name, 32, kWhite, engine::TextAlign::Left);
        engine::Text& level = MakeLabel(world, row, "Level", levelAt, "Lv. 0", levelFont,
                                        look::kCaption, engine::TextAlign::Left);
        // The value now and the next level's, as the mission's rows show them.
        StatPreview& preview = row.AddComponent<StatPreview>();
        preview.stat = Stat(s);
        preview.current = &MakeLabel(world, row, "Value", valueAt, "", look::kRowFont, kWhite,
                                     engine::TextAlign::Left);
        preview.next = &MakeLabel(world, row, "Next", nextAt, "", nextFont, look::kNextValue,
                                  engine::TextAlign::Left);
        engine::Button& buy =
            MakeButton(world, row, "LevelUpButton", buyAt, "", look::kBuyButton, look::kRowFont);
        TowerStatContainer& c = row.AddComponent<TowerStatContainer>();
        c.stat = Stat(s);
        c.levelText = &level;
        c.bitcoinCostText = buy.gameObject().FindChild("Label")->GetComponent<engine::Text>();
        c.panelGoldText = menu.balance;
        c.statIcon = &icon;
        c.levelUpBtn = &buy;
        StatAffordLook& afford = row.AddComponent<StatAffordLook>();
        afford.stat = Stat(s);
        afford.button = buy.GetComponent<engine::Image>();
        afford.price = c.bitcoinCostText;
    }
}

// The Data Vault on a touch screen: a finger's row per loot on one line; upright they all fit,
// on a screen on its side they go in two columns over pages with "Previous" and "Next".
constexpr float kTouchLootRow = 92, kTouchLootGap = 4;
constexpr int kTouchLootLinesOnSide = 3;
int LootTouchColumns(const TouchPlan& t) {
    return t.upright ? 1 : 2;
}
int LootTouchPageRows(const TouchPlan& t) {
    return t.upright ? kLootCount : LootTouchColumns(t) * kTouchLootLinesOnSide;
}
Vec2 LootTouchSize(const TouchPlan& t) {
    const int lines = t.upright ? kLootCount : kTouchLootLinesOnSide;
    return {t.upright ? 760.0f : 1560.0f,
            kTouchStatTop + float(lines) * (kTouchLootRow + kTouchLootGap) + 8};
}

// Shows the page of rows `page` (of `perPage` each) and the page button that leads somewhere.
struct RowPages {
    std::vector<GameObject*> rows;
    GameObject* previous = nullptr;
    GameObject* next = nullptr;
    int perPage = 1;
    int page = 0;
    void Show(int p) {
        const int last = (int(rows.size()) - 1) / perPage;
        page = std::clamp(p, 0, last);
        for (size_t i = 0; i < rows.size(); ++i) rows[i]->SetActive(int(i) / perPage == page);
        previous->SetActive(page > 0);
        next->SetActive(page < last);
    }
};

// Header: between the title and the balance, for a menu on a wide screen.
const Place kPagesInHeader = Corner({1, 1}, {1, 1}, {220, 88}, {-290, -8});

void BuildRowPages(World& world, const Menu& menu, std::vector<GameObject*> rows, int perPage,
                   const Place& at = kPagesInHeader) {
    if (int(rows.size()) <= perPage) return;
    auto pages = std::make_shared<RowPages>();
    pages->rows = std::move(rows);
    pages->perPage = perPage;
    // Both in one place: only one leads anywhere at a time.
    engine::Button& previous =
        MakeButton(world, *menu.root, "PreviousPageButton", at, "Previous", look::kButton, 32);
    engine::Button& next =
        MakeButton(world, *menu.root, "NextPageButton", at, "Next", look::kButton, 32);
    pages->previous = &previous.gameObject();
    pages->next = &next.gameObject();
    previous.AddListener([pages] { pages->Show(pages->page - 1); });
    next.AddListener([pages] { pages->Show(pages->page + 1); });
    pages->Show(0);
}

// The rect a row builder fills with `slots` rows.
GameObject& BuildRowSlot(World& world, const Menu& menu, const char* name, int slots,
                         float rowHeight) {
    // The rect stretches across the menu and hangs from its top edge. The -40 is relative to the
    // parent's width, which leaves 20 units free on each side, so rows inside need no inset of
    // their own. "LootRows" uses 0 there because its rows are inset by RowAt.
    return MakeRect(
        world, *menu.root, name,
        {{0, 1}, {1, 1}, {0.5f, 1}, {0, -v::kMenuContentTop}, {-40, float(slots) * rowHeight}});
}

// The Research Lab on a touch screen: rows of two lines, four to a page, in two columns on a
// screen on its side; upright the page buttons stand at the foot of the menu.
constexpr float kTouchResearchTop = 112, kTouchPagesFoot = 98;
constexpr int kTouchResearchPerPage = 4;
int ResearchTouchColumns(const TouchPlan& t) {
    return t.upright ? 1 : 2;
}
float ResearchTouchRowsHeight(const TouchPlan& t) {
    const int lines = kTouchResearchPerPage / ResearchTouchColumns(t);
    return float(lines) * (kTouchResearchRow + kTouchResearchGap);
}
Vec2 ResearchTouchSize(const TouchPlan& t) {
    const float foot = t.upright ? kTouchPagesFoot : 0;
    return {t.upright ? 760.0f : 1560.0f,
            kTouchResearchTop + ResearchTouchRowsHeight(t) + foot + 8};
}

void BuildResearchMenu(World& world, const Menu& menu, const TouchPlan* t) {
    if (!t) {
        BuildResearchRows(world, BuildRowSlot(world, menu, "ResearchRows", v::kResearchRowSlots,
                                              v::kResearchRowHeight));
        return;
    }
    GameObject& slot = MakeRect(world, *menu.root, "ResearchRows",
                                {{0, 1},
                                 {1, 1},
                                 {0.5f, 1},
                                 {0, -kTouchResearchTop},
                                 {-2 * kTouchRowsInset, ResearchTouchRowsHeight(*t)}});
    BuildTouchResearchRows(world, slot, ResearchTouchColumns(*t), kTouchResearchPerPage);
    std::vector<GameObject*> rows;
    for (int r = 0; r < slot.childCount(); ++r) rows.push_back(slot.GetChild(r));
    const Place foot = Corner({1, 0}, {1, 0}, {220, 88}, {-20, 10});
    BuildRowPages(world, menu, std::move(rows), kTouchResearchPerPage,
                  t->upright ? foot : kPagesInHeader);
}

void BuildLootMenu(World& world, const Menu& menu, const TouchPlan* t) {
    float height = float(kLootCount) * (v::kLootRowHeight + v::kLootRowGap);
    float top = v::kMenuContentTop, inset = 0;
    if (t) {
        height = LootTouchSize(*t).y - kTouchStatTop;
        top = kTouchStatTop;
        inset = 2 * kTouchRowsInset;
    }
    // The rows are siblings in Loot order under this one parent: conversions find their
    // neighbours by sibling index.
    GameObject& rows = MakeRect(world, *menu.root, "LootRows",
                                {{0, 1}, {1, 1}, {0.5f, 1}, {0, -top}, {-inset, height}});
    const StatsHelper* stats = StatsHelper::Instance;
    std::vector<GameObject*> built;
    for (int l = 0; l < kLootCount; ++l) {
        const std::string name(kLootNames[size_t(l)]);
        // The wide layout's places, then the touch layout's.
        Place rowAt = RowAt(float(l) * (v::kLootRowHeight + v::kLootRowGap), v::kLootRowHeight);
        Place iconAt = InRow(14, 48, 48);
        Place nameAt = Corner({0, 1}, {0, 1}, {250, 36}, {74, -2});
        Place unitAt = Corner({0, 0}, {0, 0}, {250, 28}, {74, 2});
        Place amountAt = InRow(320, 130);
        Place upAt = FromRight(10, 120, 58), sellAt = FromRight(140, 210, 58),
              downAt = FromRight(360, 120, 58);
        float unitFont = 20, convertFont = 20, sellFont = 22, markX = 34;
        if (t) {
            const int columns = LootTouchColumns(*t);
            const int slot = l % LootTouchPageRows(*t);
            const float left = float(slot % columns) / float(columns);
            const float right = float(slot % columns + 1) / float(columns);
            const float y = float(slot / columns) * (kTouchLootRow + kTouchLootGap);
            rowAt = {{left, 1}, {right, 1}, {0.5f, 1}, {0, -y}, {-20, kTouchLootRow}};
            iconAt = InRow(8, 40, 40);
            nameAt = Corner({0, 1}, {0, 1}, {226, 44}, {52, -4});
            unitAt = Corner({0, 0}, {0, 0}, {226, 36}, {52, 4});
            amountAt = InRow(282, 70);
            upAt = FromRight(2, 104, 88);
            sellAt = FromRight(112, 140, 88);
            downAt = FromRight(258, 104, 88);
            unitFont = convertFont = sellFont = 24;
            markX = 10;
        }
        GameObject& row =
            MakeImage(world, rows, "LootMenuRow_" + name, rowAt, look::kRowBackground).gameObject();
        built.push_back(&row);
        std::string icon;
        if (stats && size_t(l) < stats->lootSprites.size()) icon = stats->lootSprites[size_t(l)];
        MakeImage(world, row, "Icon", iconAt, kWhite, icon).raycastTarget = false;
        MakeLabel(world, row, "Name", nameAt, name, look::kRowFont, kWhite,
                  engine::TextAlign::Left);
        LootUnitPrice& unit = row.AddComponent<LootUnitPrice>();
        unit.loot = Loot(l);
        unit.label = &MakeLabel(world, row, "UnitPrice", unitAt, "", unitFont, look::kCaption,
                                engine::TextAlign::Left);
        engine::Text& amount = MakeLabel(world, row, "Amount", amountAt, "x0", look::kRowFont,
                                         look::kTitle, engine::TextAlign::Left);
        engine::Button& up = MakeButton(world, row, "ConvertUpButton", upAt, "Up\n10 \u2192 5",
                                        look::kButton, convertFont);
        engine::Button& sell =
            MakeButton(world, row, "SellButton", sellAt, "Sell\nx0", look::kSellButton, sellFont);
        engine::Button& down = MakeButton(world, row, "ConvertDownButton", downAt,
                                          "Down\n10 \u2192 20", look::kButton, convertFont);
        // The sale pays Bitcoin: its mark beside the caption, so "x300" is not read as items.
        MakeImage(world, sell.gameObject(), "BitcoinMark",
                  Corner({0, 0.5f}, {0, 0.5f}, {28, 28}, {markX, -12}), kWhite, "bitcoin")
            .raycastTarget = false;
        const auto stockLook = [&](engine::Button& button, int need) {
            LootStockLook& look = row.AddComponent<LootStockLook>();
            look.loot = Loot(l);
            look.need = need;
            look.button = button.GetComponent<engine::Image>();
            look.price = button.gameObject().FindChild("Label")->GetComponent<engine::Text>();
            look.priceShort = v::kDimCaption;
        };
        stockLook(sell, 1);
        stockLook(down, LootMenuContainer::CONVERT_COST);
        stockLook(up, LootMenuContainer::CONVERT_COST);
        LootMenuContainer& c = row.AddComponent<LootMenuContainer>();
        c.loot = Loot(l);
        c.lootAmount = &amount;
        c.sellButton = &sell;
        c.sellButtonText = sell.gameObject().FindChild("Label")->GetComponent<engine::Text>();
        c.convertDown = &down;
        c.convertUp = &up;
    }
    if (t) BuildRowPages(world, menu, std::move(built), LootTouchPageRows(*t));
}

// Always on screen: the two balances in the top-left corner.
engine::Text& BuildCorner(World& world, GameObject& uiRoot, HubManager& hub, const TouchPlan* t) {
    const float edge = t ? 20 : look::kEdgeMargin;
    GameObject& box =
        MakeImage(world, uiRoot, "Currencies", Corner({0, 1}, {0, 1}, {460, 130}, {edge, TopOf(t)}),
                  look::kPanelBackground)
            .gameObject();
    AddBalanceFlash(world, box);
    box.GetComponent<engine::Image>()->raycastTarget = false;
    engine::Text* bitcoin = nullptr;
    const char* icons[kCurrencyCount] = {"bitcoin", "ethereum"};
    for (int c = 0; c < kCurrencyCount; ++c) {
        const std::string name(kCurrencyNames[size_t(c)]);
        GameObject& row = MakeRect(world, box, name, RowAt(8 + float(c) * 58, 54, 10));
        MakeImage(world, row, name + "Icon", InRow(0, 44, 44), kWhite, icons[c]).raycastTarget =
            false;
        MakeLabel(world, row, name + "Caption", InRow(54, 170, 52), name, look::kCaptionFont,
                  look::kCaption, engine::TextAlign::Left);
        engine::Text& value = MakeLabel(world, row, name + "Text", InRow(214, 226, 52), "0",
                                        look::kLabelFont, kWhite, engine::TextAlign::Right);
        if (c == Index(Currency::Bitcoin)) bitcoin = &value;
        if (c == Index(Currency::Ethereum)) hub.panelEthereumText = &value;
    }
    // An upright touch screen holds the title below the corner's balances.
    const bool below = t && t->upright;
    const float width = below ? t->size.x - 40 : 700;
    MakeLabel(world, uiRoot, "HubTitle",
              Corner({0.5f, 1}, {0.5f, 1}, {width, 70}, {0, below ? -210.0f : -80.0f}),
              "Firewall HQ", 52, look::kTitle);
    hub.overviewHint = &MakeLabel(world, uiRoot, "HubHint",
                                  Corner({0.5f, 1}, {0.5f, 1}, {below ? width : 800.0f, 40},
                                         {0, below ? -285.0f
                                             : t   ? -156.0f
                                                   : -148.0f}),
                                  "Tap a station to open it", look::kCaptionFont, look::kCaption)
                            .gameObject();
    return *bitcoin;
}

void BuildControls(World& world, GameObject& uiRoot, HubManager& hub, const TouchPlan* t) {
    const float edge = t ? 20 : look::kEdgeMargin;
    // Above a notice's place on an upright touch screen.
    const float low = t ? (t->upright ? 100.0f : 20.0f) : 0;
    const Vec2 link = t ? Vec2(v::kLinkButtonSize.x, 92) : v::kLinkButtonSize;
    engine::Button& back =
        MakeButton(world, uiRoot, "BackButton",
                   Corner({0, 0}, {0, 0}, v::kBackButtonSize, {edge, t ? low : 40.0f}), "Back",
                   look::kButton, 40);
    back.AddListener([&hub] { hub.DropMenu(); });
    hub.backBtn = &back;

    engine::Button& options =
        MakeButton(world, uiRoot, "OptionButton",
                   Corner({1, 1}, {1, 1}, {220, t ? 92.0f : 80.0f}, {-edge, TopOf(t)}), "Options",
                   look::kButton);
    options.AddListener([&hub] { hub.OnOption(); });

    engine::Button& like = MakeButton(world, uiRoot, "LikeButton",
                                      Corner({1, 0}, {1, 0}, link, {-edge - 230, t ? low : 8.0f}),
                                      "Like Us", v::kLinkButton, 28);
    like.AddListener([&hub] { hub.OnLikeButton(); });
    engine::Button& rate = MakeButton(world, uiRoot, "RateButton",
                                      Corner({1, 0}, {1, 0}, link, {-edge, t ? low : 8.0f}),
                                      "Rate Game", v::kLinkButton, 28);
    rate.AddListener([&hub] { hub.OnRateButton(); });
}

// The options dialog, last under the root so it covers everything; its first label is the
// question.
void BuildOptionMenu(World& world, GameObject& uiRoot, HubManager& hub, const TouchPlan* t) {
    GameObject& modal =
        MakeImage(world, uiRoot, "OptionMenu", Fill(), look::kModalBackdrop).gameObject();
    // A touch dialog is narrower; on a screen on its side it stands above a notice's place.
    const float width = t ? 740 : 860, half = t ? 175 : 190, button = t ? 330 : 340;
    Place place = At({0.5f, 0.5f}, {width, 720});
    if (t && !t->upright) place = Corner({0.5f, 0}, {0.5f, 0}, {width, 690}, {0, 88});
    GameObject& dialog = MakeImage(world, modal, "Dialog", place, look::kDialog).gameObject();
    MakeLabel(world, dialog, "Message", At({0.5f, 1}, {width - 60, 160}, {0, -110}),
              "Return to Main Menu?", 48);
    engine::Button& toMenu =
        MakeButton(world, dialog, "MainMenuButton", At({0.5f, 1}, {button, 100}, {-half, -250}),
                   "Main Menu", look::kLeaveButton);
    toMenu.AddListener([&hub] { hub.ToMainMenu(); });
    engine::Button& cancel =
        MakeButton(world, dialog, "CancelButton", At({0.5f, 1}, {button, 100}, {half, -250}),
                   "Cancel", look::kButton);
    cancel.AddListener([&hub] { hub.OnOption(); });
    // Below the question and its answers.
    BuildSoundRows(world, dialog, -20, t ? SoundRowsFit::Touch : SoundRowsFit::Wide);
    modal.SetActive(false);
    hub.optionMenu = &modal;
}

}  // namespace

void BuildHub(engine::Engine& engine) {
    World& world = engine.world();
    const SceneFrame frame = BuildSceneFrame(world, v::kOverviewPosition, v::kOverviewLookAt);
    GameObject& uiRoot = *frame.uiRoot;
    // A phone or a tablet gets the touch layout, made in its own units (TouchScreen).
    std::optional<TouchPlan> touch;
    if (TouchScreen::Of(world)) {
        touch = TouchPlan{TouchScreen::UnitsOf(world)};
        touch->upright = touch->size.y > touch->size.x;
        if (auto* fit = uiRoot.GetComponent<CanvasFit>()) {
            fit->touch = true;
            fit->Fit();
        }
    }
    const TouchPlan* t = touch ? &*touch : nullptr;
    if (auto* camera = frame.camera->GetComponent<engine::Camera>()) camera->clearColor = v::kSky;
    frame.camera->AddComponent<WideView>();  // an upright phone still sees every station

    GameObject& overview = world.CreateObject("OverviewWaypoint");
    overview.transform.localPosition = frame.camera->transform.localPosition;
    overview.transform.localRotation = frame.camera->transform.localRotation;

    const std::array<HubObject*, v::kStationCount> stations = BuildHubSet(world);

    // Before the manager, so a hint takes the Escape that dismisses it first.
    // A touch layout's hint stands above the corner controls at the foot of the screen.
    const Vec2 hintAt = t ? Vec2(10, t->upright ? 200.0f : 120.0f) : hint_values::kHubOffset;
    FirstHints& hints =
        BuildFirstHints(world, uiRoot, FirstHints::Place::Hub, hint_values::kHubSize, hintAt);
    HubManager& hub = world.CreateObject("HubManager").AddComponent<HubManager>();
    const Settings& settings = Settings::Of(world);
    hub.likeUrl = settings.likeLink;
    hub.rateUrl = settings.rateLink;
    hub.defaultCameraWayPoint = &overview;
    // Keys and gamepads reach the stations too: focused, Enter taps where each is drawn.
    for (HubObject* station : stations) {
        GameObject* body = &station->gameObject();
        body->AddComponent<engine::WorldFocus>().onScreen = [&hub, body](engine::Rect& ring,
                                                                         engine::Vec2& tapAt) {
            return hub.StationOnScreen(*body, ring, tapAt);
        };
    }

    engine::Text& cornerBitcoin = BuildCorner(world, uiRoot, hub, t);
    BuildControls(world, uiRoot, hub, t);

    std::array<Menu, v::kStationCount> menus;
    for (size_t i = 0; i < menus.size(); ++i) {
        Vec2 touchSize{0, 0};  // none: the wide menu, scaled on a touch screen
        if (t && i == kMission) touchSize = MissionTouchSize(*t);
        if (t && i == kAbility) touchSize = AbilityTouchSize(*t);
        if (t && i == kTower) touchSize = TowerTouchSize(*t);
        if (t && i == kLoot) touchSize = LootTouchSize(*t);
        if (t && i == kResearch) touchSize = ResearchTouchSize(*t);
        menus[i] = BuildMenu(world, uiRoot, *v::kStations[i], i != kMission, t, touchSize);
        stations[i]->menu = menus[i].root;
    }
    BuildMissionMenu(world, menus[kMission], hub, t);
    BuildTowerMenu(world, menus[kTower], static_cast<HubObjectTowerStat&>(*stations[kTower]), t);
    BuildLootMenu(world, menus[kLoot], t);
    BuildResearchMenu(world, menus[kResearch], t);
    if (t) {
        const float height = AbilityTouchSize(*t).y - v::kMenuContentTop;
        GameObject& slot = MakeRect(
            world, *menus[kAbility].root, "AbilityRows",
            {{0, 1}, {1, 1}, {0.5f, 1}, {0, -v::kMenuContentTop}, {-2 * kTouchRowsInset, height}});
        BuildAbilityRows(world, slot, AbilityRowSet::Hub, true, AbilityTouchColumns(*t));
    } else {
        BuildAbilityRows(
            world,
            BuildRowSlot(world, menus[kAbility], "AbilityRows",
                         int(AbilityRowsOf(AbilityRowSet::Hub).size()), v::kAbilityRowHeight),
            AbilityRowSet::Hub);
    }

    // One balance per menu that shows it, then the corner's.
    for (size_t i = kTower; i < menus.size(); ++i) hub.panelGoldText.push_back(menus[i].balance);
    hub.panelGoldText.push_back(&cornerBitcoin);

    BuildOptionMenu(world, uiRoot, hub, t);
    hints.covers = {hub.optionMenu};
}

}  // namespace scenes
