// Every screen of the game at the window sizes and a phone's and a tablet's: the title screen, the
// hub and each station's menu, the mission at wave 30 with a strong record (each tab, the leave
// panel) and the recap. Each fails when a text runs out of its box or two widgets overlap. With
// FD_PICTURES_DIR naming a folder, the pictures are written there too.
#ifdef FD_HAVE_SDL_BACKEND

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/backend/headless/driver.h"
#include "engine/backend/headless/headless_platform.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/runtime/engine.h"
#include "engine/ui/ui.h"
#include "game/economy/stats_helper.h"
#include "game/mission/game_manager.h"
#include "game/progress/the_tower.h"
#include "game/scenes/scenes.h"
#include "game/ui/hub_manager.h"
#include "game/ui/hub_object.h"
#include "game/ui/toaster.h"
#include "tests/game/look/layout_check.h"
#include "tests/game/look/screen_pictures.h"
#include "tests/game/recording_games_service.h"

namespace {

using engine::Vec2;

// A screen as a device shows it: its size in logical pixels and its device scale. A touch
// screen (scale above 1) is checked for sizes a finger presses and an eye reads too.
struct Screen {
    Vec2 logical;
    float scale = 1;
    Vec2 pixels() const { return logical * scale; }
};

class ScreensLayout : public ::testing::TestWithParam<Screen> {
  protected:
    engine::HeadlessPlatform platform;
    std::unique_ptr<engine::Engine> engine;
    std::unique_ptr<engine::HeadlessDriver> driver;
    gametest::RecordingGamesService service;
    std::unique_ptr<looktest::ScreenPictures> pictures;

    void SetUp() override {
        engine::Log::SetQuiet(true);
        GamesService::SetInstance(&service);
        platform.SetScreenSize(GetParam().pixels());
        platform.SetDeviceScale(GetParam().scale);
        engine = std::make_unique<engine::Engine>(platform, 7);
        driver = std::make_unique<engine::HeadlessDriver>(*engine, platform);
        RegisterGameScenes(*engine);
        engine->LoadSceneNow(kStartupScene);
        engine->Step();
        looktest::LayoutRules rules;
        rules.deviceScale = GetParam().scale;
        // No text below 12 logical pixels where a window is of a usual size; on a touch screen
        // no control below 44 either.
        const Vec2 logical = GetParam().logical;
        if (std::min(logical.x, logical.y) >= 720 || GetParam().scale > 1) rules.minText = 12;
        if (GetParam().scale > 1) rules.minControl = 44;
        pictures = std::make_unique<looktest::ScreenPictures>(GetParam().pixels(), rules);
    }
    void TearDown() override {
        driver.reset();
        engine.reset();
        pictures.reset();
        GamesService::SetInstance(nullptr);
        engine::Log::SetQuiet(false);
    }
    TheTower& tower() { return *TheTower::Instance; }
    // The title menu shows after a touch on an empty part of the screen, then its fade-in.
    void ShowTitleMenu() {
        driver->Hold(GetParam().pixels() * Vec2(0.78f, 0.83f), 1);
        engine->RunSteps(61);
    }

    // The hub with one research done ("100%" over "Researched" in its bar) and one running
    // ("Time left").
    void OpenHub() {
        engine->RunSteps(120);
        tower().PlayTimeSinceSave += 20000;
        tower().ResearchTime[0] = 1;
        tower().ResearchTime[1] = float(tower().TotalPlaytime() - 60);
        engine->LoadScene("Hub");
        engine->RunSteps(120);
    }
    // Opened and closed as a player does: a tap on the station, then "Back".
    void CheckStation(const char* station) {
        HubManager& hub = *HubManager::Instance;
        engine::GameObject* object = engine->world().Find(station);
        ASSERT_NE(object, nullptr) << station;
        driver->Hold(hub.ScreenPointOf(*object), 1);
        engine->RunSteps(150);
        ASSERT_EQ(hub.currentObject(), object->GetComponent<HubObject>()) << station;
        Check(std::string("hub-") + station);
        ASSERT_TRUE(driver->ClickButton("Back")) << station;
        engine->RunSteps(150);
    }

