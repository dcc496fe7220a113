// The GLES renderer on the offscreen SDL platform: meshes, lighting, UI, quality, screenshots.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cmath>
#include <cstdio>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include <memory>
#include <string>
#include <vector>

#include "engine/backend/sdl/screenshot.h"
#include "engine/backend/sdl/sdl_platform.h"
#include "engine/backend/shared/gles_renderer.h"
#include "engine/backend/shared/quality.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_builders.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/runtime/engine.h"
#include "engine/ui/ui.h"
#include "tests/ci_skip.h"

namespace enginetest {
namespace {

struct Rgb {
    int r, g, b;
};

// An RGB frame, top row first.
struct Frame {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;

    Rgb At(int x, int y) const {
        const uint8_t* p = &pixels[(size_t(y) * size_t(width) + size_t(x)) * 3];
        return {p[0], p[1], p[2]};
    }
    // Mean brightness (r + g + b) over a box.
    double Brightness(int x0, int y0, int x1, int y1) const {
        double sum = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const Rgb c = At(x, y);
                sum += c.r + c.g + c.b;
            }
        return sum / double((x1 - x0) * (y1 - y0));
    }
};

// Opens the offscreen platform in SetUp; skips only when no GLES context can be made here.
class SdlScene : public ::testing::Test {
  protected:
    static constexpr int kWidth = 320, kHeight = 180;
    static inline const engine::Vec4 kClear{0.1f, 0.2f, 0.4f, 1};

    void SetUp() override { Open(3); }

    void Open(int quality, int width = kWidth, int height = kHeight) {
        engine_.reset();
        platform_.Close();
        engine::SdlPlatformOptions o;
        o.offscreen = true;
        o.width = width;
        o.height = height;
        o.quality = quality;
        std::string error;
        if (!platform_.Open(o, &error)) {
            // A renderer that does not build is a fault; a machine without GLES is not.
            if (error.rfind("renderer:", 0) == 0) FAIL() << error;
            FD_SKIP_OR_FAIL_UNDER_CI() << "no offscreen OpenGL ES 3.0 context here: " << error;
        }
        engine_ = std::make_unique<engine::Engine>(platform_);
        world().SetQualityLevel(quality);
    }

    void TearDown() override {
        if (platform_.renderer()) {
            EXPECT_EQ(platform_.renderer()->glErrors(), 0);
        }
        engine_.reset();
        platform_.Close();
    }

    engine::World& world() { return engine_->world(); }

    engine::Camera& AddCamera() {
        engine::GameObject& o = world().CreateObject("Main Camera");
        o.tag = "MainCamera";
        o.transform.localPosition = {0, 0, -5};
        auto& cam = o.AddComponent<engine::Camera>();
        cam.clearColor = kClear;
        return cam;
    }
    // A directional light travelling along `direction`.
    engine::Light& AddLight(engine::Vec3 direction) {
        engine::GameObject& o = world().CreateObject("Sun");
        o.transform.localRotation = engine::LookRotation(glm::normalize(direction));
        return o.AddComponent<engine::Light>();
    }
    engine::GameObject& AddBox(engine::Vec4 color, float yawDegrees = 0) {
        engine::GameObject& o = world().CreateObject("Box");
        o.transform.localRotation = engine::EulerDegrees(0, yawDegrees, 0);
        o.AddComponent<engine::MeshFilter>(engine::MakeBox({2, 2, 2}));
        o.AddComponent<engine::MeshRenderer>(color);
        return o;
    }
    engine::GameObject& AddCanvas() {
        engine::GameObject& o = world().CreateObject("Canvas");
        o.AddComponent<engine::Canvas>();
        return o;
    }
    // A widget under `parent`, placed in reference units (1920 x 1080) from the top-left.
    engine::GameObject& AddWidget(engine::GameObject& parent, const char* name,
                                  engine::Vec2 topLeft, engine::Vec2 size) {
        engine::GameObject& o = world().CreateObject(name, &parent);
        auto& rt = o.AddComponent<engine::RectTransform>();
        rt.SetAnchors({0, 1}, {0, 1});
        rt.pivot = {0, 1};
        rt.anchoredPosition = {topLeft.x, -topLeft.y};
        rt.sizeDelta = size;
        return o;
    }

