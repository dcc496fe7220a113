// Pointer dispatch: clicks, the topmost widget, pop-ups, canvas groups and the EventSystem.
#include <gtest/gtest.h>

#include "tests/engine/ui/ui_scene.h"

namespace engine::ui_test {
namespace {

class UiPointer : public UiScene {};

TEST_F(UiPointer, AClickIsAPressAndAReleaseOnTheSameButton) {
    Button& play = MakeButton("Play", {-300, 0});
    Button& quit = MakeButton("Quit", {300, 0});
    Settle();
    const Vec2 onPlay = ScreenCenter(play.gameObject());
    const Vec2 onQuit = ScreenCenter(quit.gameObject());
    const Vec2 nowhere{5, 5};
    struct Case {
        Vec2 down, up;
        bool downTaken, upTaken;
        const char* clicks;
    };
    const Case cases[] = {
        {onPlay, onPlay, true, true, "Play;"}, {onPlay, onQuit, true, true, ""},
        {onPlay, nowhere, true, true, ""},  // the release ends a press the UI took
        {nowhere, onPlay, false, true, ""},    {nowhere, nowhere, false, false, ""},
    };
    for (const Case& c : cases) {
        clicks.clear();
        EXPECT_EQ(ui.PointerDown(c.down), c.downTaken);
        EXPECT_EQ(ui.PointerUp(c.up), c.upTaken);
        EXPECT_EQ(clicks, c.clicks) << c.down.x << " -> " << c.up.x;
        EXPECT_EQ(ui.pressedButton(), nullptr);
    }
    // A release alone, with no press before it, is no click either.
    clicks.clear();
    ui.PointerUp(onPlay);
    EXPECT_EQ(clicks, "");
}

TEST_F(UiPointer, APressOnAWidgetInsideAButtonClicksTheButton) {
    Button& buy = MakeButton("Buy", {0, 0}, {400, 100});
    GameObject& icon = Panel("Icon", buy.gameObject(), {150, 0}, {60, 60});
    icon.AddComponent<Image>();
    Settle();
    EXPECT_TRUE(Tap(icon));
    EXPECT_EQ(clicks, "Buy;");
}

TEST_F(UiPointer, TheTopmostWidgetTakesThePointer) {
    // Two buttons overlapping at the centre: the later sibling is drawn on top.
    Button& under = MakeButton("Under", {-50, 0});
    Button& over = MakeButton("Over", {50, 0});
    Settle();
    EXPECT_EQ(ui.Raycast({960, 540}), &over.gameObject());
    Tap(Vec2{960, 540});
    EXPECT_EQ(clicks, "Over;");

    under.gameObject().SetAsLastSibling();
    clicks.clear();
    Tap(Vec2{960, 540});
    EXPECT_EQ(clicks, "Under;");

    // A later canvas draws over the earlier one.
    GameObject& hud = world.CreateObject("Hud");
    hud.AddComponent<Canvas>();
    MakeButton("Hud", hud, {0, 0});
    Settle();
    clicks.clear();
    Tap(Vec2{960, 540});
    EXPECT_EQ(clicks, "Hud;");
}

TEST_F(UiPointer, OnlyRaycastTargetsTakeThePointer) {
    Text& caption = Panel("Caption", {0, 0}, {400, 100}).AddComponent<Text>();
    Image& backdrop = Panel("Backdrop", {0, 300}, {400, 100}).AddComponent<Image>();
    Settle();
    const Vec2 onCaption = ScreenCenter(caption.gameObject());
    const Vec2 onBackdrop = ScreenCenter(backdrop.gameObject());

    EXPECT_FALSE(ui.IsPointerOverWidget(onCaption));  // texts let the pointer through
    EXPECT_FALSE(ui.PointerDown(onCaption));
    EXPECT_TRUE(ui.IsPointerOverWidget(onBackdrop));

    caption.raycastTarget = true;
    backdrop.raycastTarget = false;
    EXPECT_TRUE(ui.IsPointerOverWidget(onCaption));
    EXPECT_FALSE(ui.IsPointerOverWidget(onBackdrop));

    caption.SetEnabled(false);
    EXPECT_FALSE(ui.IsPointerOverWidget(onCaption));
    caption.SetEnabled(true);
    caption.gameObject().SetActive(false);
    EXPECT_FALSE(ui.IsPointerOverWidget(onCaption));
    EXPECT_EQ(ui.Raycast({1, 1}), nullptr);  // the canvas itself takes nothing
}

TEST_F(UiPointer, HitTestsSeeWidgetsWhereTheyAreNow) {
    Button& play = MakeButton("Play", {0, 0});
    play.gameObject().SetActive(false);
    Settle();
    play.gameObject().SetActive(true);
    Rt(play.gameObject()).anchoredPosition = {500, 0};  // no Layout since
    Tap(Vec2{960 + 500, 540});
    EXPECT_EQ(clicks, "Play;");
}

// An opaque pop-up over the menu: a full-screen panel with a group and an image.
class UiPopupOverButton : public UiScene {
  protected:
    UiPopupOverButton() : play(MakeButton("Play", {0, 0})) {
        GameObject& popup = world.CreateObject("Popup", &canvasObject);
        popup.AddComponent<RectTransform>().Stretch();
        group = &popup.AddComponent<CanvasGroup>();
        popup.AddComponent<Image>().color = {0, 0, 0, 0.8f};
        ok = &MakeButton("Ok", popup, {0, -300});
        Settle();
    }
    Button& play;
    CanvasGroup* group = nullptr;
    Button* ok = nullptr;
};

TEST_F(UiPopupOverButton, TakesThePressSoTheButtonBelowGetsNothing) {
    EXPECT_TRUE(Tap(play.gameObject()));
    EXPECT_EQ(clicks, "");
    EXPECT_TRUE(Tap(ok->gameObject()));  // its own buttons still work
    EXPECT_EQ(clicks, "Ok;");
}

TEST_F(UiPopupOverButton, AlphaAloneDoesNotLetClicksThrough) {
    group->alpha = 0;
    Tap(play.gameObject());
    EXPECT_EQ(clicks, "");
}

TEST_F(UiPopupOverButton, AHiddenGroupThatStopsBlockingLetsClicksThrough) {
    group->alpha = 0;
    group->blocksRaycasts = false;
    EXPECT_TRUE(Tap(play.gameObject()));
    EXPECT_EQ(clicks, "Play;");
    clicks.clear();
    Tap(ok->gameObject());  // nothing in the pop-up takes the pointer either
    EXPECT_EQ(clicks, "");
}

TEST_F(UiPopupOverButton, AnInnerGroupThatIgnoresItsParentsBlocksAgain) {
    group->blocksRaycasts = false;
    auto& own = ok->gameObject().AddComponent<CanvasGroup>();
    own.ignoreParentGroups = true;
    Tap(ok->gameObject());
    EXPECT_EQ(clicks, "Ok;");
}

TEST_F(UiPointer, AGroupThatIsNotInteractableDisablesTheButtonsUnderIt) {
    GameObject& row = Panel("Row", {0, 0}, {800, 100});
    auto& rowGroup = row.AddComponent<CanvasGroup>();
    GameObject& inner = Panel("Inner", row, {0, 0}, {800, 100});
    Button& buy = MakeButton("Buy", inner, {0, 0});
    Settle();

    rowGroup.interactable = false;
    EXPECT_FALSE(buy.IsInteractable());
    EXPECT_TRUE(Tap(buy.gameObject()));  // the press is still taken, so the world misses it
    buy.Click();
    EXPECT_EQ(clicks, "");
    EXPECT_EQ(buy.state(), SelectionState::Disabled);

    // A group on the way down that ignores its parents makes it interactable again.
    inner.AddComponent<CanvasGroup>().ignoreParentGroups = true;
    EXPECT_TRUE(buy.IsInteractable());
    Tap(buy.gameObject());
    EXPECT_EQ(clicks, "Buy;");

    buy.interactable = false;
    EXPECT_FALSE(buy.IsInteractable());
}

TEST_F(UiPointer, ASwitchedOffEventSystemBlocksEveryWidget) {
    Button& play = MakeButton("Play", {0, 0});
    GameObject& events = world.CreateObject("EventSystem");
    auto& eventSystem = events.AddComponent<EventSystem>();
    Settle();
    const Vec2 at = ScreenCenter(play.gameObject());

    EXPECT_TRUE(Tap(at));
    EXPECT_EQ(clicks, "Play;");

    struct Off {
        const char* how;
        void (*apply)(EventSystem&, bool on);
    };
    const Off offs[] = {
        {"component disabled", [](EventSystem& e, bool on) { e.SetEnabled(on); }},
        {"object inactive", [](EventSystem& e, bool on) { e.gameObject().SetActive(on); }},
    };
    for (const Off& off : offs) {
        clicks.clear();
        off.apply(eventSystem, false);
        EXPECT_FALSE(ui.inputEnabled()) << off.how;
        EXPECT_FALSE(ui.PointerDown(at)) << off.how;
        EXPECT_FALSE(ui.PointerUp(at)) << off.how;
        EXPECT_FALSE(ui.IsPointerOverWidget(at)) << off.how;
        EXPECT_EQ(clicks, "") << off.how;
        // A press held while input was off is no click once it comes back.
        ui.PointerDown(at);
        off.apply(eventSystem, true);
        ui.PointerUp(at);
        EXPECT_EQ(clicks, "") << off.how;
        EXPECT_TRUE(Tap(at)) << off.how;
        EXPECT_EQ(clicks, "Play;") << off.how;
    }

    // Once the EventSystem is gone, dispatch works as in a scene without one.
    eventSystem.SetEnabled(false);
    world.Destroy(&events);
    world.FlushDestroys();
    clicks.clear();
    EXPECT_TRUE(Tap(at));
    EXPECT_EQ(clicks, "Play;");
}

TEST_F(UiPointer, AButtonDestroyedWhileHeldIsForgotten) {
    Button& play = MakeButton("Play", {0, 0});
    Settle();
    const Vec2 at = ScreenCenter(play.gameObject());
    ui.PointerDown(at);
    world.Destroy(&play.gameObject());
    world.FlushDestroys();
    EXPECT_EQ(ui.pressedButton(), nullptr);
    EXPECT_TRUE(ui.PointerUp(at));  // still ends the press the UI took
    EXPECT_EQ(clicks, "");
}

}  // namespace
}  // namespace engine::ui_test