    // Checks the screen as it stands, with a notice up as one may be at any time, and, when
    // asked, writes its picture.
    void Check(const std::string& name) {
        ASSERT_NE(Toaster::Instance, nullptr);
        Toaster::Instance->Show("Research complete: Shot Upgrade");
        pictures->Check(engine->world(), engine->ui(), name);
    }
};

// One fixture for each screen, so a failure names the screen; all run at the window and the
// touch sizes.
class TitleLayout : public ScreensLayout {};
class HubLayout : public ScreensLayout {};
class MissionLayout : public ScreensLayout {};

TEST_P(TitleLayout, TitleScreenAndItsDialogs) {
    engine->RunSteps(120);
    Check("menu");
    ShowTitleMenu();
    Check("menu-shown");
    ASSERT_TRUE(driver->ClickButton("Graphics"));
    engine->RunSteps(30);
    Check("menu-graphics");
    ASSERT_TRUE(driver->ClickButton("Close"));
}

TEST_P(HubLayout, HubAndItsOptions) {
    engine->RunSteps(120);
    engine->LoadScene("Hub");
    engine->RunSteps(120);
    Check("hub");
    ASSERT_TRUE(driver->ClickButton("Options"));
    engine->RunSteps(2);
    Check("hub-options");
    ASSERT_TRUE(driver->ClickButton("Cancel"));
}

// Each station's menu, checked at every size.
class StationLayout : public ScreensLayout {};

TEST_P(StationLayout, MissionControl) {
    OpenHub();
    CheckStation("MissionTerminal");
}

TEST_P(StationLayout, AbilityBay) {
    OpenHub();
    CheckStation("AbilityBay");
}

TEST_P(StationLayout, FirewallUpgrades) {
    OpenHub();
    CheckStation("TowerConsole");
}

// Where the rows do not all fit, "Next" shows the rest in their place and "Previous" the first
// again; each page is checked.
TEST_P(StationLayout, DataVault) {
    OpenHub();
    CheckStation("LootVault");
    engine::World& world = engine->world();
    // A hidden row or button is found through its parent; another menu has page buttons too.
    engine::GameObject& rows = *world.Find("LootRows");
    engine::GameObject* next = rows.parent()->FindChild("NextPageButton");
    if (!next) {
        for (std::string_view loot : kLootNames)
            EXPECT_TRUE(rows.FindChild("LootMenuRow_" + std::string(loot))->activeSelf()) << loot;
        return;
    }
    HubManager& hub = *HubManager::Instance;
    driver->Hold(hub.ScreenPointOf(*world.Find("LootVault")), 1);
    engine->RunSteps(150);
    engine::GameObject* first = rows.FindChild("LootMenuRow_Emails");
    engine::GameObject* last = rows.FindChild("LootMenuRow_BankAccounts");
    engine::GameObject* previous = rows.parent()->FindChild("PreviousPageButton");
    ASSERT_TRUE(first && last && previous);
    EXPECT_TRUE(first->activeInHierarchy());
    EXPECT_FALSE(last->activeInHierarchy());
    EXPECT_FALSE(previous->activeSelf());
    ASSERT_TRUE(driver->ClickButton("Next"));
    engine->RunSteps(2);
    EXPECT_FALSE(first->activeInHierarchy());
    EXPECT_TRUE(last->activeInHierarchy());
    EXPECT_FALSE(next->activeSelf());
    Check("hub-LootVault-page2");
    ASSERT_TRUE(driver->ClickButton("Previous"));
    engine->RunSteps(2);
    EXPECT_TRUE(first->activeInHierarchy());
    EXPECT_FALSE(last->activeInHierarchy());
}

// The rows that do not fit stand on further pages: "Next" shows them in their place and
// "Previous" the first again. Each page is checked.
TEST_P(StationLayout, ResearchLab) {
    OpenHub();
    CheckStation("ResearchLab");
    engine::World& world = engine->world();
    engine::GameObject& rows = *world.Find("ResearchRows");
    engine::GameObject* next = rows.parent()->FindChild("NextPageButton");
    engine::GameObject* first = rows.FindChild("ResearchRow_Pwned");
    engine::GameObject* last = rows.FindChild("ResearchRow_ShockWave");
    ASSERT_TRUE(first && last);
    if (!next) {
        EXPECT_TRUE(last->activeSelf());
        return;
    }
    HubManager& hub = *HubManager::Instance;
    driver->Hold(hub.ScreenPointOf(*world.Find("ResearchLab")), 1);
    engine->RunSteps(150);
    EXPECT_TRUE(first->activeInHierarchy());
    EXPECT_FALSE(last->activeInHierarchy());
    ASSERT_TRUE(driver->ClickButton("Next"));
    engine->RunSteps(2);
    EXPECT_FALSE(first->activeInHierarchy());
    EXPECT_TRUE(last->activeInHierarchy());
    Check("hub-ResearchLab-page2");
    ASSERT_TRUE(driver->ClickButton("Previous"));
    engine->RunSteps(2);
    EXPECT_TRUE(first->activeInHierarchy());
}

// The marks that tell the current choice and the prices apart, read on the real screens.
TEST_P(ScreensLayout, TheQualityPanelMarksTheLevelAndTheVaultShowsUnitPrices) {
    engine->RunSteps(120);
    ShowTitleMenu();
    ASSERT_TRUE(driver->ClickButton("Graphics"));
    ASSERT_TRUE(driver->ClickButton("Simple"));
    engine->Step();
    engine::World& world = engine->world();
    const auto marked = [&](const char* button) {
        return world.Find(button)->FindChild("CurrentMark")->activeSelf();
    };
    EXPECT_TRUE(marked("SimpleButton"));
    EXPECT_FALSE(marked("FantasticButton"));
    ASSERT_TRUE(driver->ClickButton("Fantastic"));
    engine->Step();
    EXPECT_TRUE(marked("FantasticButton"));
    EXPECT_FALSE(marked("SimpleButton"));
    ASSERT_TRUE(driver->ClickButton("Close"));

    engine->LoadScene("Hub");
    engine->RunSteps(3);
    engine::GameObject* row = world.Find("LootMenuRow_IpAddresses");
    ASSERT_NE(row, nullptr);
    const StatsHelper& stats = *StatsHelper::Instance;
    EXPECT_EQ(
        row->FindChild("UnitPrice")->GetComponent<engine::Text>()->text,
        StatsHelper::ToReadable(stats.GetLootPricePerUnit(Loot::IpAddresses)) + " Bitcoin each");
}

// The stations' floating names: one size at any depth, readable, apart from each other, and
// out of the way while a menu is up.
TEST_P(HubLayout, StationNamesReadAtOneSizeApartAndStepAsideForAMenu) {
    engine->LoadScene("Hub");
    engine->RunSteps(120);
    engine::World& world = engine->world();
    engine::Camera& camera = *engine::Camera::Main(world);
    const Vec2 size = GetParam().pixels();
    camera.aspect = size.x / size.y;
    engine->ui().Layout(size);
    const float scale = engine->ui().scaleFactor();
    std::vector<std::pair<std::string, engine::Rect>> boxes;
    for (const auto& o : world.objects()) {
        const auto* text = o->GetComponent<engine::Text>();
        if (!text || !text->worldSpace || !o->activeInHierarchy() || text->text.empty()) continue;
        if (o->name != "Text" || !o->parent() ||
            o->parent()->name.find("Label") == std::string::npos)
            continue;
        EXPECT_TRUE(text->worldFixedSize) << text->text;
        // 16 pixels at 720p, and as much more as the window is taller; a portrait window
        // shows the whole interface smaller.
        if (size.x >= size.y) {
            EXPECT_GE(text->fontSize * scale, 16.0f * size.y / 720) << text->text;
        }
        const engine::Vec3 v = camera.WorldToViewportPoint(o->transform.position());
        const Vec2 box = o->GetComponent<engine::RectTransform>()->sizeDelta * scale;
        boxes.push_back(
            {text->text, {v.x * size.x - box.x / 2, (1 - v.y) * size.y - box.y / 2, box.x, box.y}});
    }
    ASSERT_EQ(boxes.size(), 5u);
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            const engine::Rect& a = boxes[i].second;
            const engine::Rect& b = boxes[j].second;
            EXPECT_FALSE(a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax())
                << boxes[i].first << " and " << boxes[j].first;
        }
    HubObject* vault = world.Find("LootVault")->GetComponent<HubObject>();
    engine::GameObject* name = world.Find("LootVaultLabel");
    ASSERT_NE(name, nullptr);
    vault->FadeMenu(true);
    engine->RunSteps(30);
    EXPECT_FALSE(name->activeInHierarchy());
    vault->FadeMenu(false);
    engine->RunSteps(150);
    EXPECT_TRUE(name->activeInHierarchy());
}