    Frame Render() {
        platform_.Render(world());
        Frame f;
        f.pixels = engine::ReadFrame(platform_, &f.width, &f.height);
        return f;
    }

    engine::SdlPlatform platform_;
    std::unique_ptr<engine::Engine> engine_;
};

using engine::Vec2;
using engine::Vec3;
using engine::Vec4;

bool Reddish(Rgb c) {
    return c.r > 120 && c.g < 60 && c.b < 60;
}
bool Near(Rgb c, Rgb want, int tolerance = 3) {
    return std::abs(c.r - want.r) <= tolerance && std::abs(c.g - want.g) <= tolerance &&
           std::abs(c.b - want.b) <= tolerance;
}
const Rgb kClearRgb{26, 51, 102};  // SdlScene::kClear in bytes

// The scene every window test starts from: a red box in front of the camera,
// lit from the camera's side, a white image in the top-left corner and a text.
struct SdlRender : SdlScene {
    void Build() {
        AddCamera();
        AddLight({0.3f, -0.3f, 1});
        AddBox({1, 0, 0, 1});
        engine::GameObject& canvas = AddCanvas();
        AddWidget(canvas, "Corner", {0, 0}, {240, 240}).AddComponent<engine::Image>().color = {
            1, 1, 1, 1};
        auto& text =
            AddWidget(canvas, "Label", {1200, 800}, {700, 250}).AddComponent<engine::Text>();
        text.text = "Firewall";
        text.fontSize = 150;
        text.color = {1, 1, 0, 1};
    }
};

TEST_F(SdlRender, ScreenshotShowsTheBoxTheImageTheTextAndTheClearColour) {
    Build();
    char path[] = "/tmp/fd-sdl-shot-XXXXXX.png";
    const int fd = mkstemps(path, 4);
    ASSERT_GE(fd, 0);
    close(fd);
    std::string error;
    ASSERT_TRUE(engine::SaveScreenshot(platform_, world(), path, &error)) << error;

    int w = 0, h = 0, channels = 0;
    stbi_uc* data = stbi_load(path, &w, &h, &channels, 3);
    std::remove(path);
    ASSERT_NE(data, nullptr);
    Frame f{w, h, std::vector<uint8_t>(data, data + size_t(w) * size_t(h) * 3)};
    stbi_image_free(data);
    ASSERT_EQ(w, kWidth);
    ASSERT_EQ(h, kHeight);

    EXPECT_TRUE(Reddish(f.At(160, 90)));  // rows flipped right: the box is where it should be
    EXPECT_TRUE(Near(f.At(10, 10), {255, 255, 255}, 1));  // the corner image, top-left
    EXPECT_TRUE(Near(f.At(300, 20), kClearRgb));
    EXPECT_TRUE(Near(f.At(20, 170), kClearRgb));  // bottom-left: the image is not flipped there
    // Text: yellow ink somewhere in its rect (200,133)-(316,175), background elsewhere in it.
    int ink = 0, background = 0;
    for (int y = 133; y < 175; ++y)
        for (int x = 200; x < 316; ++x) {
            const Rgb c = f.At(x, y);
            ink += c.r > 200 && c.g > 200 && c.b < 80;
            background += Near(c, kClearRgb);
        }
    EXPECT_GT(ink, 40);
    EXPECT_GT(background, 400);
}

// Turned 45 degrees, the box shows two faces; the one facing the light is the bright one.
// Wrong winding, normals or light sign all swap or darken them.
TEST_F(SdlRender, TheFaceTowardsTheLightIsTheBrightOne) {
    struct Case {
        Vec3 travel;
        bool leftBrighter;
    };
    for (const Case& c : {Case{{1, 0, 0.3f}, true}, Case{{-1, 0, 0.3f}, false}}) {
        SCOPED_TRACE(c.leftBrighter ? "light from the left" : "light from the right");
        engine_ = std::make_unique<engine::Engine>(platform_);
        AddCamera();
        AddLight(c.travel);
        AddBox({0.8f, 0.8f, 0.8f, 1}, 45);
        const Frame f = Render();
        const double left = f.Brightness(135, 80, 150, 100);
        const double right = f.Brightness(170, 80, 185, 100);
        EXPECT_EQ(left > right * 1.5, c.leftBrighter) << left << " vs " << right;
        EXPECT_EQ(right > left * 1.5, !c.leftBrighter) << left << " vs " << right;
    }
}

// Only what is in front, and only the outside faces: from inside the box nothing is drawn.
TEST_F(SdlRender, BackFacesAreCulled) {
    engine::Camera& cam = AddCamera();
    AddLight({0, 0, 1});
    AddBox({1, 0, 0, 1});
    cam.transform().localPosition = {0, 0, 0};
    EXPECT_TRUE(Near(Render().At(160, 90), kClearRgb));
}

TEST_F(SdlRender, HiddenObjectsAndWidgetsAreNotDrawn) {
    AddCamera();
    AddLight({0, 0, 1});
    engine::GameObject& box = AddBox({1, 0, 0, 1});
    engine::GameObject& canvas = AddCanvas();
    engine::GameObject& corner = AddWidget(canvas, "Corner", {0, 0}, {240, 240});
    corner.AddComponent<engine::Image>();
    engine::GameObject& nested = AddWidget(canvas, "Nested", {1680, 0}, {240, 240});
    nested.AddComponent<engine::Canvas>().SetEnabled(false);  // a switched-off canvas hides it
    AddWidget(nested, "Inner", {0, 0}, {240, 240}).AddComponent<engine::Image>();
    ASSERT_TRUE(Near(Render().At(10, 10), {255, 255, 255}));

    box.SetActive(false);
    corner.SetActive(false);
    const Frame f = Render();
    EXPECT_TRUE(Near(f.At(160, 90), kClearRgb));
    EXPECT_TRUE(Near(f.At(10, 10), kClearRgb));
    EXPECT_TRUE(Near(f.At(310, 10), kClearRgb));
}

// A world-space widget draws where the camera sees its object, sized by its world scale and
// distance; a widget outside any canvas that is not marked draws nothing.
TEST_F(SdlRender, WorldSpaceWidgetsDrawAtTheirProjectedPoint) {
    AddCamera();  // at z = -5 looking down +Z
    const auto place = [&](const char* name, Vec3 at, bool worldSpace) -> engine::Image& {
        engine::GameObject& o = world().CreateObject(name);
        o.transform.localPosition = at;
        o.transform.localScale = {0.01f, 0.01f, 0.01f};  // world units per reference unit
        o.AddComponent<engine::RectTransform>().sizeDelta = {100, 100};
        auto& image = o.AddComponent<engine::Image>();
        image.worldSpace = worldSpace;
        return image;
    };
    place("Near", {-1, 0, 0}, true);      // 1 x 1 world units, 5 units away, left of centre
    place("Far", {1, 0, 15}, true);       // the same size four times as far, right of centre
    place("Plain", {0, 1.2f, 0}, false);  // no canvas and not marked: not drawn
    place("Behind", {0, 0, -8}, true);    // behind the camera: not drawn
    const Frame f = Render();
    // At 5 units a unit is 180 / (2 * 5 * tan 30°) = 31 pixels; at 20 units a quarter of that.
    const float k = 180.0f / (2 * 5 * std::tan(glm::radians(30.0f)));
    const int nearX = int(160 - k), farX = int(160 + k / 4);
    EXPECT_TRUE(Near(f.At(nearX, 90), {255, 255, 255}));
    EXPECT_TRUE(Near(f.At(nearX + int(k * 0.4f), 90), {255, 255, 255}));
    EXPECT_TRUE(Near(f.At(nearX + int(k * 0.6f), 90), kClearRgb));
    EXPECT_TRUE(Near(f.At(farX, 90), {255, 255, 255}));
    EXPECT_TRUE(Near(f.At(farX + int(k * 0.2f), 90), kClearRgb));
    EXPECT_TRUE(Near(f.At(160, int(90 - 1.2f * k)), kClearRgb));
}

// Children draw after their parent, later roots after earlier ones; fill runs from the left.
TEST_F(SdlRender, WidgetsDrawInHierarchyOrderAndFillFromTheLeft) {
    engine::GameObject& first = AddCanvas();
    AddWidget(first, "Back", {0, 0}, {960, 540}).AddComponent<engine::Image>().color = {1, 0, 0, 1};
    engine::GameObject& second = AddCanvas();
    engine::GameObject& panel = AddWidget(second, "Panel", {0, 0}, {960, 540});
    panel.AddComponent<engine::Image>().color = {0, 1, 0, 1};
    auto& bar = AddWidget(panel, "Bar", {0, 0}, {960, 270}).AddComponent<engine::Image>();
    bar.color = {0, 0, 1, 1};
    bar.fillAmount = 0.5f;

    const Frame f = Render();
    EXPECT_TRUE(Near(f.At(40, 20), {0, 0, 255}));   // the bar's filled half, on top
    EXPECT_TRUE(Near(f.At(120, 20), {0, 255, 0}));  // its empty half shows the panel
    EXPECT_TRUE(Near(f.At(80, 70), {0, 255, 0}));   // the second root over the first
    EXPECT_TRUE(Near(f.At(200, 120), {0, 0, 0}));   // no camera: cleared to black
}

// A group's alpha reaches the drawn colour: half-transparent white over black is grey.
TEST_F(SdlRender, CanvasGroupAlphaBlends) {
    engine::GameObject& canvas = AddCanvas();
    engine::GameObject& group = AddWidget(canvas, "Group", {0, 0}, {960, 540});
    group.AddComponent<engine::CanvasGroup>().alpha = 0.5f;
    AddWidget(group, "Image", {0, 0}, {960, 540}).AddComponent<engine::Image>();
    const Rgb c = Render().At(40, 40);
    EXPECT_TRUE(Near(c, {128, 128, 128}, 3)) << c.r;
}

TEST_F(SdlRender, KnownIconsDrawASymbolAndUnknownOnesALetterInARing) {
    engine::GameObject& canvas = AddCanvas();
    auto& mail = AddWidget(canvas, "Mail", {0, 0}, {540, 540}).AddComponent<engine::Image>();
    mail.icon = "mail";
    auto& unknown = AddWidget(canvas, "Odd", {960, 0}, {540, 540}).AddComponent<engine::Image>();
    unknown.icon = "zebra";
    const Frame f = Render();
    // Neither paints its whole rect as a quad would; both leave ink.
    const auto coverage = [&](int x0) {
        int lit = 0;
        for (int y = 0; y < 90; ++y)
            for (int x = x0; x < x0 + 90; ++x) lit += f.At(x, y).r > 128;
        return double(lit) / (90.0 * 90.0);
    };
    EXPECT_GT(coverage(0), 0.15);
    EXPECT_LT(coverage(0), 0.8);
    EXPECT_GT(coverage(160), 0.1);
    EXPECT_LT(coverage(160), 0.6);
    // The ring is hollow around its letter: its centre column has ink, its corner none.
    EXPECT_LT(f.At(162, 2).r, 60);
}

// The cache uploads a mesh once and again when its vertices change, not per frame.
TEST_F(SdlRender, MeshesUploadOnceAndAgainWhenTheirVertexCountChanges) {
    AddCamera();
    AddLight({0, 0, 1});
    engine::GameObject& box = AddBox({1, 0, 0, 1});
    Render();
    Render();
    const engine::GlesMeshCache& cache = platform_.renderer()->meshes();
    EXPECT_EQ(cache.uploads(), 1);

    // The same mesh object, now a small box off to the left (more vertices than before).
    auto& mesh = *box.GetComponent<engine::MeshFilter>()->mesh;
    const auto moved = engine::MakeBox({0.5f, 0.5f, 0.5f});
    mesh = *moved;
    for (Vec3& v : mesh.vertices) v.x -= 3;
    mesh.vertices.push_back({0, 0, 0});
    mesh.normals.push_back({0, 1, 0});
    const Frame f = Render();
    EXPECT_EQ(cache.uploads(), 2);
    EXPECT_TRUE(Near(f.At(160, 90), kClearRgb));  // the old shape is gone from the centre
}

// Every level still draws the scene; the low ones through the reduced-resolution target.
TEST_F(SdlRender, QualityLevelsChangeTheSceneResolution) {
    struct Case {
        int level;
        Vec2 scenePixels;
    };
    for (const Case& c :
         {Case{0, {160, 90}}, Case{1, {240, 135}}, Case{3, {320, 180}}, Case{5, {320, 180}}}) {
        SCOPED_TRACE(c.level);
        engine_ = std::make_unique<engine::Engine>(platform_);
        AddCamera();
        AddLight({0.3f, -0.3f, 1});
        AddBox({1, 0, 0, 1});
        engine::GameObject& canvas = AddCanvas();
        AddWidget(canvas, "Corner", {0, 0}, {240, 240}).AddComponent<engine::Image>();
        world().SetQualityLevel(c.level);
        const Frame f = Render();
        EXPECT_EQ(platform_.renderer()->lastScenePixels(), c.scenePixels);
        EXPECT_TRUE(Reddish(f.At(160, 90)));
        EXPECT_TRUE(Near(f.At(300, 20), kClearRgb));
        EXPECT_TRUE(Near(f.At(10, 10), {255, 255, 255}, 1));
    }
}

// Multisampling is real: a slanted red edge over the blue background leaves blended pixels.
TEST_F(SdlRender, MultisampledLevelsSmoothEdges) {
    for (int level : {2, 5}) {
        SCOPED_TRACE(level);
        engine_ = std::make_unique<engine::Engine>(platform_);
        world().SetQualityLevel(level);
        AddCamera();
        AddBox({1, 0, 0, 1}).transform.localRotation = engine::EulerDegrees(0, 0, 20);
        const Frame f = Render();
        int blended = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) blended += f.At(x, y).b > 15 && f.At(x, y).b < 88;
        EXPECT_GT(blended, 40);
    }
}

