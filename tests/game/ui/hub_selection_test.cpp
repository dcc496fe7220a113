// Selecting hub objects with real taps: the mission road from the overview, the gate while a
// menu is open, the back button's release, and the selection ray's reach.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/camera.h"
#include "engine/runtime/engine.h"
#include "engine/ui/ui_system.h"
#include "tests/game/hub_fixture.h"

using hubtest::HubFixture;

using HubSelection = HubFixture;

// Finds where a hub object appears on screen, taps there and checks which object the manager then
// holds as current. A test starts with Arrive, and tests that select several stations in turn call
// DropMenu and wait before the next tap, since an open menu blocks selection and the camera has to
// glide back to the overview. A point is often checked first for lying clear of the widgets,
// because the taps are meant for the world behind them. The later tests place the camera
// themselves or follow its glide frame by frame.
TEST_F(HubSelection, ATapOnTheTerminalFromTheOverviewStartsTheChosenMission) {
    const std::pair<const char*, Difficulty> cases[] = {{"Easy", Difficulty::Easy},
                                                        {"Medium", Difficulty::Medium},
                                                        {"Hard", Difficulty::Hard},
                                                        {"Insane", Difficulty::Insane}};
    for (const auto& [label, difficulty] : cases) {
        SCOPED_TRACE(label);
        // Starts from a difficulty other than the expected one, so the final check can pass only
        // if the button stored its own.
        tower().ChosenDifficulty =
            difficulty == Difficulty::Easy ? Difficulty::Hard : Difficulty::Easy;
        Arrive();
        // The simulator's road: project the terminal, tap there, wait for the fade, press.
        const engine::Vec2 point = hub().ScreenPointOf(Object("MissionTerminal"));
        ASSERT_FALSE(engine.ui().IsPointerOverWidget(point));
        driver.Hold(point, 1);
        ASSERT_EQ(hub().currentObject(), &Station("MissionTerminal"));
        // The menu fades in over about a second, or 60 steps, so 70 leave it fully shown before
        // the button is pressed.
        engine.RunSteps(70);
        ASSERT_TRUE(driver.ClickButton(label));
        EXPECT_EQ(world().activeScene(), "Game");
        EXPECT_EQ(tower().ChosenDifficulty, difficulty);
    }
}

TEST_F(HubSelection, EveryStationIsSelectableFromTheOverview) {
    Arrive();
    for (const char* name :
         {"MissionTerminal", "TowerConsole", "LootVault", "ResearchLab", "AbilityBay"}) {
        SCOPED_TRACE(name);
        const engine::Vec2 point = hub().ScreenPointOf(Object(name));
        EXPECT_FALSE(engine.ui().IsPointerOverWidget(point));
        Tap(name);
        EXPECT_EQ(hub().currentObject(), &Station(name));
        EXPECT_TRUE(hub().backBtn->interactable);
        // Closes the menu so that the next station can be selected at all; the steps after it
        // bring the camera back, as the next point is projected from where the camera then stands.
        hub().DropMenu();
        engine.RunSteps(200);  // back at the overview
    }
}

// Where the picture puts a point on a screen of this size: the camera's projection made with
// the screen's own width over height, as the renderer draws it.
engine::Vec2 DrawnAt(const engine::Camera& cam, engine::Vec2 screen, engine::Vec3 point) {
    // The translation stands to the left of the perspective matrix, so it is scaled by w and moves
    // the picture by a fixed amount at every depth. The picture is 2 units wide after the
    // division, which is why the shift is doubled: a lens shift of 0.5 moves it by half a screen.
    const glm::mat4 projection =
        glm::translate(glm::mat4(1), engine::Vec3(cam.lensShift * 2.0f, 0)) *
        glm::perspective(glm::radians(cam.fieldOfView), screen.x / screen.y, cam.nearClip,
                         cam.farClip);
    const glm::vec4 clip = projection * cam.ViewMatrix() * glm::vec4(point, 1);
    const engine::Vec2 ndc(clip.x / clip.w, clip.y / clip.w);
    // Maps -1..1 to pixels and turns y over, because it points up in the projection and down on
    // the screen. On 800 by 600, (0, 0) lands at (400, 300) and y = 1 at row 0.
    return {(ndc.x + 1) * 0.5f * screen.x, (1 - ndc.y) * 0.5f * screen.y};
}

TEST_F(HubSelection, ATapSelectsTheStationDrawnUnderItWhateverTheScreenShape) {
    // Two shapes, 1.6 and about 1.33 wide for each unit of height. A selection ray built for one
    // fixed shape would miss what is drawn on another.
    for (const engine::Vec2 screen : {engine::Vec2(1920, 1200), engine::Vec2(800, 600)}) {
        SCOPED_TRACE(testing::Message() << screen.x << "x" << screen.y);
        // Set before arrival, so the hub starts out with this screen.
        platform.SetScreenSize(screen);
        Arrive();
        engine.RunSteps(200);  // the camera has settled on the overview
        for (const char* name :
             {"MissionTerminal", "TowerConsole", "LootVault", "ResearchLab", "AbilityBay"}) {
            SCOPED_TRACE(name);
            const engine::Camera* cam = engine::Camera::Main(world());
            ASSERT_NE(cam, nullptr);
            // Works the point out apart from the hub's ScreenPointOf, so an error in the hub's own
            // projection cannot cancel itself out here.
            const engine::Vec2 point = DrawnAt(*cam, screen, Object(name).transform.position());
            ASSERT_FALSE(engine.ui().IsPointerOverWidget(point));
            driver.Hold(point, 1);
            EXPECT_EQ(hub().currentObject(), &Station(name));
            hub().DropMenu();
            engine.RunSteps(200);
        }
    }
}