TEST_P(MissionLayout, MissionAtWave30WithAStrongRecordAndItsRecap) {
    engine->RunSteps(60);
    for (auto& level : tower().TowerStats) level = 60;
    tower().Currencies[0] = 1234567;
    tower().Currencies[1] = 4321;
    tower().StartingLevel = 30;
    engine->LoadScene("Game");
    engine->RunSteps(600);
    for (const char* tab : {"Loot", "Abilities", "Upgrades"}) {
        // Past the press's ripple, as a player sees the tab.
        ASSERT_TRUE(driver->ClickButton(tab)) << tab;
        engine->RunSteps(130);
        Check(std::string("mission-") + tab);
    }
    ASSERT_TRUE(driver->ClickButton("Options"));
    engine->RunSteps(130);
    Check("mission-leave");
    ASSERT_TRUE(driver->ClickButton("Keep Playing"));
    tower().Hitpoint = -1;
    GameManager::Instance->OnTowerDeath();
    engine->RunSteps(60);
    Check("mission-recap");
}

std::string ScreenName(const ::testing::TestParamInfo<Screen>& info) {
    const Screen& s = info.param;
    std::string name = std::to_string(int(s.logical.x)) + "x" + std::to_string(int(s.logical.y));
    if (s.scale != 1) name += "at" + std::to_string(int(s.scale));
    return name;
}

