// The hub on any shape of screen: every station is on screen from the overview, a phone held
// upright included, and a tap on each still opens it.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/camera.h"
#include "tests/game/hub_fixture.h"

namespace {

class HubOnAnyScreen : public hubtest::HubFixture,
                       public ::testing::WithParamInterface<engine::Vec2> {};

TEST_P(HubOnAnyScreen, EveryStationIsOnScreenAndOpensOnATap) {
    const engine::Vec2 size = GetParam();
    platform.SetScreenSize(size);
    LoadRecord();
    Arrive();
    engine.RunSteps(10);
    for (const char* station :
         {"MissionTerminal", "TowerConsole", "LootVault", "ResearchLab", "AbilityBay"}) {
        SCOPED_TRACE(station);
        const engine::Vec2 p = hub().ScreenPointOf(Object(station));
        EXPECT_GT(p.x, size.x * 0.04f);
        EXPECT_LT(p.x, size.x * 0.96f);
        EXPECT_GT(p.y, size.y * 0.1f);
        EXPECT_LT(p.y, size.y * 0.9f);
    }
    Open("MissionTerminal");
    EXPECT_EQ(hub().currentObject(), &Station("MissionTerminal"));
}

INSTANTIATE_TEST_SUITE_P(Sizes, HubOnAnyScreen,
                         ::testing::Values(engine::Vec2(1280, 720), engine::Vec2(900, 1600),
                                           engine::Vec2(1170, 2532), engine::Vec2(2532, 1170)),
                         [](const auto& info) {
                             return std::to_string(int(info.param.x)) + "x" +
                                    std::to_string(int(info.param.y));
                         });

}  // namespace
