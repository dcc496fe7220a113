// The title screen's fade and camera, driven by real pointer events.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "tests/game/menu_fixture.h"

namespace menutest {
namespace {

constexpr int kSteps5s = 300;  // five seconds of engine time

using MenuManagerTest = MenuFixture;

TEST_F(MenuManagerTest, MenuStartsHiddenWithTheHintShown) {
    Open();
    const engine::CanvasGroup& group = *menu().uiRootGroup();
    EXPECT_EQ(group.alpha, 0);
    EXPECT_FALSE(group.interactable);
    EXPECT_FALSE(group.blocksRaycasts);
    EXPECT_FALSE(menu().menuAvailable());
    EXPECT_FALSE(menu().resetSaveMenu->activeSelf());
    EXPECT_FALSE(menu().graphicsMenu->activeSelf());
    EXPECT_TRUE(menu().touchHint->gameObject().activeInHierarchy());
    EXPECT_EQ(menu().touchHint->text, "Tap to start");
    // A press on the hidden Play button is no click: the group lets it through.
    EXPECT_TRUE(driver.ClickButton("Play"));
    engine.RunSteps(10);
    EXPECT_EQ(world().activeScene(), "Menu");
}

TEST_F(MenuManagerTest, TouchFadesInOverOneSecondIdleFadesOutOverFour) {
    OpenLoaded();
    Tap();
    const double touchedAt = menu().lastTouchTime();
    EXPECT_EQ(touchedAt, world().time().time);
    const engine::CanvasGroup& group = *menu().uiRootGroup();
    EXPECT_TRUE(menu().menuAvailable());
    EXPECT_TRUE(group.interactable && group.blocksRaycasts);
    EXPECT_EQ(menu().fadeTransition(), 0);

    engine.RunSteps(30);
    EXPECT_NEAR(group.alpha, 0.5f, 1e-4);
    EXPECT_FALSE(menu().touchHint->gameObject().activeSelf());
    engine.RunSteps(31);
    EXPECT_EQ(group.alpha, 1);
    EXPECT_FALSE(menu().fadeInTransition());

    // Five seconds after the touch the menu starts to fade; it takes presses while it is at
    // least half there.
    engine.RunSteps(kSteps5s - 61);
    EXPECT_TRUE(menu().menuAvailable());
    EXPECT_EQ(group.alpha, 1);
    engine.Step();
    EXPECT_FALSE(menu().menuPoping());
    EXPECT_TRUE(menu().menuAvailable());
    EXPECT_TRUE(group.interactable && group.blocksRaycasts);
    // The fade-in ends just above 1, so the fade-out shows from a step later.
    engine.RunSteps(120);
    EXPECT_NEAR(group.alpha, 0.5f, 0.02f);
    engine.RunSteps(5);
    EXPECT_LT(group.alpha, 0.5f);
    EXPECT_FALSE(menu().menuAvailable());
    EXPECT_FALSE(group.interactable || group.blocksRaycasts);
    engine.RunSteps(115);
    EXPECT_LT(group.alpha, 0.02f);
    EXPECT_FALSE(menu().touchHint->gameObject().activeSelf());
    engine.RunSteps(5);
    EXPECT_EQ(group.alpha, 0);
    EXPECT_TRUE(menu().touchHint->gameObject().activeSelf());
}

TEST_F(MenuManagerTest, TouchDuringFadeOutFadesInFromWhatIsShown) {
    struct Case {
        int fadeOutSteps;
        float startsAt;  // the opacity the fade-in starts from
    };
    for (const Case c : {Case{120, 0.5f}, Case{60 * 60, 0.0f}}) {
        OpenLoaded();
        ShowMenu();
        engine.RunSteps(kSteps5s - 61 + c.fadeOutSteps);
        Tap();
        EXPECT_NEAR(menu().fadeTransition(), c.startsAt, 0.02f) << c.fadeOutSteps;
        EXPECT_TRUE(menu().menuPoping());
        engine.Step();
        EXPECT_NEAR(menu().uiRootGroup()->alpha, c.startsAt + 1 / 60.0f, 0.02f) << c.fadeOutSteps;
        // Every touch restarts the idle time.
        engine.RunSteps(kSteps5s - 1);
        EXPECT_TRUE(menu().menuAvailable()) << c.fadeOutSteps;
        engine.LoadScene("Menu");
        engine.Step();
    }
}

using MenuManagerTest = MenuFixture;

TEST_F(MenuManagerTest, FadingMenuTakesAPressWhileAtLeastHalfShown) {
    const struct {
        int stepsAfterTouch;
        bool opens;
    } cases[] = {
        {378, true},   // 6.3 s: still clearly there
        {480, false},  // 8 s: about a quarter left, the press only wakes the menu
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stepsAfterTouch);
        OpenLoaded();
        ShowMenu();
        engine.RunSteps(c.stepsAfterTouch - 62);  // ShowMenu's touch was 61 steps ago
        ASSERT_FALSE(menu().menuPoping());
        ASSERT_TRUE(driver.ClickButton("Graphics"));
        EXPECT_EQ(menu().graphicsMenu->activeSelf(), c.opens);
        EXPECT_TRUE(menu().menuPoping());  // either way the menu wakes
        if (menu().graphicsMenu->activeSelf()) menu().CloseGraphicsMenu();
        engine.LoadScene("Menu");
        engine.Step();
    }
}

TEST_F(MenuManagerTest, OpenDialogNeverFadesAndKeepsTakingInput) {
    OpenLoaded();
    ShowMenu();
    ASSERT_TRUE(driver.ClickButton("Graphics"));
    ASSERT_TRUE(menu().graphicsMenu->activeSelf());
    engine.RunSteps(60 * 20);  // the menu behind has long faded out
    EXPECT_EQ(menu().uiRootGroup()->alpha, 0);
    const engine::GroupState shown = engine::EffectiveGroupState(*menu().graphicsMenu);
    EXPECT_EQ(shown.alpha, 1);
    EXPECT_TRUE(shown.interactable && shown.blocksRaycasts);
    ASSERT_TRUE(driver.ClickButton("Close"));
    EXPECT_FALSE(menu().graphicsMenu->activeSelf());

    ShowMenu();
    ASSERT_TRUE(driver.ClickButton("Reset Save"));
    ASSERT_TRUE(menu().resetSaveMenu->activeSelf());
    engine.RunSteps(60 * 20);
    EXPECT_EQ(engine::EffectiveGroupState(*menu().resetSaveMenu).alpha, 1);
    ASSERT_TRUE(driver.ClickButton("Cancel"));
    EXPECT_FALSE(menu().resetSaveMenu->activeSelf());
}

// Where the camera must be: the offset bobbed by the engine time, turned by the orbit angle,
// looking level at the tower's axis.
void ExpectOnOrbit(MenuManager& m, double time) {
    const engine::Transform& cam = *m.camTransform();
    const engine::Vec3 p = cam.position();
    const engine::Vec3 o = m.offset();
    EXPECT_NEAR(std::hypot(p.x, p.z), std::hypot(o.x, o.z), 1e-4);
    EXPECT_NEAR(p.y, o.y + 0.25f * float(std::sin(time)), 1e-4);
    const float angle = float(std::atan2(p.x, p.z) * 180 / M_PI);
    EXPECT_NEAR(std::remainder(angle - m.transition(), 360.0f), 0, 1e-2);
    const engine::Vec3 forward = cam.forward();
    EXPECT_NEAR(forward.y, 0, 1e-4);
    EXPECT_NEAR(forward.x * p.z - forward.z * p.x, 0, 1e-3);  // towards the axis
}

TEST_F(MenuManagerTest, CameraOrbitsFromItsFirstFrameWhateverTheScenePlacedIt) {
    Boot();
    world().Find("Main Camera")->transform.SetPosition({40, 30, -20});
    engine.Step();
    MenuManager& m = menu();
    EXPECT_NEAR(m.transition(), 20.5f / 60, 1e-5);
    ExpectOnOrbit(m, world().time().time);
    engine.RunSteps(600);  // ten seconds: 205 degrees
    EXPECT_NEAR(m.transition(), 20.5f * 601 / 60, 1e-2);
    ExpectOnOrbit(m, world().time().time);
}

TEST_F(MenuManagerTest, LoadedTowerSizeMovesTheOrbitAtOnce) {
    service.cloud = SaveWithBitcoin(0, 40, 20);  // width 2, height 2.5
    OpenLoaded();
    EXPECT_EQ(menu().offset(), engine::Vec3(0, 1.25f, 7));
    ExpectOnOrbit(menu(), world().time().time);

    struct Case {
        int firewall, range;
        engine::Vec3 offset;
    };
    for (const Case c :
         {Case{200, 20, {0, 1.25f, 11}}, Case{200, 50, {0, 2, 11}}, Case{0, 0, {0, 0.75f, 6}}}) {
        ASSERT_TRUE(tower().LoadFromString(SaveWithBitcoin(0, c.firewall, c.range)));
        EXPECT_EQ(menu().offset(), c.offset) << c.firewall << " " << c.range;
        engine.Step();
        ExpectOnOrbit(menu(), world().time().time);
    }
}

}  // namespace
}  // namespace menutest
