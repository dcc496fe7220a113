// Animator: named states ticked by the UI system; the wave label's zoom.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "tests/engine/ui/ui_scene.h"

namespace engine::ui_test {
namespace {

// These tests play a zoom state on a label and advance it with fixed 1/60 s ticks of the UI
// system, then read the animator's normalised time and the label's scale. Play starts or restarts
// a state at time 0 and raises that state's count, and later ticks carry it towards 1, where it
// stops. The fixture's zoom lasts 0.5 s and peaks at 1.5, so 15 steps reach the peak and 30 end
// it. The last test builds its own world, because there the animator has to exist before the UI
// system.
class UiAnimator : public UiScene {
  protected:
    UiAnimator()
        : label(Panel("WaveLabel", {0, 0}, {200, 100})), animator(label.AddComponent<Animator>()) {
        label.AddComponent<Text>().text = "Wave 1";
        AddZoomState(animator, 0.5f, 1.5f);
        Settle();
    }
    // Steps of 1/60 s, as the runtime ticks.
    void Steps(int n) {
        for (int i = 0; i < n; ++i) ui.Tick(EngineTime::kFixedStep);
    }
    float ScaleX() const { return label.transform.localScale.x; }

    // Must stay declared before animator: members are initialised in declaration order, and
    // animator is added to this object.
    GameObject& label;
    Animator& animator;
};

TEST_F(UiAnimator, ZoomGrowsToItsPeakAndComesBackToOne) {
    EXPECT_EQ(animator.currentState(), "");
    animator.Play("Zoom");
    EXPECT_EQ(animator.currentState(), "Zoom");
    EXPECT_FLOAT_EQ(ScaleX(), 1);
    Steps(15);
    EXPECT_NEAR(animator.normalizedTime(), 0.5f, 1e-5);
    EXPECT_NEAR(ScaleX(), 1.5f, 1e-4);
    EXPECT_NEAR(label.transform.localScale.y, 1.5f, 1e-4);
    EXPECT_FLOAT_EQ(label.transform.localScale.z, 1);
    ui.Layout({1920, 1080});
    // The canvas scale is 1 at 1920 x 1080, so the 1.5 here comes from the zoom alone.
    EXPECT_NEAR(label.GetComponent<Text>()->pixelScale().x, 1.5f, 1e-4);

    Steps(15);
    EXPECT_FLOAT_EQ(animator.normalizedTime(), 1);
    EXPECT_FALSE(animator.playing());
    EXPECT_FLOAT_EQ(ScaleX(), 1);
    Steps(10);  // holds at the end
    EXPECT_FLOAT_EQ(ScaleX(), 1);
    EXPECT_EQ(animator.playCount("Zoom"), 1);
}

TEST_F(UiAnimator, PlayRestartsTheStateFromItsBeginning) {
    animator.Play("Zoom");
    Steps(9);
    EXPECT_GT(ScaleX(), 1.2f);
    animator.Play("Zoom");
    EXPECT_EQ(animator.playCount("Zoom"), 2);
    EXPECT_FLOAT_EQ(animator.normalizedTime(), 0);
    EXPECT_FLOAT_EQ(ScaleX(), 1);
    Steps(29);
    EXPECT_TRUE(animator.playing());  // a full half second from the restart
    Steps(1);
    EXPECT_FALSE(animator.playing());
    animator.Play("Zoom");  // and again after it finished
    EXPECT_TRUE(animator.playing());
    EXPECT_EQ(animator.playCount("Zoom"), 3);
}

TEST_F(UiAnimator, OnlyActiveEnabledAnimatorsAdvance) {
    animator.Play("Zoom");
    animator.SetEnabled(false);
    // If the disabled animator were ticked, these steps would bring it to 10/30, about 0.33.
    Steps(10);
    EXPECT_FLOAT_EQ(animator.normalizedTime(), 0);
    animator.SetEnabled(true);
    label.SetActive(false);
    Steps(10);
    EXPECT_FLOAT_EQ(animator.normalizedTime(), 0);
    label.SetActive(true);
    Steps(6);
    // 6 steps are 0.1 s of 0.5 s, hence 0.2: the steps spent disabled or inactive are not caught
    // up.
    EXPECT_NEAR(animator.normalizedTime(), 0.2f, 1e-5);
}

TEST_F(UiAnimator, UnknownStatesAndInstantStates) {
    Log::SetQuiet(true);
    animator.Play("Zoom");
    // An unknown name is logged and otherwise ignored, so Zoom stays current.
    animator.Play("Spin");
    EXPECT_TRUE(Log::Contains("no state 'Spin'"));
    EXPECT_EQ(animator.currentState(), "Zoom");
    EXPECT_EQ(animator.playCount("Spin"), 0);
    Log::SetQuiet(false);

    float seen = -1;
    animator.AddState("Flash", 0, [&](GameObject&, float t) { seen = t; });
    // A state of zero length is applied inside Play, straight at t = 1 and with no tick; the -1
    // would remain if the callback had not run.
    animator.Play("Flash");
    EXPECT_FLOAT_EQ(seen, 1);
    EXPECT_FALSE(animator.playing());
}

TEST(UiAnimatorRegistry, AnimatorsBuiltBeforeTheUiSystemAreTickedToo) {
    World world;
    GameObject& o = world.CreateObject("Early");
    Animator& a = o.AddComponent<Animator>();
    AddZoomState(a);
    UiSystem ui(world);
    a.Play("Zoom");
    ui.Tick(0.25f);
    EXPECT_FLOAT_EQ(o.transform.localScale.x, 1.5f);
}

}  // namespace
}  // namespace engine::ui_test