TEST_F(SdlRender, ParticlesDrawAsSoftRoundSprites) {
    AddCamera();
    engine::GameObject& o = world().CreateObject("Sparks");
    engine::EmitterSettings s;
    s.burst = 1;
    s.rate = 0;
    s.startSpeed = 0;
    s.startSize = 3;
    s.lifetime = 100;
    s.startColor = s.endColor = {1, 1, 1, 1};
    auto& ps = o.AddComponent<engine::ParticleSystem>(s);
    ps.Play();
    engine_->Step();
    ASSERT_EQ(ps.particleCount(), 1);
    const Frame f = Render();
    const Rgb centre = f.At(160, 90), edge = f.At(160 + 35, 90), corner = f.At(160 + 38, 90 + 38);
    EXPECT_GT(centre.r, 200);
    EXPECT_GT(edge.r, kClearRgb.r + 5);  // soft: the edge is partly blended
    EXPECT_LT(edge.r, centre.r - 40);
    EXPECT_TRUE(Near(corner, kClearRgb));  // round: the quad's corner is empty
}

// A row of small unlit boxes sharing one mesh, each in its own colour, across the view.
void AddRow(engine::World& world, const std::shared_ptr<engine::Mesh>& mesh, int count,
            float alpha) {
    for (int i = 0; i < count; ++i) {
        engine::GameObject& o = world.CreateObject("Crowd");
        o.transform.localPosition = {-4.0f + 8.0f * float(i) / float(std::max(1, count - 1)), 0, 0};
        o.AddComponent<engine::MeshFilter>(mesh);
        const Vec4 c = i % 2 ? Vec4(0, 1, 0, alpha) : Vec4(1, 0, 1, alpha);
        o.AddComponent<engine::MeshRenderer>(c, "Unlit");
    }
}