const auto kWindowSizes =
    ::testing::Values(Screen{{1280, 720}}, Screen{{1920, 1080}}, Screen{{1024, 600}},
                      Screen{{3840, 2160}}, Screen{{600, 900}});
// A phone upright and on its side at a device scale of 3, and a tablet at 2.
const auto kTouchSizes =
    ::testing::Values(Screen{{390, 844}, 3}, Screen{{844, 390}, 3}, Screen{{820, 1180}, 2});

INSTANTIATE_TEST_SUITE_P(Sizes, ScreensLayout, kWindowSizes, ScreenName);
INSTANTIATE_TEST_SUITE_P(Sizes, TitleLayout, kWindowSizes, ScreenName);
INSTANTIATE_TEST_SUITE_P(Sizes, HubLayout, kWindowSizes, ScreenName);
INSTANTIATE_TEST_SUITE_P(Sizes, MissionLayout, kWindowSizes, ScreenName);
INSTANTIATE_TEST_SUITE_P(Sizes, StationLayout, kWindowSizes, ScreenName);
INSTANTIATE_TEST_SUITE_P(Touch, TitleLayout, kTouchSizes, ScreenName);
INSTANTIATE_TEST_SUITE_P(Touch, HubLayout, kTouchSizes, ScreenName);
INSTANTIATE_TEST_SUITE_P(Touch, MissionLayout, kTouchSizes, ScreenName);
INSTANTIATE_TEST_SUITE_P(Touch, StationLayout, kTouchSizes, ScreenName);
INSTANTIATE_TEST_SUITE_P(Touch, ScreensLayout, kTouchSizes, ScreenName);

