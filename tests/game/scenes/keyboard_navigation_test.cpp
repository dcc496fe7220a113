// Keys alone play the game: the title to the hub, a station and an upgrade in the hub, the
// pointer hiding the focus, and the mission's arrows turning the camera until Tab.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <tuple>

#include "engine/audio/audio_system.h"
#include "engine/ui/ui.h"
#include "game/economy/tower_stat_container.h"
#include "game/mission/use_land_mine.h"
#include "game/ui/game_camera.h"
#include "tests/game/hub_fixture.h"
#include "tests/game/menu_fixture.h"
#include "tests/game/mission/mission_fixture.h"

namespace {

using engine::Key;

// A key pressed and let go, then one step.
void Press(engine::HeadlessPlatform& platform, engine::Engine& engine, Key key) {
    platform.KeyDown(key);
    platform.KeyUp(key);
    engine.Step();
}

// Tab until the focus is on `target`; false when a whole round never reached it.
bool TabTo(engine::HeadlessPlatform& platform, engine::Engine& engine,
           const engine::GameObject* target) {
    for (int i = 0; i < 200; ++i) {
        if (engine.ui().focused() == target) return true;
        Press(platform, engine, Key::Tab);
    }
    return false;
}

int Plays(engine::Engine& engine, std::string_view source) {
    const auto& plays = engine.audio().plays();
    return int(std::count_if(plays.begin(), plays.end(),
                             [&](const engine::PlayRecord& p) { return p.source == source; }));
}

int Bursts(engine::World& world) {
    int n = 0;
    for (const auto& o : world.objects())
        if (o->name == "ButtonBurst" && !o->destroyRequested()) ++n;
    return n;
}

using KeysOnTheTitle = menutest::MenuFixture;

TEST_F(KeysOnTheTitle, KeysAloneWakeTheMenuAndPlayReachesTheHub) {
    OpenLoaded();
    ASSERT_FALSE(menu().menuAvailable());
    engine::GameObject* play = engine::FindButtonByLabel(world(), "Play");
    ASSERT_NE(play, nullptr);

    Press(platform, engine, Key::Enter);  // wakes the screen as a tap does
    EXPECT_TRUE(menu().menuAvailable());
    EXPECT_EQ(engine.ui().focused(), nullptr);  // the hidden menu had nothing to focus yet
    ASSERT_TRUE(TabTo(platform, engine, play));
    engine.audio().ClearPlays();
    Press(platform, engine, Key::Enter);
    EXPECT_EQ(Plays(engine, "ButtonSfx"), 1);
    EXPECT_EQ(world().activeScene(), "Hub");
    // A new scene starts with the focus hidden.
    engine.Step();
    EXPECT_FALSE(engine.ui().focusShown());
}

class KeysInTheHub : public hubtest::HubFixture {};

TEST_F(KeysInTheHub, AStationOpensAndAnUpgradeIsPressedAsATapWould) {
    LoadRecord();
    tower().Currencies[0] = 1000;
    Arrive();
    engine.RunSteps(90);  // the camera settles on the overview
    engine::GameObject& console = Object("TowerConsole");
    ASSERT_TRUE(TabTo(platform, engine, &console));
    engine.audio().ClearPlays();
    Press(platform, engine, Key::Enter);
    EXPECT_EQ(hub().currentObject(), &Station("TowerConsole"));
    EXPECT_EQ(Plays(engine, "ButtonSfx"), 1);  // the selection's own sound, as a tap plays
    engine.RunSteps(150);

    // With the menu open the stations no longer count; the arrows reach the rows.
    engine::GameObject& row = Object("TowerStatRow_Attack");
    engine::GameObject& buy = row.GetComponent<TowerStatContainer>()->levelUpBtn->gameObject();
    ASSERT_TRUE(TabTo(platform, engine, &buy));
    // The key and then a tap on the same button: each buys a level with the same sounds
    // and the same ripple.
    int32_t& attack = tower().TowerStats[size_t(Index(Stat::Attack))];
    const auto effects = [&](const std::function<void()>& press) {
        engine.audio().ClearPlays();
        const int bursts = Bursts(world()), level = attack;
        press();
        return std::tuple{attack - level, Bursts(world()) - bursts, Plays(engine, "ButtonSfx"),
                          int(engine.audio().plays().size())};
    };
    const auto byKey = effects([&] { Press(platform, engine, Key::Space); });
    EXPECT_EQ(engine.ui().focused(), &buy);  // the focus stays for the next press
    const auto byTap = effects([&] { driver.Click(&buy); });
    EXPECT_EQ(std::get<0>(byKey), 1);
    EXPECT_EQ(std::get<1>(byKey), 1);  // the ripple
    EXPECT_EQ(byKey, byTap);

    // Escape keeps its meaning with the focus shown.
    Press(platform, engine, Key::Escape);
    engine::GameObject& options = *world().Find("OptionMenu");
    EXPECT_TRUE(options.activeSelf());
    // The upgrade behind the dialog no longer counts: the next key goes into the dialog.
    EXPECT_EQ(engine.ui().focused(), nullptr);
    Press(platform, engine, Key::Tab);
    ASSERT_NE(engine.ui().focused(), nullptr);
    EXPECT_TRUE(engine.ui().focused()->IsChildOf(options));
}

TEST_F(KeysInTheHub, ThePointerHidesTheFocusAndAKeyBringsItBack) {
    LoadRecord();
    Arrive();
    engine.RunSteps(90);
    Press(platform, engine, Key::Tab);
    engine::GameObject* first = engine.ui().focused();
    ASSERT_NE(first, nullptr);
    Press(platform, engine, Key::Tab);
    engine::GameObject* second = engine.ui().focused();
    ASSERT_NE(second, first);

    platform.Push({engine::InputEvent::Kind::PointerMove, {7, 9}});
    engine.Step();
    EXPECT_EQ(engine.ui().focused(), nullptr);
    EXPECT_FALSE(engine.ui().focusShown());
    // Enter while hidden only shows the focus where it was; it presses nothing.
    engine.audio().ClearPlays();
    Press(platform, engine, Key::Enter);
    EXPECT_EQ(engine.ui().focused(), second);
    EXPECT_EQ(Plays(engine, "ButtonSfx"), 0);
    EXPECT_EQ(hub().currentObject(), nullptr);

    driver.Hold({5, 5}, 1);  // a tap hides it too
    EXPECT_EQ(engine.ui().focused(), nullptr);
}

using KeysInAMission = missiontest::MissionFixture;

TEST_F(KeysInAMission, ArrowsTurnTheCameraUntilTabStartsTheFocus) {
    StartMission(0);
    GameCamera& cam = *world().FindObjectOfType<GameCamera>();
    const auto turnFor = [&](Key key) {
        const float before = cam.currentX;
        platform.KeyDown(key);
        engine.RunSteps(30);
        platform.KeyUp(key);
        engine.Step();
        return cam.currentX - before;
    };
    EXPECT_LT(turnFor(Key::Left), 0);
    EXPECT_GT(turnFor(Key::Right), 0);
    EXPECT_FALSE(engine.ui().focusShown());

    Press(platform, engine, Key::Tab);
    ASSERT_NE(engine.ui().focused(), nullptr);
    engine::GameObject* before = engine.ui().focused();
    EXPECT_EQ(turnFor(Key::Right), 0);  // now the arrows move the focus
    EXPECT_NE(engine.ui().focused(), before);
    EXPECT_GT(turnFor(Key::D), 0);  // A and D still turn

    platform.Push({engine::InputEvent::Kind::PointerMove, {700, 500}});
    engine.Step();
    EXPECT_LT(turnFor(Key::Left), 0);  // the pointer hid the focus: the camera's again
}

TEST_F(KeysInAMission, WhileAMineWaitsToBePlacedThePadsTakeTheFocus) {
    StartMission(0);
    const auto focusedPad = [&] {
        engine::GameObject* o = engine.ui().focused();
        return o && o->name == "SpawnPoint" ? o : nullptr;
    };
    const auto tabToPad = [&] {
        for (int i = 0; i < 60 && !focusedPad(); ++i) Press(platform, engine, Key::Tab);
        return focusedPad();
    };
    EXPECT_EQ(tabToPad(), nullptr);  // no mine to place: the pads are no targets
    world().FindObjectOfType<UseLandMine>()->useMine();
    engine::GameObject* pad = tabToPad();
    ASSERT_NE(pad, nullptr);
    const int before = pad->childCount();
    Press(platform, engine, Key::Enter);
    EXPECT_EQ(pad->childCount(), before + 1);  // the mine, on the pad
    engine.Step();                             // the director ends placement
    EXPECT_EQ(focusedPad(), nullptr);          // and the pads drop out again
}

}  // namespace
