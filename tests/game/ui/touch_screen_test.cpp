// Which screens get the touch layout: a phone or a tablet (two device pixels or more to the
// logical one, a short side of a tablet's at most) does, a desktop window of any size does not.
// Checked on the real mission scene: its interface is laid out in touch units or in the full
// layout's, with the panel placed to match.
#include <gtest/gtest.h>

#include "engine/ui/ui.h"
#include "game/ui/canvas_fit.h"
#include "game/ui/touch_screen.h"
#include "tests/game/mission/mission_fixture.h"

namespace {

using engine::Vec2;

struct Case {
    Vec2 pixels;
    float scale;
    bool touch;
};

class TouchLayout : public missiontest::MissionFixture,
                    public ::testing::WithParamInterface<Case> {};

TEST_P(TouchLayout, TheMissionIsLaidOutForTheScreenItIsBuiltOn) {
    const Case& c = GetParam();
    EXPECT_EQ(TouchScreen::Is(c.pixels, c.scale), c.touch);
    platform.SetScreenSize(c.pixels);
    platform.SetDeviceScale(c.scale);
    StartMission();
    engine.RunSteps(2);
    engine::GameObject* root = world().FindWithTag("UIRoot");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetComponent<CanvasFit>()->touch, c.touch);
    const Vec2 reference = root->GetComponent<engine::Canvas>()->referenceResolution;
    const auto* menu = world().Find("UpgradeMenu")->GetComponent<engine::RectTransform>();
    if (!c.touch) {
        EXPECT_EQ(reference, Vec2(1920, 1080));
        EXPECT_EQ(menu->sizeDelta, Vec2(660, 720)) << "the full layout's panel";
        return;
    }
    // Half a logical pixel to the unit, so 88 units are the 44 pixels a finger needs.
    EXPECT_EQ(reference, c.pixels / c.scale * TouchScreen::kUnitsPerPixel);
    const bool upright = c.pixels.y > c.pixels.x;
    // Upright: across the bottom; on its side: down the right.
    EXPECT_EQ(menu->anchorMin, Vec2(upright ? 0.0f : 1.0f, 0));
    EXPECT_EQ(menu->anchorMax, Vec2(1, upright ? 0.0f : 1.0f));
}

INSTANTIATE_TEST_SUITE_P(
    Screens, TouchLayout,
    ::testing::Values(Case{{1170, 2532}, 3, true},   // a phone upright
                      Case{{2532, 1170}, 3, true},   // on its side
                      Case{{1640, 2360}, 2, true},   // a tablet
                      Case{{1280, 720}, 1, false},   // a desktop window
                      Case{{3840, 2160}, 1, false},  // a large one
                      Case{{600, 900}, 1, false},    // a small one at scale 1 keeps the layout
                      Case{{2880, 1800}, 2, false},  // a high-density laptop: 1440x900 logical
                      Case{{2732, 2048}, 2, false}   // a large tablet: 1366x1024 logical
                      ));

// A phone turned on its side in a mission: the upright layout is shown whole, smaller, until the
// next scene builds one for the new shape.
class TouchTurn : public missiontest::MissionFixture {};

TEST_F(TouchTurn, APhoneTurnedInAMissionShowsItsLayoutWholeUntilTheNextScene) {
    platform.SetScreenSize({1170, 2532});
    platform.SetDeviceScale(3);
    StartMission();
    engine.RunSteps(2);
    const auto* canvas = world().FindWithTag("UIRoot")->GetComponent<engine::Canvas>();
    EXPECT_EQ(canvas->referenceResolution, Vec2(780, 1688));
    platform.SetScreenSize({2532, 1170});
    engine.RunSteps(2);
    EXPECT_EQ(canvas->referenceResolution, Vec2(780, 1688));
    for (const char* name : {"OptionButton", "UpgradesTab", "PauseButton", "Speed4Button"}) {
        engine::GameObject* o = world().Find(name);
        ASSERT_NE(o, nullptr) << name;
        const engine::Rect r = o->GetComponent<engine::RectTransform>()->screenRect();
        EXPECT_GE(r.x, 0) << name;
        EXPECT_GE(r.y, 0) << name;
        EXPECT_LE(r.xMax(), 2532) << name;
        EXPECT_LE(r.yMax(), 1170) << name;
    }
}

}  // namespace