// The check itself: a label made too narrow, and a button moved onto another, are caught.
TEST(LayoutCheck, CatchesAClippedLabelAndOverlappingButtons) {
    engine::HeadlessPlatform platform;
    gametest::RecordingGamesService service;
    GamesService::SetInstance(&service);
    engine::Log::SetQuiet(true);
    {
        engine::Engine engine(platform, 7);
        RegisterGameScenes(engine);
        engine.LoadSceneNow(kStartupScene);
        engine.Step();
        engine.LoadScene("Game");
        engine.RunSteps(10);
        const engine::FontAtlas* font = looktest::GameFont();
        ASSERT_NE(font, nullptr);
        const Vec2 size(1280, 720);
        EXPECT_TRUE(looktest::CheckLayout(engine.world(), engine.ui(), size, *font).empty());

        auto* caption =
            engine.world().Find("EnemiesCaption")->GetComponent<engine::RectTransform>();
        const Vec2 wide = caption->sizeDelta;
        caption->sizeDelta.x = 40;
        auto faults = looktest::CheckLayout(engine.world(), engine.ui(), size, *font);
        ASSERT_EQ(faults.size(), 1u);
        EXPECT_NE(faults[0].find("\"Incoming\" runs out of its box"), std::string::npos)
            << faults[0];
        caption->sizeDelta = wide;

        auto* options = engine.world().Find("OptionButton")->GetComponent<engine::RectTransform>();
        const Vec2 place = options->anchoredPosition;
        options->anchoredPosition.y -= 90;  // onto the time controls
        faults = looktest::CheckLayout(engine.world(), engine.ui(), size, *font);
        ASSERT_FALSE(faults.empty());
        EXPECT_NE(faults[0].find("buttons overlap: "), std::string::npos) << faults[0];

        const auto expectOne = [&](const looktest::LayoutRules& rules, const std::string& fault) {
            const auto found =
                looktest::CheckLayout(engine.world(), engine.ui(), size, *font, rules);
            EXPECT_TRUE(std::any_of(found.begin(), found.end(), [&](const std::string& f) {
                return f.find(fault) != std::string::npos;
            })) << fault;
        };
        options->anchoredPosition = place + Vec2(150, 0);  // half past the right edge
        expectOne({}, "button off the screen: ");
        options->anchoredPosition = place;

        // A notice over the top rows covers the hit points; in its own place it covers nothing.
        Toaster::Instance->Show("Achievement unlocked");
        EXPECT_TRUE(looktest::CheckLayout(engine.world(), engine.ui(), size, *font).empty());
        engine::GameObject* toast = Toaster::Instance->shown();
        toast->SetParent(engine.world().FindWithTag("UIRoot"), false);
        auto* notice = toast->GetComponent<engine::RectTransform>();
        notice->anchorMin = notice->anchorMax = {0.5f, 1};
        notice->pivot = {0.5f, 1};
        notice->anchoredPosition = {-100, -100};
        expectOne({}, "a notice covers ");

        // At a phone's device scale the same pixels are a third as large: too small to press.
        looktest::LayoutRules phone;
        phone.deviceScale = 3;
        phone.minControl = 44;
        phone.minText = 12;
        expectOne(phone, "too small to press: ");
        expectOne(phone, "logical pixels high: ");
    }
    engine::Log::SetQuiet(false);
    GamesService::SetInstance(nullptr);
}

}  // namespace

#endif  // FD_HAVE_SDL_BACKEND
