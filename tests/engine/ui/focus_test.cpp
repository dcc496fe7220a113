// Keyboard focus: reading order, spatial moves, and only targets a pointer could press now.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/ui/world_focus.h"
#include "tests/engine/ui/ui_scene.h"

namespace engine::ui_test {
namespace {

class UiFocus : public UiScene {
  protected:
    using Move = UiSystem::FocusMove;
    std::string Focused() {
        GameObject* o = ui.focused();
        return o ? o->name : "";
    }
    // The names a run of Tab presses visits, the first press only showing the focus.
    std::string TabRun(int presses, Move move = Move::Next) {
        std::string out;
        for (int i = 0; i < presses; ++i) {
            ui.MoveFocus(move);
            out += Focused() + ";";
        }
        return out;
    }
};

TEST_F(UiFocus, TabGoesInReadingOrderAndTheArrowsToTheNearestThatWay) {
    // A 2 x 2 grid made in a scrambled order, the top row a little uneven, and a wide button
    // below it. Reference units are y up.
    MakeButton("D", {150, -100});
    MakeButton("A", {-150, 110});
    MakeButton("Wide", {0, -300}, {600, 80});
    MakeButton("C", {-150, -100});
    MakeButton("B", {150, 100});
    Settle();
    EXPECT_EQ(Focused(), "");  // nothing shows before a key
    EXPECT_EQ(TabRun(7), "AButton;BButton;CButton;DButton;WideButton;AButton;BButton;");
    EXPECT_EQ(TabRun(2, Move::Previous), "AButton;WideButton;");

    ui.MoveFocus(Move::Next);  // A
    struct Step {
        Move move;
        const char* to;
    };
    const Step steps[] = {{Move::Right, "BButton"},   {Move::Down, "DButton"},
                          {Move::Down, "WideButton"}, {Move::Down, "WideButton"},  // nothing below
                          {Move::Up, "CButton"},      {Move::Left, "CButton"},
                          {Move::Up, "AButton"}};
    for (const Step& s : steps) {
        ui.MoveFocus(s.move);
        EXPECT_EQ(Focused(), s.to);
    }
}

TEST_F(UiFocus, OnlyWhatAPointerCouldPressTakesTheFocus) {
    struct Case {
        const char* what;
        std::function<void(Button& blocked)> block;
    };
    const Case cases[] = {
        {"inactive object", [](Button& b) { b.gameObject().SetActive(false); }},
        {"inactive parent", [](Button& b) { b.gameObject().parent()->SetActive(false); }},
        {"switched-off button", [](Button& b) { b.SetEnabled(false); }},
        {"not interactable", [](Button& b) { b.interactable = false; }},
        {"group not interactable",
         [](Button& b) {
             b.gameObject().parent()->AddComponent<CanvasGroup>().interactable = false;
         }},
        {"group lets presses through",
         [](Button& b) {
             b.gameObject().parent()->AddComponent<CanvasGroup>().blocksRaycasts = false;
         }},
        {"behind a modal's backdrop",
         [this](Button& b) {
             // A full-screen backdrop drawn over the button, with its own dialog button.
             GameObject& modal = Panel("Modal", {0, 0}, {1920, 1080});
             modal.AddComponent<Image>();
             MakeButton("Dialog", modal, {0, 300});
             (void)b;
         }},
        {"off the screen",
         [](Button& b) {
             Rt(*b.gameObject().parent()).anchoredPosition = {3000, 0};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& panel = Panel("Panel", {0, 0}, {1920, 1080});
        MakeButton("Free", panel, {-400, 0});
        GameObject& holder = Panel("Holder", panel, {400, 0}, {300, 200});
        Button& blocked = MakeButton("Blocked", holder, {0, 0});
        Settle();
        ui.MoveFocus(Move::Next);
        ui.MoveFocus(Move::Next);
        ASSERT_EQ(Focused(), "BlockedButton");  // it counts before it is blocked
        c.block(blocked);
        Settle();
        EXPECT_EQ(Focused(), "");  // no ring on what cannot be pressed
        const std::string run = TabRun(4);
        EXPECT_EQ(run.find("Blocked"), std::string::npos) << run;
        for (Move m : {Move::Right, Move::Left, Move::Up, Move::Down}) {
            ui.MoveFocus(m);
            EXPECT_NE(Focused(), "BlockedButton");
        }
        // The next key after the focused one went lands on the first that counts.
        if (GameObject* modal = world.Find("Modal")) {
            EXPECT_EQ(run, "DialogButton;DialogButton;DialogButton;DialogButton;");
            world.Destroy(modal);
        } else {
            EXPECT_EQ(run, "FreeButton;FreeButton;FreeButton;FreeButton;");
        }
        world.Destroy(&panel);
        world.FlushDestroys();
        ui.ResetFocus();
    }
}

TEST_F(UiFocus, SwitchedOffInputHasNoFocus) {
    MakeButton("Play", {0, 0});
    GameObject& events = world.CreateObject("EventSystem");
    events.AddComponent<EventSystem>();
    Settle();
    events.SetActive(false);
    EXPECT_FALSE(ui.MoveFocus(Move::Next));
    EXPECT_EQ(Focused(), "");
    events.SetActive(true);
    EXPECT_TRUE(ui.MoveFocus(Move::Next));
    EXPECT_EQ(Focused(), "PlayButton");
}

TEST_F(UiFocus, AWorldTargetCountsWhereNoWidgetCoversItsTapPoint) {
    MakeButton("Menu", {-600, 0});
    GameObject& station = world.CreateObject("Station");
    Vec2 tap{1500, 540};
    bool pickable = true;
    station.AddComponent<WorldFocus>().onScreen = [&](Rect& ring, Vec2& at) {
        ring = {tap.x - 50, tap.y - 50, 100, 100};
        at = tap;
        return pickable;
    };
    Settle();
    EXPECT_EQ(TabRun(3), "MenuButton;Station;MenuButton;");
    Vec2 at;
    Rect ring;
    ui.MoveFocus(Move::Right);
    ASSERT_TRUE(ui.FocusPoint(at, &ring));
    EXPECT_EQ(at, tap);
    EXPECT_EQ(ring, (Rect{1450, 490, 100, 100}));

    pickable = false;  // the scene says a tap would not pick it now
    EXPECT_EQ(Focused(), "");
    EXPECT_EQ(TabRun(2), "MenuButton;MenuButton;");
    pickable = true;
    tap = ScreenCenter(*world.Find("MenuButton"));  // under a widget: the widget takes a tap
    EXPECT_EQ(TabRun(2), "MenuButton;MenuButton;");
}

}  // namespace
}  // namespace engine::ui_test