TEST_F(SdlRender, RenderersSharingAMeshAndMaterialAreOneDrawInTheirOwnColoursAndPlaces) {
    AddCamera();
    AddLight({0, 0, 1});
    const auto mesh = engine::MakeBox({0.5f, 0.5f, 0.5f});
    AddRow(world(), mesh, 2, 1);
    Render();
    const int few = platform_.renderer()->lastDrawCalls();
    AddRow(world(), mesh, 200, 1);
    AddRow(world(), mesh, 200, 0.5f);  // blended: one more batch, whatever the count
    const Frame f = Render();
    EXPECT_EQ(platform_.renderer()->lastDrawCalls(), few + 1);
    // The ends of the row keep their own colours (unlit, so exactly as given, or blended
    // over the opaque ones of the same place).
    int magenta = 0, green = 0;
    for (int x = 0; x < kWidth; ++x) {
        const Rgb c = f.At(x, kHeight / 2);
        magenta += c.r > 150 && c.g < 100 && c.b > 150;
        green += c.g > 150 && c.r < 100 && c.b < 100;
    }
    EXPECT_GT(magenta, 5);
    EXPECT_GT(green, 5);
    EXPECT_TRUE(Near(f.At(kWidth / 2, 10), kClearRgb));  // nothing drawn above the row
}

