// Button: listeners, the selected state moving between buttons, and the tint of each state.
#include <gtest/gtest.h>

#include "tests/engine/ui/ui_scene.h"

namespace engine::ui_test {
namespace {

// Two buttons side by side are driven both by direct calls and by simulated pointer input, and the
// tests check which listeners ran, which button is selected and what tint results. The selection
// belongs to the UI system, so selecting one button deselects the other. The inherited clicks
// string records button names as their listeners run. The last test uses a world without a UI
// system to show which parts of a button work alone.
class UiButton : public UiScene {
  protected:
    UiButton() : stats(MakeButton("Stats", {-300, 0})), loot(MakeButton("Loot", {300, 0})) {
        Settle();
    }
    Button& stats;
    Button& loot;
};

TEST_F(UiButton, ListenersRunInOrderAndCanRebindWhileRunning) {
    std::string log;
    // Drops the listener that the fixture's button came with, so that the log and the final count
    // cover this test's listeners alone.
    stats.RemoveAllListeners();
    stats.AddListener([&] {
        log += "a";
        stats.RemoveAllListeners();  // takes effect from the next click
        stats.AddListener([&] { log += "x"; });
        stats.AddListener([&] { log += "y"; });
    });
    stats.AddListener([&] { log += "b"; });
    stats.Click();
    // The second listener still runs although the first has just removed it: a click works through
    // the listeners it started with.
    EXPECT_EQ(log, "ab");
    stats.Click();
    EXPECT_EQ(log, "abxy");
    EXPECT_EQ(stats.listenerCount(), 2u);
}

TEST_F(UiButton, ClickDoesNothingUnlessActiveEnabledAndInteractable) {
    stats.interactable = false;
    stats.Click();
    // Each block is lifted before the next is applied, so every click is stopped by one cause
    // alone.
    stats.interactable = true;
    stats.SetEnabled(false);
    stats.Click();
    stats.SetEnabled(true);
    stats.gameObject().SetActive(false);
    stats.Click();
    EXPECT_EQ(clicks, "");
    stats.gameObject().SetActive(true);
    stats.Click();
    // A single entry shows that the three blocked clicks were dropped, not held back until the
    // button became usable.
    EXPECT_EQ(clicks, "Stats;");
}

TEST_F(UiButton, SelectionMovesBetweenButtonsOneAtATime) {
    EXPECT_EQ(ui.selected(), nullptr);
    stats.Select();
    EXPECT_TRUE(stats.selected());
    loot.Select();
    EXPECT_FALSE(stats.selected());
    EXPECT_TRUE(loot.selected());
    EXPECT_EQ(ui.selected(), &loot.gameObject());
    ui.SetSelected(nullptr);
    EXPECT_FALSE(loot.selected());

    // A destroyed selection reads as none.
    loot.Select();
    world.Destroy(&loot.gameObject());
    // Destroy only marks the object; the flush removes it.
    world.FlushDestroys();
    EXPECT_EQ(ui.selected(), nullptr);
}

TEST_F(UiButton, APressSelectsTheButtonAndAPressElsewhereClearsIt) {
    Tap(stats.gameObject());
    EXPECT_TRUE(stats.selected());
    Tap(loot.gameObject());
    EXPECT_TRUE(loot.selected());
    EXPECT_FALSE(stats.selected());
    Tap(Vec2{5, 5});  // the world
    EXPECT_EQ(ui.selected(), nullptr);

    // Nothing is selected at this point, so the null below means the press did not select the
    // disabled button.
    stats.interactable = false;
    Tap(stats.gameObject());
    EXPECT_EQ(ui.selected(), nullptr);

    // With selectOnPress off only code moves the selection.
    ui.selectOnPress = false;
    loot.Select();
    Tap(Vec2{5, 5});
    EXPECT_TRUE(loot.selected());
}

TEST_F(UiButton, TintFollowsTheState) {
    const ColorBlock& c = stats.colors;
    const Vec2 on = ScreenCenter(stats.gameObject());
    EXPECT_EQ(stats.CurrentTint(), c.normalColor);
    ui.PointerMove(on);
    EXPECT_EQ(stats.state(), SelectionState::Highlighted);
    EXPECT_EQ(stats.CurrentTint(), c.highlightedColor);
    ui.PointerDown(on);
    EXPECT_EQ(stats.state(), SelectionState::Pressed);
    EXPECT_EQ(stats.CurrentTint(), c.pressedColor);
    ui.PointerUp(on);
    // Moves the pointer off the button so that hovering cannot decide the state read next.
    ui.PointerMove({5, 5});
    EXPECT_EQ(stats.state(), SelectionState::Selected);  // the press selected it
    EXPECT_EQ(stats.CurrentTint(), c.selectedColor);
    stats.interactable = false;
    EXPECT_EQ(stats.state(), SelectionState::Disabled);
    EXPECT_EQ(stats.CurrentTint(), c.disabledColor);

    // The tint multiplies into the button's own image, not into its label.
    Image& image = *stats.GetComponent<Image>();
    // Green 0.5 makes the product visible, while alpha 1 lets the tint's own alpha come through
    // unchanged.
    image.color = {1, 0.5f, 1, 1};
    const Color drawn = image.drawColor();
    EXPECT_FLOAT_EQ(drawn.g, 0.5f * c.disabledColor.g);
    EXPECT_FLOAT_EQ(drawn.a, c.disabledColor.a);
    const Text& label = *stats.gameObject().GetComponentInChildren<Text>();
    EXPECT_EQ(label.drawColor(), label.color);
}

TEST(UiButtonWithoutSystem, HasNoSelectionButStillClicks) {
    World world;
    Button& b = world.CreateObject("Lonely").AddComponent<Button>();
    int clicks = 0;
    b.AddListener([&] { ++clicks; });
    // With no UI system there is nowhere to keep a selection, so this has no effect.
    b.Select();
    EXPECT_FALSE(b.selected());
    EXPECT_EQ(b.state(), SelectionState::Normal);
    b.Click();
    EXPECT_EQ(clicks, 1);
}

}  // namespace
}  // namespace engine::ui_test
