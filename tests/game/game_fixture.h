// A real game booted headless: the start-up scene built and stepped until "Menu" is loaded.
#pragma once

#include <gtest/gtest.h>

#include "engine/backend/headless/driver.h"
#include "engine/backend/headless/headless_platform.h"
#include "engine/core/log.h"
#include "engine/runtime/engine.h"
#include "game/progress/the_tower.h"
#include "game/scenes/scenes.h"

namespace gametest {

class GameFixture : public ::testing::Test {
protected:
    engine::HeadlessPlatform platform;
    engine::Engine engine{platform, 7};
    engine::HeadlessDriver driver{engine, platform};

    void SetUp() override {
        engine::Log::SetQuiet(true);
        RegisterGameScenes(engine);
        engine.LoadSceneNow(kStartupScene);
    }
    void TearDown() override { engine::Log::SetQuiet(false); }

    // Steps until the tower has started and the title scene is loaded.
    void Boot() {
        engine.Step();
        ASSERT_NE(TheTower::Instance, nullptr);
        ASSERT_EQ(engine.world().activeScene(), "Menu");
    }
    TheTower& tower() { return *TheTower::Instance; }
    engine::World& world() { return engine.world(); }
};

}  // namespace gametest