// The frame-time overlay: a dark strip with a white line in the top-left corner, and nothing
// once it is cleared.
TEST_F(SdlRender, OverlayLineDrawsInTheTopLeftCorner) {
    AddCamera();
    AddCanvas();
    const auto brightInCorner = [](const Frame& f) {
        int bright = 0;
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 120; ++x) bright += f.At(x, y).r > 200 && f.At(x, y).g > 200;
        return bright;
    };
    platform_.renderer()->SetOverlay("16.67 ms/frame  8 draws");
    const Frame shown = Render();
    EXPECT_GT(brightInCorner(shown), 10);
    EXPECT_LT(shown.At(2, 2).b, kClearRgb.b);  // the strip is darker than the clear colour
    platform_.renderer()->SetOverlay("");
    const Frame cleared = Render();
    EXPECT_EQ(brightInCorner(cleared), 0);
    EXPECT_TRUE(Near(cleared.At(2, 2), kClearRgb));
}

// What glows is drawn again into a small target, blurred and added: from Good up, light
// spreads past a glowing box's edge; below Good, and for what does not glow, it does not.
TEST_F(SdlRender, GlowSpreadsLightPastAGlowingShapeFromGoodUp) {
    struct Case {
        int level;
        float glow;
        bool spreads;
        Vec2 glowPixels;
    };
    for (const Case& c : {Case{2, 1, false, {0, 0}}, Case{3, 1, true, {80, 45}},
                          Case{5, 1, true, {160, 90}}, Case{5, 0, false, {160, 90}}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " glow " << c.glow);
        engine_ = std::make_unique<engine::Engine>(platform_);
        world().SetQualityLevel(c.level);
        AddCamera();
        engine::GameObject& o = world().CreateObject("Lamp");
        o.AddComponent<engine::MeshFilter>(engine::MakeBox({0.6f, 0.6f, 0.6f}));
        o.AddComponent<engine::MeshRenderer>(Vec4(1, 1, 1, 1), "Unlit").glow = c.glow;
        const Frame f = Render();
        EXPECT_EQ(platform_.renderer()->lastGlowPixels(), c.glowPixels);
        EXPECT_GT(f.At(160, 90).r, 240);  // the box itself
        const Rgb beside = f.At(160 + 14, 90);
        if (c.spreads)
            EXPECT_GT(beside.r, kClearRgb.r + 20) << beside.r;
        else
            EXPECT_TRUE(Near(beside, kClearRgb)) << beside.r << "," << beside.g << "," << beside.b;
    }
}

