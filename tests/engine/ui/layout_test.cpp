// Layout of rects against the reference resolution: anchors, pivot, offset, size, scale.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/ui/ui_scene.h"

namespace engine::ui_test {
namespace {

void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 1e-3) << "x";
    EXPECT_NEAR(r.y, y, 1e-3) << "y";
    EXPECT_NEAR(r.width, w, 1e-3) << "width";
    EXPECT_NEAR(r.height, h, 1e-3) << "height";
}

TEST(UiCanvasScaleFactor, MatchesWidthHeightOrTheirLogAverage) {
    struct Case {
        Vec2 screen;
        float match;
        float scale;
    };
    const Case cases[] = {
        {{1920, 1080}, 0.5f, 1}, {{960, 540}, 0.5f, 0.5f}, {{3840, 2160}, 0.5f, 2},
        {{1920, 540}, 0, 1},     {{1920, 540}, 1, 0.5f},   {{1920, 540}, 0.5f, std::sqrt(0.5f)},
        {{1920, 540}, 7, 0.5f},  // match clamps into 0..1
    };
    for (const Case& c : cases)
        EXPECT_NEAR(CanvasScaleFactor(c.screen, {1920, 1080}, c.match), c.scale, 1e-6)
            << c.screen.x << "x" << c.screen.y << " match " << c.match;
    const float minimised = CanvasScaleFactor({0, 0}, {1920, 1080}, 0.5f);
    EXPECT_TRUE(std::isfinite(minimised) && minimised > 0);
}

class UiLayout : public UiScene {};

TEST_F(UiLayout, HalfSizeScreenHalvesEveryRect) {
    // A corner badge: anchored and pivoted top-right, 20 in from the right, 10 down.
    auto& badge = Rt(Panel("Badge", {-20, -10}, {200, 100}));
    badge.SetAnchors({1, 1}, {1, 1});
    badge.pivot = {1, 1};
    // A centred box moved right and up.
    auto& box = Rt(Panel("Box", {100, 50}, {300, 200}));

    Settle({1920, 1080});
    ExpectRect(badge.screenRect(), 1700, 10, 200, 100);
    ExpectRect(box.screenRect(), 960 + 100 - 150, 540 - 50 - 100, 300, 200);
    EXPECT_FLOAT_EQ(ui.scaleFactor(), 1);

    ui.Layout({960, 540});
    EXPECT_FLOAT_EQ(ui.scaleFactor(), 0.5f);
    EXPECT_FLOAT_EQ(canvasObject.GetComponent<Canvas>()->scaleFactor(), 0.5f);
    ExpectRect(badge.screenRect(), 850, 5, 100, 50);
    ExpectRect(box.screenRect(), 455, 195, 150, 100);
    ExpectRect(Rt(canvasObject).screenRect(), 0, 0, 960, 540);
    EXPECT_EQ(badge.pixelScale(), Vec2(0.5f, 0.5f));
}

TEST_F(UiLayout, StretchedAnchorsFollowTheScreenWhileSizeDeltaScales) {
    // A bottom strip across the screen, 20 reference units in from each side, 80 high.
    auto& strip = Rt(Panel("Strip", {0, 0}, {-40, 80}));
    strip.SetAnchors({0, 0}, {1, 0});
    strip.pivot = {0.5f, 0};
    // A full-screen overlay inset by 10 on every side.
    auto& inset = Rt(Panel("Inset", {0, 0}, {-20, -20}));
    inset.SetAnchors({0, 0}, {1, 1});
    // The right half of the screen, whatever its size.
    auto& half = Rt(Panel("Half", {0, 0}, {0, 0}));
    half.SetAnchors({0.5f, 0}, {1, 1});

    Settle({960, 540});
    ExpectRect(strip.screenRect(), 10, 500, 940, 40);
    ExpectRect(inset.screenRect(), 5, 5, 950, 530);
    ExpectRect(half.screenRect(), 480, 0, 480, 540);

    // A wider window: anchors stretch with it, the 0.7071 scale shrinks the offsets.
    ui.Layout({1920, 540});
    const float s = std::sqrt(0.5f);
    ExpectRect(strip.screenRect(), 20 * s, 540 - 80 * s, 1920 - 40 * s, 80 * s);
    ExpectRect(half.screenRect(), 960, 0, 960, 540);
}

