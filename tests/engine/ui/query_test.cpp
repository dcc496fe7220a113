// Finding widgets as a player sees them: a row's labels, a button by its label, its centre.
#include <gtest/gtest.h>

#include "tests/engine/ui/ui_scene.h"

namespace engine::ui_test {
namespace {

class UiQuery : public UiScene {};

TEST_F(UiQuery, ARowGathersItsActiveLabelsInHierarchyOrder) {
    // A research row: name, level, a hidden "maxed" badge, then a cost inside the buy button.
    GameObject& row = Panel("ResearchRow", {0, 0}, {800, 100});
    for (const char* name : {"Name", "Level", "Maxed"})
        world.CreateObject(name, &row).AddComponent<Text>().text = name;
    Button& buy = MakeButton("Buy", row, {300, 0});
    Text& cost = world.CreateObject("Cost", &buy.gameObject()).AddComponent<Text>();
    cost.text = "Cost";
    row.FindChild("Maxed")->SetActive(false);
    row.FindChild("Name")->SetAsLastSibling();
    Settle();

    std::vector<std::string> texts;
    for (Text* t : row.GetComponentsInChildren<Text>()) texts.push_back(t->text);
    EXPECT_EQ(texts, (std::vector<std::string>{"Level", "Buy", "Cost", "Name"}));

    std::vector<Text*> all;
    row.GetComponentsInChildren(all, true);
    EXPECT_EQ(all.size(), 5u);
}

TEST_F(UiQuery, FindButtonByLabelFindsTheNearestActiveButton) {
    Button& start = MakeButton("Start", {0, 0});
    // A row that is itself a button, holding a smaller "Sell" button.
    GameObject& row = Panel("Row", {0, 300}, {800, 100});
    row.AddComponent<Button>();
    Button& sell = MakeButton("Sell", row, {300, 0});
    Text& title = world.CreateObject("Title", &row).AddComponent<Text>();
    title.text = "Row";
    Settle();

    EXPECT_EQ(FindButtonByLabel(world, "Start"), &start.gameObject());
    EXPECT_EQ(FindButtonByLabel(world, "Sell"), &sell.gameObject());
    EXPECT_EQ(FindButtonByLabel(world, "Row"), &row);
    EXPECT_EQ(FindButtonByLabel(world, "Star"), nullptr);  // exact text only

    sell.SetEnabled(false);  // falls back to the enclosing button
    EXPECT_EQ(FindButtonByLabel(world, "Sell"), &row);
    start.gameObject().SetActive(false);
    EXPECT_EQ(FindButtonByLabel(world, "Start"), nullptr);
}

TEST_F(UiQuery, ScreenCenterOfAButtonClicksIt) {
    Button& start = MakeButton("Start", {-400, 200});
    Settle({960, 540});
    EXPECT_EQ(ScreenCenter(start.gameObject()), Vec2(480 - 200, 270 - 100));
    // An object with no widget of its own fills its parent and reports the parent's centre.
    GameObject& bare = world.CreateObject("Bare", &start.gameObject());
    EXPECT_EQ(ScreenCenter(bare), Vec2(480 - 200, 270 - 100));
    EXPECT_EQ(ScreenCenter(world.CreateObject("Elsewhere")), Vec2(0, 0));

    Tap(ScreenCenter(*FindButtonByLabel(world, "Start")));
    EXPECT_EQ(clicks, "Start;");
}

}  // namespace
}  // namespace engine::ui_test