// A rim brightens a lit sphere towards its outline; an emissive colour adds its own light.
TEST_F(SdlRender, RimLightBrightensTheOutlineAndEmissiveAddsLight) {
    double edge[2] = {0, 0}, centre[2] = {0, 0};
    for (int rim = 0; rim < 2; ++rim) {
        engine_ = std::make_unique<engine::Engine>(platform_);
        AddCamera();
        AddLight({0.3f, -0.3f, 1});
        engine::GameObject& o = world().CreateObject("Ball");
        o.AddComponent<engine::MeshFilter>(engine::MakeSphere(1, 32, 16));
        o.AddComponent<engine::MeshRenderer>(Vec4(0.3f, 0.3f, 0.3f, 1)).rim = float(rim);
        const Frame f = Render();
        // The sphere's radius is about 31 pixels here: just inside its outline.
        edge[rim] = f.Brightness(160 + 25, 87, 160 + 28, 93);
        centre[rim] = f.Brightness(156, 86, 164, 94);
    }
    EXPECT_GT(edge[1], edge[0] + 40);
    EXPECT_NEAR(centre[1], centre[0], 12);  // facing the eye: no rim

    engine_ = std::make_unique<engine::Engine>(platform_);
    AddCamera();
    engine::GameObject& lamp = AddBox({0, 0, 0, 1});
    lamp.GetComponent<engine::MeshRenderer>()->emissive = {0.9f, 0, 0};
    EXPECT_TRUE(Reddish(Render().At(160, 90)));
}