TEST_F(UiLayout, ChildrenSitInTheirParentsRect) {
    // A 600x400 window at the centre; a close button in its top-right corner.
    GameObject& window = Panel("Window", {0, 0}, {600, 400});
    auto& close = Rt(Panel("Close", window, {-5, -5}, {50, 50}));
    close.SetAnchors({1, 1}, {1, 1});
    close.pivot = {1, 1};
    // A label without a RectTransform fills the window.
    Text& title = world.CreateObject("Title", &window).AddComponent<Text>();

    Settle({960, 540});
    ExpectRect(Rt(window).screenRect(), 330, 170, 300, 200);
    ExpectRect(close.screenRect(), 630 - 2.5f - 25, 170 + 2.5f, 25, 25);
    ExpectRect(title.screenRect(), 330, 170, 300, 200);
}

TEST_F(UiLayout, LocalScaleScalesAroundThePivotAndCarriesToChildren) {
    // The hit-point bar: pivot on its left edge, scale (f, 1, 1) shortens it to the right.
    GameObject& bar = Panel("Bar", {0, 0}, {400, 40});
    Rt(bar).pivot = {0, 0.5f};
    bar.transform.localScale = {0.25f, 1, 1};
    GameObject& fill = Panel("Fill", bar, {0, 0}, {0, 0});
    Rt(fill).SetAnchors({0, 0}, {1, 1});

    // A label zoomed twice its size around its centre, with an icon in its right half.
    GameObject& label = Panel("Label", {0, -300}, {200, 100});
    label.transform.localScale = {2, 2, 1};
    auto& icon = Rt(Panel("Icon", label, {0, 0}, {0, 0}));
    icon.SetAnchors({0.5f, 0}, {1, 1});
    Text& text = label.AddComponent<Text>();

    Settle();
    ExpectRect(Rt(bar).screenRect(), 960, 520, 100, 40);
    ExpectRect(Rt(fill).screenRect(), 960, 520, 100, 40);
    ExpectRect(Rt(label).screenRect(), 760, 740, 400, 200);
    ExpectRect(icon.screenRect(), 960, 740, 200, 200);
    EXPECT_EQ(text.pixelScale(), Vec2(2, 2));
}

TEST_F(UiLayout, GroupAlphaMultipliesUntilAGroupIgnoresItsParents) {
    GameObject& popup = Panel("Popup", {0, 0}, {100, 100});
    popup.AddComponent<CanvasGroup>().alpha = 0.5f;
    GameObject& inner = Panel("Inner", popup, {0, 0}, {10, 10});
    inner.AddComponent<CanvasGroup>().alpha = 0.5f;
    Image& dim = inner.AddComponent<Image>();
    dim.color = {1, 1, 1, 0.8f};
    GameObject& own = Panel("Own", inner, {0, 0}, {10, 10});
    auto& ownGroup = own.AddComponent<CanvasGroup>();
    ownGroup.alpha = 0.9f;
    ownGroup.ignoreParentGroups = true;
    Image& ownImage = own.AddComponent<Image>();
    GameObject& switchedOff = Panel("Off", inner, {0, 0}, {10, 10});
    switchedOff.AddComponent<CanvasGroup>().SetEnabled(false);
    Image& offImage = switchedOff.AddComponent<Image>();

    Settle();
    EXPECT_FLOAT_EQ(dim.groupAlpha(), 0.25f);
    EXPECT_FLOAT_EQ(dim.drawColor().a, 0.2f);
    EXPECT_FLOAT_EQ(ownImage.groupAlpha(), 0.9f);
    EXPECT_FLOAT_EQ(offImage.groupAlpha(), 0.25f);
    EXPECT_FLOAT_EQ(EffectiveGroupState(own).alpha, 0.9f);
    EXPECT_FLOAT_EQ(EffectiveGroupState(switchedOff).alpha, 0.25f);
}

TEST_F(UiLayout, ANestedCanvasIsLaidOutInsideItsParent) {
    // A pop-up carrying its own canvas, hung under the scene's root.
    GameObject& popup = Panel("Popup", {0, 0}, {400, 200});
    popup.AddComponent<Canvas>();
    Button& ok = MakeButton("Ok", popup, {0, 0}, {100, 50});
    Settle({960, 540});
    ExpectRect(Rt(popup).screenRect(), 380, 220, 200, 100);
    ExpectRect(Rt(ok.gameObject()).screenRect(), 455, 257.5f, 50, 25);
    EXPECT_FLOAT_EQ(popup.GetComponent<Canvas>()->scaleFactor(), 0.5f);
    EXPECT_FALSE(UiSystem::IsRootCanvas(*popup.GetComponent<Canvas>()));
}

