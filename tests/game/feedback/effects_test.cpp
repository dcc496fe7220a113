// The small effects: timed copies, blinking lights one at a time, endless path passes.
#include <gtest/gtest.h>

#include "engine/backend/headless/headless_platform.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/runtime/engine.h"
#include "game/feedback/effects.h"
#include "game/mission/shock_wave.h"

namespace {
struct Effects : ::testing::Test {
    engine::HeadlessPlatform platform;
    engine::Engine engine{platform, 3};
    engine::World& world = engine.world();
    void SetUp() override {
        world.RegisterPrefab("Spark", [](engine::World& w) -> engine::GameObject& {
            return w.CreateObject("Spark");
        });
    }
    size_t CountNamed(const char* name) const {
        size_t n = 0;
        for (const auto& o : world.objects())
            if (!o->destroyRequested() && o->name == name && o->activeInHierarchy()) ++n;
        return n;
    }
};
}  // namespace

TEST_F(Effects, EachButtonPressShowsItsOwnCopyForTwoSeconds) {
    auto& button = world.CreateObject("Button").AddComponent<ButtonVFX>();
    button.Vfx = "Spark";
    button.OpenVFX();
    engine.RunSteps(60);  // 1 s later, a second press
    button.OpenVFX();
    EXPECT_EQ(CountNamed("Spark"), 2u);
    engine.RunSteps(60);  // 2 s after the first press
    EXPECT_EQ(CountNamed("Spark"), 1u);
    engine.RunSteps(60);
    EXPECT_EQ(CountNamed("Spark"), 0u);

    ButtonVFX& none = world.CreateObject("Plain").AddComponent<ButtonVFX>();
    none.OpenVFX();  // no template: nothing
    engine.Step();
    EXPECT_EQ(CountNamed("Spark"), 0u);
}

TEST_F(Effects, InterfaceEffectSitsUnderItsOriginForPointEightSeconds) {
    engine::GameObject& origin = world.CreateObject("Origin");
    origin.transform.localPosition = {3, 4, 0};
    auto& fx = world.CreateObject("Fx").AddComponent<UI_VFX_FromTo>();
    fx.clickedVFX = "Spark";
    fx.origin = &origin;
    fx.SpawnClickedVFX();
    ASSERT_EQ(origin.childCount(), 1);
    EXPECT_EQ(origin.GetChild(0)->transform.position(), engine::Vec3(3, 4, 0));
    engine.RunSteps(48);  // 0.8 s
    EXPECT_EQ(origin.childCount(), 0);
}

TEST_F(Effects, BlinkDarkensOneLightAtATimeThenStartsAgain) {
    auto& blinkObject = world.CreateObject("Blinker");
    auto& blink = blinkObject.AddComponent<Blink>();
    std::vector<engine::MeshRenderer*> lights;
    for (int i = 0; i < 3; ++i) {
        auto& l = world.CreateObject("Light");
        lights.push_back(&l.AddComponent<engine::MeshRenderer>());
        blink.lights.push_back(&l);
    }
    std::vector<int> darkOrder;
    for (int step = 0; step < 60 * 20; ++step) {
        engine.Step();
        int dark = -1, count = 0;
        for (int i = 0; i < 3; ++i)
            if (!lights[i]->enabled()) {
                dark = i;
                ++count;
            }
        ASSERT_LE(count, 1) << "one light at a time";
        if (dark >= 0 && (darkOrder.empty() || darkOrder.back() != dark)) darkOrder.push_back(dark);
    }
    ASSERT_GE(darkOrder.size(), 4u);
    for (size_t i = 0; i < darkOrder.size(); ++i) EXPECT_EQ(darkOrder[i], int(i % 3));
    EXPECT_EQ(world.routineCount(), 1u);
}

// Each kind of routine with its target destroyed while it waits: the routine looks the target
// up again after the wait (the sanitizer build catches a write to a freed object).
TEST_F(Effects, RoutinesOutliveTheTargetsDestroyedWhileTheyWait) {
    auto& blink = world.CreateObject("Blinker").AddComponent<Blink>();
    std::vector<engine::GameObject*> lights;
    for (int i = 0; i < 2; ++i) {
        auto& l = world.CreateObject("Light");
        l.AddComponent<engine::MeshRenderer>();
        blink.lights.push_back(&l);
        lights.push_back(&l);
    }
    engine.Step();  // the first light goes dark
    ASSERT_FALSE(lights[0]->GetComponent<engine::MeshRenderer>()->enabled());
    world.Destroy(lights[0]);
    engine.RunSteps(60 * 6);              // past its wait and a few rounds more
    EXPECT_EQ(world.routineCount(), 1u);  // blinking goes on with the light that is left
    bool darkened = false;
    for (int i = 0; i < 60 * 6 && !darkened; ++i) {
        engine.Step();
        darkened = !lights[1]->GetComponent<engine::MeshRenderer>()->enabled();
    }
    EXPECT_TRUE(darkened);

    // The shock wave's kill volume, on an object of its own, gone before it switches on.
    engine::GameObject& volume = world.CreateObject("Volume");
    auto& col = volume.AddComponent<engine::SphereCollider>();
    col.SetEnabled(false);
    engine::GameObject& ring = world.CreateObject("Ring");
    auto& wave = world.CreateObject("Wave").AddComponent<ShockWave>();
    wave.col = &col;
    wave.visual = &ring;
    engine.Step();
    world.Destroy(&volume);
    world.Destroy(&ring);
    engine.RunSteps(60);  // past SWITCH_ON_SECONDS, with the ring's update each step
    EXPECT_EQ(wave.col.get(), nullptr);
}

TEST_F(Effects, BlinkWithNoLightsDoesNothing) {
    world.CreateObject("Blinker").AddComponent<Blink>();
    engine.RunSteps(10);
    EXPECT_EQ(world.routineCount(), 0u);
}

TEST_F(Effects, ParticleFollowPassesAlongThePathAgainAndAgain) {
    engine.render().paths().Register("Loop", {{0, 0, 0}, {10, 0, 0}});
    auto& o = world.CreateObject("Particles");
    auto& follow = o.AddComponent<ParticleFollow>();
    follow.pathName = "Loop";
    follow.time = 1;
    engine.RunSteps(30);  // half a pass: sine in-out puts it half way
    EXPECT_NEAR(o.transform.position().x, 5, 0.2);
    engine.RunSteps(30);
    engine.RunSteps(6);  // a new pass has begun, slowly, near the start
    EXPECT_LT(o.transform.position().x, 1.0f);
    EXPECT_TRUE(engine.render().tweens().IsRunning(o));
}