TEST_F(HubSelection, ATapWhileAMenuIsOpenSelectsNothingElse) {
    Arrive();
    Tap("TowerConsole");
    ASSERT_EQ(hub().currentObject(), &Station("TowerConsole"));
    // The terminal is still drawn left of the tower menu, on the world.
    const engine::Vec2 point = hub().ScreenPointOf(Object("MissionTerminal"));
    // Were the point over a widget, the tap would be held back for that reason and the test would
    // prove nothing about the open menu.
    ASSERT_FALSE(engine.ui().IsPointerOverWidget(point));
    driver.Hold(point, 1);
    EXPECT_EQ(hub().currentObject(), &Station("TowerConsole"));
    // Longer than a whole fade, so a menu wrongly opened by the tap would be visible by now. The
    // bounds are inequalities because a fade may end slightly past 0 or 1.
    engine.RunSteps(80);
    EXPECT_LE(Alpha(Station("MissionTerminal")), 0.0f);
    EXPECT_GE(Alpha(Station("TowerConsole")), 1.0f);
}

TEST_F(HubSelection, TheBackButtonClosesAndItsReleaseSelectsNothingBehindIt) {
    Arrive();
    Open("LootVault");
    ASSERT_TRUE(driver.ClickButton("Back"));
    EXPECT_EQ(hub().currentObject(), nullptr);
    EXPECT_FALSE(hub().backBtn->interactable);
    EXPECT_FALSE(Station("LootVault").showing());

    // A close and a world release in the same frame: the release selects nothing, and the
    // next tap does.
    engine.RunSteps(200);
    Tap("MissionTerminal");
    ASSERT_EQ(hub().currentObject(), &Station("MissionTerminal"));
    const engine::Vec2 point = hub().ScreenPointOf(Object("MissionTerminal"));
    // The press is seen while the menu is still open. The menu then closes and the pointer lifts
    // before the next step, so that one frame has to handle both.
    platform.PressAt(point);
    engine.Step();
    hub().DropMenu();
    platform.ReleaseAt(point);
    engine.Step();
    EXPECT_EQ(hub().currentObject(), nullptr);
    // The release is ignored for that frame alone; a fresh tap at once afterwards selects again.
    Tap("MissionTerminal");
    EXPECT_EQ(hub().currentObject(), &Station("MissionTerminal"));
}

TEST_F(HubSelection, TheSelectionRayReachesSeventyFiveUnits) {
    Arrive();
    engine::GameObject& terminal = Object("MissionTerminal");
    const engine::Vec3 centre = terminal.transform.position();
    const engine::Vec3 back = -terminal.transform.forward();  // the side facing the overview
    // The box's front face is 0.8 units before its centre.
    const std::pair<float, bool> cases[] = {{74.5f, true}, {75.6f, true}, {76.4f, false}};
    for (const auto& [distance, selects] : cases) {
        SCOPED_TRACE(distance);
        engine::GameObject& pose = world().CreateObject("FarPose");
        pose.transform.localPosition = centre + back * distance;
        pose.transform.localRotation = engine::LookRotation(-back);
        // The pose is given both as the camera's goal and as its present place. With the camera
        // moved alone, it would glide off towards its old goal while the tap is under way.
        hub().SetDesiredWayPoint(&pose);
        engine::Camera::Main(world())->transform().SetPositionAndRotation(
            pose.transform.localPosition, pose.transform.localRotation);
        driver.Hold(engine.input().screenSize * 0.5f, 1);
        EXPECT_EQ(hub().currentObject() != nullptr, selects);
        hub().DropMenu();
        // Lets the frame of the close pass, so it cannot swallow the next case's release.
        engine.Step();
    }
}

TEST_F(HubSelection, TheCameraGlidesToTheViewpointWithoutOvershooting) {
    Arrive();
    engine::Transform& cam = engine::Camera::Main(world())->transform();
    // Copied before the tap, since the camera starts to move once a station is selected.
    const engine::Vec3 start = cam.position();
    Tap("AbilityBay");
    const engine::Vec3 target = Station("AbilityBay").waypoint->transform.position();
    float last = glm::distance(start, target);
    for (int i = 0; i < 300; ++i) {
        engine.Step();
        const float now = glm::distance(cam.position(), target);
        // The distance may never grow from one frame to the next, which rules out swinging past
        // the viewpoint and coming back. The assertion stops at the first frame that breaks this.
        ASSERT_LE(now, last);
        last = now;
    }
    EXPECT_LT(last, 0.01f);
    const engine::Quat want = Station("AbilityBay").waypoint->transform.rotation();
    // A quaternion and its negative describe the same rotation, so the sign of the dot product is
    // dropped. Above 0.9999 the two differ by less than about 1.7 degrees.
    EXPECT_GT(std::abs(glm::dot(cam.rotation(), want)), 0.9999f);
}