TEST_F(UiLayout, OnlyActiveTreesUnderEnabledCanvasesAreLaidOut) {
    GameObject& hidden = Panel("Hidden", {0, 0}, {100, 100});
    hidden.SetActive(false);
    GameObject& stray = world.CreateObject("NoCanvas");  // not under any canvas
    auto& strayRect = stray.AddComponent<RectTransform>();
    // A second canvas, switched off, hides its own tree.
    GameObject& other = world.CreateObject("Other");
    other.AddComponent<Canvas>().SetEnabled(false);
    auto& otherChild = Rt(Panel("OtherChild", other, {0, 0}, {100, 100}));

    Settle();
    EXPECT_EQ(Rt(hidden).screenRect(), Rect{});
    EXPECT_EQ(strayRect.screenRect(), Rect{});
    EXPECT_EQ(otherChild.screenRect(), Rect{});

    hidden.SetActive(true);
    other.GetComponent<Canvas>()->SetEnabled(true);
    ui.Layout({1920, 1080});
    ExpectRect(Rt(hidden).screenRect(), 910, 490, 100, 100);
    ExpectRect(otherChild.screenRect(), 910, 490, 100, 100);
}

// One rect from its chain of parents is exactly where the full layout puts it, for nested
// anchors, pivots, scales and a nested canvas; one a layout would not reach has none.
TEST_F(UiLayout, OneRectFromItsParentsMatchesTheFullLayout) {
    GameObject& bar = Panel("Bar", {30, -20}, {400, 40});
    Rt(bar).pivot = {0, 0.5f};
    bar.transform.localScale = {0.25f, 1, 1};
    GameObject& fill = Panel("Fill", bar, {3, 1}, {-7, 0});
    Rt(fill).SetAnchors({0.1f, 0}, {0.9f, 1});
    GameObject& label = Panel("Label", {0, -300}, {200, 100});
    label.transform.localScale = {2, 1.5f, 1};
    auto& icon = Rt(Panel("Icon", label, {5, 0}, {0, 10}));
    icon.SetAnchors({0.5f, 0}, {1, 1});
    icon.pivot = {0.2f, 0.7f};
    GameObject& popup = Panel("Popup", {100, 50}, {400, 200});
    popup.AddComponent<Canvas>();
    GameObject& ok = Panel("Ok", popup, {-10, 4}, {100, 50});
    GameObject& hidden = Panel("Hidden", label, {0, 0}, {10, 10});
    hidden.SetActive(false);
    GameObject& stray = world.CreateObject("NoCanvas");
    stray.AddComponent<RectTransform>();

    for (Vec2 screen : {Vec2(1920, 1080), Vec2(1280, 720), Vec2(600, 900)}) {
        Settle(screen);
        for (GameObject* o : {&bar, &fill, &label, &icon.gameObject(), &popup, &ok}) {
            Rect alone;
            ASSERT_TRUE(ui.RectOf(*o, alone)) << o->name;
            EXPECT_EQ(alone, Rt(*o).screenRect()) << o->name;
        }
        Rect none;
        EXPECT_FALSE(ui.RectOf(hidden, none));
        EXPECT_FALSE(ui.RectOf(stray, none));
        popup.GetComponent<Canvas>()->SetEnabled(false);
        EXPECT_FALSE(ui.RectOf(ok, none)) << "a switched-off nested canvas hides its tree";
        popup.GetComponent<Canvas>()->SetEnabled(true);
    }
}

}  // namespace
}  // namespace engine::ui_test

TEST(UiLayoutPass, OnlyWhatTheLatestLayoutReachedIsLaidOut) {
    engine::World world;
    engine::UiSystem ui(world);
    auto& root = world.CreateObject("Root");
    root.AddComponent<engine::Canvas>();
    auto& label = world.CreateObject("Label", &root).AddComponent<engine::Text>();
    auto& loose = world.CreateObject("Loose").AddComponent<engine::Text>();  // under no canvas
    EXPECT_TRUE(label.laidOut());  // reading brings the layout up to date
    EXPECT_FALSE(loose.laidOut());
    label.gameObject().SetActive(false);
    EXPECT_FALSE(label.laidOut());
    label.gameObject().SetActive(true);
    loose.gameObject().SetParent(&root);
    EXPECT_TRUE(label.laidOut());
    EXPECT_TRUE(loose.laidOut());
}
