// The pop-up: shown over the scene's interface, replaced, closed, carried across scenes.
#include <gtest/gtest.h>

#include "engine/ui/ui.h"
#include "game/feedback/pop_up_manager.h"
#include "game/scenes/widgets.h"
#include "tests/game/game_fixture.h"

using gametest::GameFixture;

namespace {
// Each test boots the game, takes the one pop-up from PopUpManager::Instance and reads its parent,
// canvas group and texts directly, while clicks go through the headless driver. UiRoot searches
// the world at every call, so after a scene change the comparison is with the root that is there
// then.
engine::GameObject* UiRoot(engine::World& w) {
    return w.FindWithTag("UIRoot");
}
}  // namespace

using PopUpManagerTest = GameFixture;

TEST_F(PopUpManagerTest, PopUpShowsReplacesAndClosesOnOneClick) {
    Boot();
    PopUpManager& p = *PopUpManager::Instance;
    EXPECT_EQ(p.canvasGroup->alpha, 0);
    p.ShowPopup("First", "one");
    // The second call comes while the first pop-up is still open. It overwrites the texts instead
    // of queueing, which is why a single click is enough to close it below.
    p.ShowPopup("Second", "two");
    EXPECT_EQ(p.titleText->text, "Second");
    EXPECT_EQ(p.descriptionText->text, "two");
    EXPECT_EQ(p.gameObject().parent(), UiRoot(world()));
    EXPECT_EQ(UiRoot(world())->children().back(), &p.gameObject());  // drawn on top
    EXPECT_EQ(p.canvasGroup->alpha, 1);
    EXPECT_TRUE(p.canvasGroup->blocksRaycasts);

    ASSERT_TRUE(driver.ClickButton("OK"));
    EXPECT_FALSE(p.shown());
    EXPECT_EQ(p.canvasGroup->alpha, 0);
    EXPECT_FALSE(p.canvasGroup->blocksRaycasts);
    EXPECT_EQ(p.gameObject().parent(), &tower().gameObject());
}

TEST_F(PopUpManagerTest, PopUpOpenAtASceneChangeStaysUsableInTheNextScene) {
    Boot();
    PopUpManager& p = *PopUpManager::Instance;
    p.ShowPopup("Cloud Error", "kept");
    engine.LoadScene("Hub");
    engine.Step();
    // `p` was taken before the scene change, so the manager must still be the same object before
    // anything more is read through it.
    ASSERT_EQ(PopUpManager::Instance, &p);
    EXPECT_EQ(p.gameObject().parent(), UiRoot(world()));
    EXPECT_EQ(p.titleText->text, "Cloud Error");
    ASSERT_TRUE(driver.ClickButton("OK"));
    EXPECT_FALSE(p.shown());

    // Hidden, it rides along with the tower and shows under the next scene's root.
    engine.LoadScene("Game");
    engine.Step();
    p.ShowPopup("Again", "here");
    EXPECT_EQ(p.gameObject().parent(), UiRoot(world()));
}

TEST_F(PopUpManagerTest, OpenPopUpBlocksTheButtonsBeneathIt) {
    Boot();
    int clicks = 0;
    engine::Button& under =
        scenes::MakeButton(world(), *UiRoot(world()), "Under", scenes::At({0.5f, 0.5f}, {300, 100}),
                           "Under", {1, 1, 1, 1});
    under.AddListener([&] { ++clicks; });
    engine.Step();
    // This first click shows that the button can be reached, so the unchanged count later is due
    // to the pop-up.
    ASSERT_TRUE(driver.Click(&under.gameObject()));
    EXPECT_EQ(clicks, 1);
    PopUpManager::Instance->ShowPopup("Blocked", "");
    // Click still returns true with the pop-up in the way; only the count tells whether the
    // listener ran.
    ASSERT_TRUE(driver.Click(&under.gameObject()));
    EXPECT_EQ(clicks, 1);
}
