// The mission HUD's widgets and components: what the player reads and presses in a mission.
#include "game/scenes/game_hud.h"

#include <optional>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/ui/ui.h"
#include "game/economy/ability_container.h"
#include "game/economy/loot_container.h"
#include "game/economy/stat_container.h"
#include "game/economy/stats_helper.h"
#include "game/feedback/combat_text_manager.h"
#include "game/mission/loot_manager.h"
#include "game/scenes/ability_rows.h"
#include "game/scenes/game_hud_values.h"
#include "game/scenes/hint_values.h"
#include "game/scenes/hint_widgets.h"
#include "game/scenes/sound_rows.h"
#include "game/scenes/widgets.h"
#include "game/ui/canvas_fit.h"
#include "game/ui/field_framing.h"
#include "game/ui/game_camera.h"
#include "game/ui/game_ui.h"
#include "game/ui/mission_looks.h"
#include "game/ui/recap_menu.h"
#include "game/ui/row_looks.h"
#include "game/ui/touch_screen.h"

namespace scenes {

namespace {

namespace v = hud_values;
using engine::GameObject;
using engine::Vec2;

// Builds the mission screen under one "HUD" object and the camera that goes with it. BuildGameHud
// runs the builders in turn; they leave pointers in HudParts, which feeds the GameUI component at
// the end, and in GameHud, which goes back to the caller. The order of creation matters: it
// decides which widgets are drawn on top and which label fills which slot of a row, and later
// builders read what earlier ones stored. The two Find functions at the end look rows up again by
// the names the row builders gave them.
constexpr const char* kCombatTextPrefab = "CombatText";
constexpr const char* kHitEffectPrefab = "HitEffect";
constexpr float kRowHeight = 68;
constexpr float kStatRowGap = 8;
// Loot rows step by 68 + 1 = 69 units where stat rows step by 76. The panel is 630 units high, so
// nine loot rows fit, the last ending at 1 + 8 * 69 + 68 = 621.
constexpr float kLootRowGap = 1;

// What the builders below gather for the GameUI component, which is added last.
struct HudParts {
    std::vector<GameObject*> panels;
    std::vector<engine::Button*> buttons;
    std::vector<engine::Text*> currenciesText;
    GameObject* hitpointBar = nullptr;
    engine::Text* hitpointText = nullptr;
    engine::Text* currentWaveText = nullptr;
    engine::Text* enemiesRemainingText = nullptr;
    GameObject* lootContainer = nullptr;
    std::vector<engine::Image*> tabImages;
    std::vector<GameObject*> tabMarks;
    engine::Animator* waveZoom = nullptr;
};

// A phone's or a tablet's HUD, in touch units (half a logical pixel): three rows of the top
// band over the field, and the panel across the bottom of an upright screen or down the right
// of a screen on its side. Every control is at least kTap high.
struct TouchPlan {
    static constexpr float kTap = 90;
    // The advert banner's strip at the top centre, then the top band's three rows of 94.
    static constexpr float kStrip = kBannerStripSize.y + 4;
    static constexpr float kBand = kStrip + 290;
    static constexpr float kRow = 92, kRowGap = 2;
    static constexpr float kTabs = 100;  // an upright screen's row of tabs
    static constexpr float kSide = 990;  // the side panel of a screen on its side
    static constexpr float kTabColumn = 210;
    static constexpr float kMenu = kTabs + 8 * (kRow + kRowGap) + 4;  // upright
    Vec2 size;
    bool upright = false;
    float BandWidth() const { return upright ? size.x : size.x - kSide; }
    // The row of the top band, 0..2, as a distance below the top edge.
    static float RowTop(int row) { return kStrip + 8 + float(row) * 94; }
    // A side panel below the banner's strip holds its eight rows with no room between them.
    float Row() const { return upright ? kRow : 88; }
    float RowGap() const { return upright ? kRowGap : 0.5f; }
};

// The HUD's rows: 10 units in from each side, 56 units high.
Place RowAt(float top, float height, float inset = 10) {
    return RowAcross(top, height, inset);
}
Place InRow(float x, float width, float height = 56) {
    return LeftInRow(x, width, height);
}

// Shared by the row builders and the Find functions below, so that the name given to a row and the
// name searched for cannot drift apart.
std::string RowName(std::string_view prefix, std::string_view kind) {
    std::string name(prefix);
    name += kind;
    return name;
}

// Template for the floating combat texts: a scaled root with a text and an icon as children. It is
// registered as a prefab under kCombatTextPrefab, the name CombatTextManager is given later.
GameObject& BuildCombatTextTemplate(engine::World& world) {
    GameObject& root = world.CreateObject(kCombatTextPrefab);
    root.transform.localScale = {v::kCombatTextScale, v::kCombatTextScale, v::kCombatTextScale};
    GameObject& label = world.CreateObject("Text", &root);
    // The root's scale also multiplies a child's position, so the lift is divided by it first.
    // With a scale of 0.01, a lift of 1 is stored as 100 and comes out as 1 again.
    label.transform.localPosition = {0, v::kCombatTextLift / v::kCombatTextScale, 0};
    label.AddComponent<engine::RectTransform>().sizeDelta = v::kCombatTextSize;
    auto& text = label.AddComponent<engine::Text>();
    text.worldSpace = true;
    text.fontSize = float(v::kCombatTextFontSize);
    text.color = v::kCombatTextMain;
    GameObject& icon = world.CreateObject("Icon", &root);
    icon.AddComponent<engine::RectTransform>().sizeDelta = v::kCombatIconSize;
    auto& image = icon.AddComponent<engine::Image>();
    image.raycastTarget = false;
    image.worldSpace = true;
    return root;
}

GameObject& BuildHitEffectTemplate(engine::World& world) {
    GameObject& o = world.CreateObject(kHitEffectPrefab);
    engine::EmitterSettings s;
    // No steady stream: the particles come in a single burst, and maxParticles equals the burst,
    // so there is room for exactly that many.
    s.rate = 0;
    s.burst = v::kHitEffectBurst;
    // Particle lifetime and emitter duration both follow GameUI's constant, so the effect's length
    // is changed in one place, there.
    s.lifetime = GameUI::VFX_LIFETIME;
    s.startSpeed = v::kHitEffectSpeed;
    s.startSize = v::kHitEffectSize;
    s.startColor = v::kHitEffectStart;
    s.endColor = v::kHitEffectEnd;
    s.duration = GameUI::VFX_LIFETIME;
    s.maxParticles = v::kHitEffectBurst;
    s.shapeRadius = v::kHitEffectRadius;
    o.AddComponent<engine::ParticleSystem>(s);
    return o;
}

void BuildCurrencies(engine::World& world, GameObject& hud, HudParts& ui, const TouchPlan* t) {
    if (t) {
        // Side by side across the band's first row.
        const float width = t->BandWidth() - 16;
        GameObject& box =
            MakeRect(world, hud, "Currencies",
                     Corner({0, 1}, {0, 1}, {width, TouchPlan::kTap}, {8, -TouchPlan::RowTop(0)}));
        AddBalanceFlash(world, box);
        ui.currenciesText.assign(size_t(kCurrencyCount), nullptr);
        const char* icons[kCurrencyCount] = {"bitcoin", "ethereum"};
        const float half = width / 2;
        for (int c = 0; c < kCurrencyCount; ++c) {
            const std::string name(kCurrencyNames[size_t(c)]);
            GameObject& row = MakeRect(
                world, box, name,
                Corner({0, 0.5f}, {0, 0.5f}, {half - 8, TouchPlan::kTap}, {float(c) * half, 0}));
            MakeImage(world, row, name + "Icon", InRow(0, 40, 40), {1, 1, 1, 1}, icons[c]);
            MakeLabel(world, row, name + "Caption", InRow(46, 136, 60), name, v::kCaptionFont,
                      v::kCaption, engine::TextAlign::Left);
            ui.currenciesText[size_t(c)] =
                &MakeLabel(world, row, name + "Text", InRow(184, half - 192, 60), "0",
                           v::kRowFont + 2, {1, 1, 1, 1}, engine::TextAlign::Right);
        }
        return;
    }
    GameObject& box = MakeRect(world, hud, "Currencies",
                               Corner({0, 1}, {0, 1}, {440, 112}, {v::kEdgeMargin, -v::kTopRow}));
    AddBalanceFlash(world, box);
    ui.currenciesText.assign(size_t(kCurrencyCount), nullptr);
    const char* icons[kCurrencyCount] = {"bitcoin", "ethereum"};
    for (int c = 0; c < kCurrencyCount; ++c) {
        const std::string name(kCurrencyNames[size_t(c)]);
        GameObject& row = MakeRect(world, box, name, RowAt(float(c) * 56, 52, 0));
        MakeImage(world, row, name + "Icon", InRow(0, 44, 44), {1, 1, 1, 1}, icons[c]);
        MakeLabel(world, row, name + "Caption", InRow(54, 170, 52), name, v::kCaptionFont,
                  v::kCaption, engine::TextAlign::Left);
        ui.currenciesText[size_t(c)] =
            &MakeLabel(world, row, name + "Text", InRow(224, 216, 52), "0", v::kLabelFont,
                       {1, 1, 1, 1}, engine::TextAlign::Right);
    }
}

void BuildHitpointBar(engine::World& world, GameObject& hud, HudParts& ui, const TouchPlan* t) {
    Place caption = Corner({0, 1}, {0.5f, 1}, {400, 34}, {v::kTopCentre, -v::kTopRow});
    Vec2 barSize = v::kHitpointBarSize;
    Vec2 barAt{v::kTopCentre, -v::kTopRow - 36};
    Vec2 barPivot{0.5f, 1};
    float font = v::kLabelFont;
    if (t) {
        // The band's third row: the caption, then the bar up to the time controls (upright).
        const float top = TouchPlan::RowTop(2);
        caption = Corner({0, 1}, {0, 1}, {120, TouchPlan::kTap}, {8, -top});
        const float timeWidth = t->upright ? 4 * TouchPlan::kTap + 30 + 8 : 0;
        barSize = {t->BandWidth() - 136 - 16 - timeWidth, 60};
        barPivot = {0, 1};
        barAt = {136, -top - 15};
        font = v::kRowFont;
    }
    MakeLabel(world, hud, "FirewallCaption", caption, "Firewall", v::kCaptionFont, v::kCaption);
    MakeImage(
        world, hud, "HitpointTrack",
        Corner({0, 1}, barPivot, barSize + Vec2(2, 2) * v::kHitpointTrackLine,
               barAt + Vec2(barPivot.x == 0 ? -v::kHitpointTrackLine : 0, v::kHitpointTrackLine)),
        v::kHitpointTrack)
        .raycastTarget = false;
    GameObject& frame = MakeImage(world, hud, "HitpointFrame",
                                  Corner({0, 1}, barPivot, barSize, barAt), v::kHitpointFrame)
                            .gameObject();
    // Pivot at the left edge, so the horizontal scale fills the bar from the left.
    const Vec2 inner = barSize - Vec2(8, 8);
    GameObject& bar = MakeImage(world, frame, "HitpointBar",
                                Corner({0, 0.5f}, {0, 0.5f}, inner, {4, 0}), v::kHitpointHealthy)
                          .gameObject();
    // A sibling drawn over the bar, so the fill's scale never squeezes the numbers.
    ui.hitpointBar = &bar;
    ui.hitpointText = &MakeLabel(world, frame, "HitpointText", Fill(), "", font);
}

void BuildWaveLabels(engine::World& world, GameObject& hud, HudParts& ui, const TouchPlan* t) {
    if (t) {
        // The band's second row, left: "Wave" and its number, then "Incoming" and its count.
        const float top = TouchPlan::RowTop(1);
        const float h = TouchPlan::kTap;
        GameObject& wave =
            MakeRect(world, hud, "WavePanel", Corner({0, 1}, {0, 1}, {200, h}, {8, -top}));
        MakeLabel(world, wave, "WaveCaption", InRow(0, 80, h), "Wave", v::kCaptionFont, v::kCaption,
                  engine::TextAlign::Right);
        ui.currentWaveText = &MakeLabel(world, wave, "WaveText", InRow(88, 112, h), "0", 40,
                                        {1, 1, 1, 1}, engine::TextAlign::Left);
        ui.waveZoom = &ui.currentWaveText->gameObject().AddComponent<engine::Animator>();
        engine::AddZoomState(*ui.waveZoom, v::kWaveZoomDuration, v::kWaveZoomPeak);
        GameObject& enemies =
            MakeRect(world, hud, "EnemiesPanel", Corner({0, 1}, {0, 1}, {260, h}, {216, -top}));
        MakeLabel(world, enemies, "EnemiesCaption", InRow(0, 134, h), "Incoming", v::kCaptionFont,
                  v::kCaption, engine::TextAlign::Right);
        ui.enemiesRemainingText = &MakeLabel(world, enemies, "EnemiesText", InRow(142, 118, h), "0",
                                             40, {1, 1, 1, 1}, engine::TextAlign::Left);
        return;
    }
    GameObject& wave =
        MakeRect(world, hud, "WavePanel",
                 Corner({0, 1}, {0.5f, 1}, {300, 64}, {v::kTopCentre - 150, -v::kTopRow - 100}));
    MakeLabel(world, wave, "WaveCaption", InRow(0, 130, 60), "Wave", v::kCaptionFont, v::kCaption,
              engine::TextAlign::Right);
    ui.currentWaveText = &MakeLabel(world, wave, "WaveText", InRow(140, 160, 60), "0", 44,
                                    {1, 1, 1, 1}, engine::TextAlign::Left);
    ui.waveZoom = &ui.currentWaveText->gameObject().AddComponent<engine::Animator>();
    engine::AddZoomState(*ui.waveZoom, v::kWaveZoomDuration, v::kWaveZoomPeak);

    GameObject& enemies =
        MakeRect(world, hud, "EnemiesPanel",
                 Corner({0, 1}, {0.5f, 1}, {300, 64}, {v::kTopCentre + 150, -v::kTopRow - 100}));
    MakeLabel(world, enemies, "EnemiesCaption", InRow(0, 150, 60), "Incoming", v::kCaptionFont,
              v::kCaption, engine::TextAlign::Right);
    ui.enemiesRemainingText = &MakeLabel(world, enemies, "EnemiesText", InRow(160, 140, 60), "0",
                                         44, {1, 1, 1, 1}, engine::TextAlign::Left);
}

// Hierarchy order gives the row's label slots: name, price (the button's caption), level, value.
StatContainer& BuildStatRow(engine::World& world, GameObject& panel, Stat stat,
                            const TouchPlan* t) {
    const bool touch = t != nullptr;
    const int i = Index(stat);
    const std::string_view name = kStatNames[size_t(i)];
    const float height = t ? t->Row() : kRowHeight;
    const float gap = t ? t->RowGap() : kStatRowGap;
    GameObject& row = MakeImage(world, panel, RowName("StatRow_", name),
                                RowAt(gap + float(i) * (height + gap), height), v::kRowBackground)
                          .gameObject();
    // Two lines: name, level and value above; what the stat does and the next level below.
    const float topHeight = touch ? 40 : 36, lowHeight = touch ? 36 : 28;
    const float blurbFont = touch ? v::kTouchSmallFont : v::kBlurbFont;
    const auto top = [&](float x, float w) {
        return Corner({0, 1}, {0, 1}, {w, topHeight}, {x, -3});
    };
    const auto low = [&](float x, float w) {
        return Corner({0, 0}, {0, 0}, {w, lowHeight}, {x, 3});
    };
    // A touch row gives the blurb more room and the button a finger's height.
    const float valueX = touch ? 344 : 326, valueWidth = touch ? 124 : 110;
    MakeLabel(world, row, "Name", top(14, 190), std::string(name), v::kRowFont, {1, 1, 1, 1},
              engine::TextAlign::Left);
    const Vec2 button = touch ? Vec2(216, TouchPlan::kTap - 2) : Vec2(190, 56);
    engine::Button& buy = MakeButton(
        world, row, "BuyButton", Corner({1, 0.5f}, {1, 0.5f}, button, {touch ? -2.0f : -8.0f, 0}),
        "Buy", v::kBuyButton, v::kRowFont);
    MakeLabel(world, row, "Level", top(210, 110), "Lv. 0", v::kRowFont, v::kCaption);
    MakeLabel(world, row, "Value", top(valueX, valueWidth), "", v::kRowFont);
    // Added after the row's four label slots, so the slots keep their order.
    MakeLabel(world, row, "Blurb", low(14, touch ? 326 : 300),
              std::string(v::kStatBlurbs[size_t(i)]), blurbFont, v::kCaption,
              engine::TextAlign::Left);
    StatPreview& preview = row.AddComponent<StatPreview>();
    preview.stat = stat;
    preview.next =
        &MakeLabel(world, row, "Next", low(valueX, valueWidth), "", blurbFont, v::kNextValue);
    StatAffordLook& afford = row.AddComponent<StatAffordLook>();
    afford.stat = stat;
    afford.button = buy.GetComponent<engine::Image>();
    afford.price = buy.gameObject().FindChild("Label")->GetComponent<engine::Text>();
    StatContainer& c = row.AddComponent<StatContainer>();
    c.stat = stat;
    return c;
}

// Slots: count, kind name, the sell caption (never rewritten), total value.
LootContainer& BuildLootRow(engine::World& world, GameObject& container, Loot loot,
                            const TouchPlan* t) {
    const bool touch = t != nullptr;
    const int i = Index(loot);
    const std::string_view name = kLootNames[size_t(i)];
    const float height = t ? t->Row() : kRowHeight;
    const float gap = t ? t->RowGap() : kLootRowGap;
    GameObject& row = MakeImage(world, container, RowName("LootRow_", name),
                                RowAt(gap + float(i) * (height + gap), height), v::kRowBackground)
                          .gameObject();
    std::string icon;
    if (const StatsHelper* stats = StatsHelper::Instance;
        stats && size_t(i) < stats->lootSprites.size())
        icon = stats->lootSprites[size_t(i)];
    MakeImage(world, row, "Icon", InRow(10, 48, 48), {1, 1, 1, 1}, icon).raycastTarget = false;
    MakeLabel(world, row, "Count", InRow(266, 100), "x 0", v::kRowFont);
    MakeLabel(world, row, "Name", InRow(66, 200), std::string(name), v::kRowFont, {1, 1, 1, 1},
              engine::TextAlign::Left);
    const Vec2 sell = touch ? Vec2(170, TouchPlan::kTap - 2) : Vec2(150, 56);
    MakeButton(world, row, "SellButton",
               Corner({1, 0.5f}, {1, 0.5f}, sell, {touch ? -2.0f : -8.0f, 0}), "Sell",
               v::kSellButton, v::kRowFont);
    MakeLabel(world, row, "Value", InRow(370, 110), "0", v::kRowFont, v::kTitle);
    LootContainer& c = row.AddComponent<LootContainer>();
    c.loot = loot;
    return c;
}

// A touch layout's tab, upright (a row across the panel) or on its side (a column at its left).
Place TouchTab(const TouchPlan& t, size_t i) {
    if (t.upright) {
        const float a = float(i) / 3, b = float(i + 1) / 3;
        return {{a, 0}, {b, 1}, {0.5f, 0.5f}, {0, 0}, {-8, -8}};
    }
    return Corner({0, 1}, {0, 1}, {TouchPlan::kTabColumn, TouchPlan::kTap + 4},
                  {0, -float(i) * (TouchPlan::kTap + 12)});
}

void BuildMenus(engine::World& world, GameObject& hud, HudParts& ui, GameHud& out,
                const TouchPlan* t) {
    Place menuPlace = Corner({1, 0}, {1, 0}, {660, 720}, {-v::kEdgeMargin, 40});
    Place tabsPlace{{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 80}};
    Place areaPlace{{0, 0}, {1, 1}, {0.5f, 0}, {0, 0}, {0, -90}};
    if (t && t->upright) {
        menuPlace = {{0, 0}, {1, 0}, {0.5f, 0}, {0, 8}, {-16, TouchPlan::kMenu}};
        tabsPlace = {{0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, TouchPlan::kTabs}};
        areaPlace = {{0, 0}, {1, 1}, {0.5f, 0}, {0, 0}, {0, -TouchPlan::kTabs}};
    } else if (t) {
        menuPlace = {{1, 0},
                     {1, 1},
                     {1, 0.5f},
                     {-8, -TouchPlan::kStrip / 2 - 2},
                     {TouchPlan::kSide - 16, -TouchPlan::kStrip - 12}};
        tabsPlace = {{0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {TouchPlan::kTabColumn, 0}};
        areaPlace = {{0, 0}, {1, 1}, {1, 0.5f}, {0, 0}, {-TouchPlan::kTabColumn - 10, 0}};
    }
    GameObject& menu = MakeRect(world, hud, "UpgradeMenu", menuPlace);
    GameObject& tabs = MakeRect(world, menu, "Tabs", tabsPlace);
    GameObject& area = MakeRect(world, menu, "Panels", areaPlace);
    const char* panelNames[] = {"StatPanel", "LootPanel", "AbilityPanel"};
    for (size_t i = 0; i < v::kTabLabels.size(); ++i) {
        const float x = (float(i) - 1) * 220;
        engine::Button& tab = MakeButton(world, tabs, std::string(v::kTabLabels[i]) + "Tab",
                                         t ? TouchTab(*t, i) : At({0.5f, 0.5f}, {210, 70}, {x, 0}),
                                         std::string(v::kTabLabels[i]), v::kButton);
        ui.buttons.push_back(&tab);
        ui.tabImages.push_back(tab.GetComponent<engine::Image>());
        engine::Image& mark = MakeImage(world, tab.gameObject(), "OpenMark",
                                        {{0, 0}, {1, 0}, {0.5f, 0}, {0, -8}, {0, 6}}, v::kTitle);
        mark.raycastTarget = false;
        ui.tabMarks.push_back(&mark.gameObject());
        ui.panels.push_back(
            &MakeImage(world, area, panelNames[i], Fill(), v::kPanelBackground).gameObject());
        if (i == 1) {
            // Unsold loot that would pay for an upgrade: a dot in the tab's corner.
            engine::Image& dot =
                MakeImage(world, tab.gameObject(), "SellMark",
                          Corner({1, 1}, {1, 1}, {26, 26}, {-8, -8}), v::kTitle, "star");
            dot.raycastTarget = false;
            dot.gameObject().SetActive(false);
            tabs.AddComponent<LootTabMark>().mark = &dot.gameObject();
        }
    }
    for (int s = 0; s < kStatCount; ++s)
        out.statRows[size_t(s)] = &BuildStatRow(world, *ui.panels[0], Stat(s), t);
    ui.lootContainer = &MakeRect(world, *ui.panels[1], "LootContainer", Fill());
    for (int l = 0; l < kLootCount; ++l)
        out.lootRows[size_t(l)] = &BuildLootRow(world, *ui.lootContainer, Loot(l), t);
    BuildAbilityRows(world, *ui.panels[2], AbilityRowSet::Mission, t != nullptr);
    out.shockWaveRow = FindAbilityRow(*ui.panels[2], Ability::ShockWave);
    out.landMineRow = FindAbilityRow(*ui.panels[2], Ability::LandMine);
    // Shown while the research is complete (the director and the tower's step decide).
    if (out.shockWaveRow) out.shockWaveRow->gameObject().SetActive(false);
}

void BuildTimePanel(engine::World& world, GameObject& hud, GameHud& out, const TouchPlan* t) {
    const float kSize = t ? TouchPlan::kTap : 110, kGap = t ? 6 : 10, pad = t ? 4 : 10;
    const float width = 4 * kSize + 3 * kGap;
    Place place = Corner({1, 1}, {1, 1}, {width + 20, kSize + 20}, {-v::kEdgeMargin, -168});
    // A touch screen on its side holds them two by two under the tabs.
    const bool square = t && !t->upright;
    if (t && t->upright)
        place = Corner({1, 1}, {1, 1}, {width + 2 * pad, kSize + 2 * pad},
                       {-4, -TouchPlan::RowTop(2) + pad});
    else if (square)
        place = Corner({1, 0}, {0, 0}, {TouchPlan::kTabColumn, 2 * kSize + kGap + 2 * pad},
                       {-(TouchPlan::kSide - 8), 8 + TouchPlan::kTap + 12});
    // Its children are the time buttons and nothing else: the director locks them all.
    GameObject& panel = MakeImage(world, hud, "TimePanel", place, v::kPanelBackground).gameObject();
    const char* names[] = {"PauseButton", "Speed1Button", "Speed2Button", "Speed4Button"};
    for (size_t i = 0; i < 4; ++i) {
        Place at =
            Corner({0, 0.5f}, {0, 0.5f}, {kSize, kSize}, {pad + float(i) * (kSize + kGap), 0});
        if (square) {
            const float cell = (TouchPlan::kTabColumn - 2 * pad - kGap) / 2;
            at = Corner({0, 1}, {0, 1}, {cell, kSize},
                        {pad + float(i % 2) * (cell + kGap), -pad - float(i / 2) * (kSize + kGap)});
        }
        out.timeButtons[i] =
            &MakeButton(world, panel, names[i], at, std::string(v::kTimeLabels[i]), v::kButton, 40);
        out.timeAmounts[i] = v::kTimeAmounts[i];
    }
    out.timePanel = &panel;
}

// The big centred texts over the field: the wave banner and "Paused".
void BuildFieldNotices(engine::World& world, GameObject& hud, HudParts& ui, GameHud& out,
                       const TouchPlan* t) {
    const float x = (1920 - v::kSidebarWidth) * 0.5f;
    Place bannerPlace = Corner({0, 1}, {0.5f, 0.5f}, {1000, 110}, {x, -v::kFieldTop - 90});
    Place pausedPlace = Corner({0, 0}, {0.5f, 0.5f}, {600, 110}, {x, 150});
    float bannerFont = 84, pausedFont = 76;
    if (t) {
        // Over the field, below the band and above the panel.
        const float mid = t->BandWidth() / 2;
        bannerPlace =
            Corner({0, 1}, {0.5f, 0.5f}, {t->BandWidth() - 40, 100}, {mid, -TouchPlan::kBand - 70});
        // Between the banner and a hint's place at the foot of the field.
        pausedPlace =
            Corner({0, 1}, {0.5f, 0.5f}, {t->BandWidth() - 40, 80}, {mid, -TouchPlan::kBand - 180});
        bannerFont = 64;
        pausedFont = 60;
    }
    WaveBanner& banner = hud.AddComponent<WaveBanner>();
    banner.waveZoom = ui.waveZoom;
    banner.label = &MakeLabel(world, hud, "WaveBanner", bannerPlace, "", bannerFont, v::kTitle);
    banner.seconds = v::kWaveBannerSeconds;
    engine::Text& paused = MakeLabel(world, hud, "PausedLabel", pausedPlace, "Paused", pausedFont);
    paused.gameObject().SetActive(false);

    HudMarks& marks = hud.AddComponent<HudMarks>();
    marks.panels = ui.panels;
    marks.tabs = ui.tabImages;
    marks.tabMarks = ui.tabMarks;
    for (size_t i = 0; i < out.timeButtons.size(); ++i) {
        marks.speeds[i] =
            out.timeButtons[i] ? out.timeButtons[i]->GetComponent<engine::Image>() : nullptr;
        marks.amounts[i] = out.timeAmounts[i];
    }
    marks.paused = &paused.gameObject();
    marks.on = v::kButton;
    marks.off = v::kButtonIdle;
}

// A full-screen backdrop that takes every press, with a dialog box in the middle.
// A touch layout's dialog stands clear of the notices at the foot of the field: at the top of
// an upright screen, over the side panel of a screen on its side.
GameObject& BuildModal(engine::World& world, GameObject& hud, std::string name, Vec2 size,
                       const TouchPlan* t) {
    GameObject& modal =
        MakeImage(world, hud, std::move(name), Fill(), v::kModalBackdrop).gameObject();
    Place place = At({0.5f, 0.5f}, size);
    if (t && t->upright)
        place = Corner({0.5f, 1}, {0.5f, 1}, size, {0, -4});
    else if (t)
        place = At({1, 0.5f}, size, {-TouchPlan::kSide / 2, 0});
    MakeImage(world, modal, "Dialog", place, v::kDialog);
    return modal;
}

// A touch layout's dialogs are as wide as an upright phone leaves room for.
constexpr float kTouchDialogWidth = 740;

void BuildLeavePanel(engine::World& world, GameObject& hud, GameHud& out, const TouchPlan* t) {
    const bool touch = t != nullptr;
    const float width = touch ? kTouchDialogWidth : 940;
    const float half = touch ? 175 : 200, button = touch ? 330 : 360;
    GameObject& modal = BuildModal(world, hud, "OptionMenu", {width, touch ? 720.0f : 760.0f}, t);
    GameObject& dialog = *modal.FindChild("Dialog");
    // The first label: the director writes the reward preview here.
    MakeLabel(world, dialog, "Message", At({0.5f, 1}, {width - 60, 200}, {0, -130}),
              "Leaving now will reward you 0 Bitcoin", touch ? 34 : 40);
    out.confirmLeaveButton =
        &MakeButton(world, dialog, "ConfirmLeaveButton",
                    At({0.5f, 1}, {button, 100}, {-half, -290}), "Leave Mission", v::kLeaveButton);
    out.cancelLeaveButton =
        &MakeButton(world, dialog, "CancelLeaveButton", At({0.5f, 1}, {button, 100}, {half, -290}),
                    "Keep Playing", v::kButton);
    // Below the question and its answers.
    BuildSoundRows(world, dialog, -40, touch ? SoundRowsFit::Touch : SoundRowsFit::Wide);
    modal.SetActive(false);
    out.optionMenu = &modal;
}

void BuildRecapPanel(engine::World& world, GameObject& hud, GameHud& out, const TouchPlan* t) {
    const bool touch = t != nullptr;
    const float width = touch ? kTouchDialogWidth : 940;
    const float text = width - 60;
    GameObject& modal = BuildModal(world, hud, "RecapMenu", {width, touch ? 700.0f : 640.0f}, t);
    RecapMenu& recap = modal.AddComponent<RecapMenu>();
    GameObject& dialog = *modal.FindChild("Dialog");
    MakeLabel(world, dialog, "Title", At({0.5f, 1}, {text, 90}, {0, -70}), "Firewall Destroyed", 56,
              v::kTitle);
    MakeLabel(world, dialog, "Message", At({0.5f, 1}, {text, touch ? 130.0f : 110.0f}, {0, -175}),
              "The mission is over. Your Bitcoin for the waves you held has been paid.",
              touch ? 30 : 34);
    // What the mission did, beside the texts above.
    RecapSummary& summary = modal.AddComponent<RecapSummary>();
    const float lineWidth = touch ? 330 : 420, lineX = touch ? 170 : 215;
    const float down = touch ? 20 : 0;  // below the touch message's third line
    const auto line = [&](const char* name, float x, float y, engine::Color c) {
        return &MakeLabel(world, dialog, name, At({0.5f, 1}, {lineWidth, 50}, {x, y - down}), "",
                          touch ? 30 : 32, c);
    };
    summary.waves = line("RecapWaves", -lineX, -265, {1, 1, 1, 1});
    summary.kills = line("RecapKills", lineX, -265, {1, 1, 1, 1});
    summary.paid = line("RecapPaid", -lineX, -325, v::kTitle);
    summary.loot = line("RecapLoot", lineX, -325, {1, 1, 1, 1});
    summary.best =
        &MakeLabel(world, dialog, "RecapBest", At({0.5f, 1}, {600, 60}, {0, -395 - down}),
                   "New best!", 44, v::kNewBest);
    summary.best->gameObject().SetActive(false);
    summary.checkpoint =
        &MakeLabel(world, dialog, "RecapCheckpoint",
                   At({0.5f, 1}, {text, touch ? 90.0f : 60.0f}, {0, touch ? -500.0f : -462.0f}), "",
                   touch ? v::kTouchSmallFont : 26, v::kCaption);
    engine::Button& back =
        MakeButton(world, dialog, "BackToHubButton", At({0.5f, 0}, {400, 100}, {0, 80}),
                   "Back to Hub", v::kButton);
    back.AddListener([&recap] { recap.ToMenu(); });
    modal.SetActive(false);
    out.recapMenu = &modal;
}

}  // namespace

GameHud BuildGameHud(engine::World& world, GameObject& uiRoot) {
    GameHud out;
    out.uiRoot = &uiRoot;
    world.RegisterPrefab(kCombatTextPrefab, BuildCombatTextTemplate);
    world.RegisterPrefab(kHitEffectPrefab, BuildHitEffectTemplate);

    // The rows are built before the GameUI component, so they start (and gather their labels)
    // before the HUD hides the locked loot rows.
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
    GameObject& hud = MakeRect(world, uiRoot, "HUD", Fill());
    // The panel's backdrop and the band over the field, and the part of the screen the field is
    // framed in (the camera's FieldFraming reads it) between them.
    Place sidebar{{1, 0}, {1, 1}, {1, 0.5f}, {0, 0}, {v::kSidebarWidth, 0}};
    Place band{{0, 1}, {1, 1}, {0, 1}, {0, 0}, {-v::kSidebarWidth, v::kFieldTop - 10}};
    Place field{{0, 0}, {1, 1}, {0, 0}, {0, 0}, {-v::kSidebarWidth, -v::kFieldTop}};
    if (t && t->upright) {
        const float menu = TouchPlan::kMenu + 16;
        sidebar = {{0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, menu}};
        band = {{0, 1}, {1, 1}, {0, 1}, {0, 0}, {0, TouchPlan::kBand}};
        field = {{0, 0}, {1, 1}, {0, 0}, {0, menu}, {0, -TouchPlan::kBand - menu}};
    } else if (t) {
        sidebar.size.x = TouchPlan::kSide;
        band = {{0, 1}, {1, 1}, {0, 1}, {0, 0}, {-TouchPlan::kSide, TouchPlan::kBand}};
        field = {{0, 0}, {1, 1}, {0, 0}, {0, 0}, {-TouchPlan::kSide, -TouchPlan::kBand}};
    }
    MakeImage(world, hud, "Sidebar", sidebar, v::kSidebar).raycastTarget = false;
    // The top rows stand on a band of their own, so no enemy walks under them.
    MakeImage(world, hud, "TopBand", band, v::kTopBand).raycastTarget = false;
    out.fieldArea = &MakeRect(world, hud, "FieldArea", field);
    HudParts ui;
    BuildCurrencies(world, hud, ui, t);
    BuildHitpointBar(world, hud, ui, t);
    BuildWaveLabels(world, hud, ui, t);
    BuildMenus(world, hud, ui, out, t);
    BuildTimePanel(world, hud, out, t);
    BuildFieldNotices(world, hud, ui, out, t);

    Place optionsPlace = Corner({1, 1}, {1, 1}, {220, 80}, {-v::kEdgeMargin, -v::kTopRow});
    if (t && t->upright)
        optionsPlace = Corner({1, 1}, {1, 1}, {200, TouchPlan::kTap}, {-8, -TouchPlan::RowTop(1)});
    else if (t)
        optionsPlace = Corner({1, 0}, {0, 0}, {TouchPlan::kTabColumn, TouchPlan::kTap},
                              {-(TouchPlan::kSide - 8), 8});
    engine::Button& options =
        MakeButton(world, hud, "OptionButton", optionsPlace, "Options", v::kButton);
    out.optionButton = &options;
    // A touch layout's hint spans the field's width, above a notice's place at its foot.
    Vec2 hintSize = hint_values::kMissionSize, hintAt = hint_values::kMissionOffset;
    if (t) {
        hintSize = {t->BandWidth() - 16, 110};
        hintAt = {8, (t->upright ? TouchPlan::kMenu + 16 : 0) + 96};
    }
    FirstHints& hints = BuildFirstHints(world, hud, FirstHints::Place::Mission, hintSize, hintAt);

    BuildLeavePanel(world, hud, out, t);
    BuildRecapPanel(world, hud, out, t);
    hints.covers = {out.optionMenu, out.recapMenu};
    // Notices go at the bottom of the field, over everything but never over the HUD.
    // A touch layout's area has the field's width, so the notice fits in it.
    if (t) field = {{0, 0}, {0, 1}, {0, 0}, {0, field.position.y}, {t->BandWidth(), field.size.y}};
    MakeRect(world, hud, "NoticeArea", field);

    GameObject& origin = world.CreateObject("HitEffectOrigin");
    origin.transform.localPosition = v::kHitEffectOrigin;

    GameObject& loot = world.CreateObject("LootManager");
    out.lootManager = &loot.AddComponent<LootManager>();
    out.lootManager->lootContainer = ui.lootContainer;

    GameObject& texts = world.CreateObject("CombatTextContainer");
    CombatTextManager& combat = texts.AddComponent<CombatTextManager>();
    combat.combatTextContainer = &texts;
    combat.combatTextPrefab = kCombatTextPrefab;
    combat.mainColor = v::kCombatTextMain;
    out.combatTextManager = &combat;

    GameUI& gameUI = hud.AddComponent<GameUI>();
    gameUI.panels = ui.panels;
    gameUI.buttons = ui.buttons;
    gameUI.currenciesText = ui.currenciesText;
    gameUI.hitpointBar = ui.hitpointBar;
    gameUI.hitpointText = ui.hitpointText;
    gameUI.hitpointHealthy = v::kHitpointHealthy;
    gameUI.hitpointDieing = v::kHitpointDieing;
    gameUI.Vfx = kHitEffectPrefab;
    gameUI.origin = &origin;
    gameUI.firewallNormal = v::kFirewallNormal;
    gameUI.firewallGameOver = v::kFirewallGameOver;
    gameUI.shockWaveBtn = out.shockWaveRow ? &out.shockWaveRow->gameObject() : nullptr;
    gameUI.currentWaveText = ui.currentWaveText;
    gameUI.enemiesRemainingText = ui.enemiesRemainingText;
    gameUI.lootContainer = ui.lootContainer;
    for (size_t i = 0; i < gameUI.buttons.size(); ++i)
        gameUI.buttons[i]->AddListener([&gameUI, i] { gameUI.NavigateTo(int(i)); });
    out.gameUI = &gameUI;
    return out;
}

// Adds the camera's components in the order they should act: placing, framing, then shake. Without
// a field area the framing is left out and the rest still works.
GameCamera& AddGameCamera(GameObject& camera, GameObject* fieldArea) {
    GameCamera& c = camera.AddComponent<GameCamera>();
    c.offset = v::kCameraOffset;
    c.sensitivity = v::kCameraSensitivity;
    c.currentX = v::kCameraStartX;
    // Called after offset and currentX are set, so that the camera starts from these values and
    // not from the defaults.
    c.Place();
    if (fieldArea) {
        FieldFraming& framing = camera.AddComponent<FieldFraming>();
        framing.area = fieldArea->GetComponent<engine::RectTransform>();
        framing.radius = v::kFieldRadius;
    }
    // Past the ground's far edge (seen in tall windows) the sky is the HUD's dark blue.
    if (auto* eye = camera.GetComponent<engine::Camera>()) eye->clearColor = v::kSky;
    // After the placing and the framing, so the wobble is not undone.
    CameraShake& shake = camera.AddComponent<CameraShake>();
    // Connects the shake to a TowerGlow already in the world. If there is none yet, nothing is
    // linked and nothing here tries again, so build the tower before calling this.
    if (TowerGlow* glow = camera.world().FindObjectOfType<TowerGlow>()) glow->shake = &shake;
    return c;
}

// Returns the button only if a player could see it now: null for a stat out of range, a missing
// row or button, or one that is inactive itself or under an inactive parent, such as a hidden
// panel.
GameObject* FindStatBuyButton(engine::World& world, Stat stat) {
    const int i = Index(stat);
    // Checked before the name lookup, which would otherwise read outside kStatNames.
    if (i < 0 || i >= kStatCount) return nullptr;
    GameObject* row = world.Find(RowName("StatRow_", kStatNames[size_t(i)]));
    GameObject* button = row ? row->FindChild("BuyButton") : nullptr;
    return button && button->activeInHierarchy() ? button : nullptr;
}

// The same search for a loot row's "SellButton". Locked loot rows are hidden by the HUD, so for
// these it returns null as well.
GameObject* FindLootSellButton(engine::World& world, Loot loot) {
    const int i = Index(loot);
    if (i < 0 || i >= kLootCount) return nullptr;
    GameObject* row = world.Find(RowName("LootRow_", kLootNames[size_t(i)]));
    GameObject* button = row ? row->FindChild("SellButton") : nullptr;
    return button && button->activeInHierarchy() ? button : nullptr;
}

}  // namespace scenes