// The low levels draw a mesh's coarse copy, the others the mesh itself.
TEST_F(SdlRender, CoarseCopiesDrawAtTheLevelsThatAskForThem) {
    for (int level : {0, 2, 3, 5}) {
        SCOPED_TRACE(level);
        engine_ = std::make_unique<engine::Engine>(platform_);
        world().SetQualityLevel(level);
        AddCamera();
        AddLight({0.3f, -0.3f, 1});
        engine::GameObject& o = AddBox({1, 0, 0, 1});
        auto& mesh = o.GetComponent<engine::MeshFilter>()->mesh;
        mesh->coarse = engine::MakeBox({1, 1, 1});
        const Frame f = Render();
        EXPECT_TRUE(Reddish(f.At(160, 90)));
        const bool coarse = engine::QualityForLevel(level).coarseMeshes;
        EXPECT_EQ(Near(f.At(160 + 24, 90), kClearRgb, 6), coarse);
    }
}

// What lies wholly outside the view is not submitted; what reaches into it is.
TEST_F(SdlRender, MeshesOutsideTheViewAreNotSubmitted) {
    AddCamera();
    AddBox({1, 0, 0, 1});                                        // in front
    AddBox({0, 1, 0, 1}).transform.localPosition = {0, 0, -20};  // behind the camera
    AddBox({0, 0, 1, 1}).transform.localPosition = {30, 0, 0};   // far to the side
    // Its centre is off the screen's right edge (about 5.1 units out), one side is on it.
    AddBox({1, 0, 0, 1}).transform.localPosition = {5.6f, 0, 0};
    const Frame f = Render();
    EXPECT_EQ(platform_.renderer()->lastInstances(), 2u);
    EXPECT_TRUE(Reddish(f.At(160, 90)));
    EXPECT_TRUE(Reddish(f.At(kWidth - 2, 90)));
}

}  // namespace
}  // namespace enginetest
