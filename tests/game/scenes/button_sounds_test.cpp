// The sound each button of the title screen and the hub plays when pressed, or that it plays
// none: one row per press, walked in order through the real scenes as a player would.
#include <algorithm>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "tests/game/hub_fixture.h"

namespace {

class ButtonSounds : public hubtest::HubFixture {
  protected:
    // The sounds the interface plays: the button and the sale.
    std::vector<std::string> InterfaceSounds() {
        std::vector<std::string> out;
        for (const engine::PlayRecord& p : engine.audio().plays())
            if (p.source == "ButtonSfx" || p.source == "SellSfx") out.push_back(p.source);
        return out;
    }
    bool ClickChild(const std::string& row, std::string_view child) {
        engine::GameObject* o = world().Find(row);
        return o && driver.Click(o->FindChild(child));
    }
};

struct Press {
    const char* what;
    std::function<bool()> press;  // false when the control could not be pressed
    std::vector<std::string> sounds;
};

TEST_F(ButtonSounds, EachButtonPlaysItsSoundOrNone) {
    constexpr int32_t kRich = std::numeric_limits<int32_t>::max() / 4;
    const std::vector<std::string> button{"ButtonSfx"}, sale{"SellSfx"}, none{};
    auto label = [&](const char* text) {
        return [this, text] { return driver.ClickButton(text); };
    };
    const std::vector<Press> presses = {
        // The title screen.
        {"Graphics", label("Graphics"), none},
        {"Close (quality panel)", label("Close"), none},
        {"Achievements", label("Achievements"), button},
        {"Leaderboard", label("Leaderboard"), button},
        {"Reset Save", label("Reset Save"), button},
        {"Cancel (reset)", label("Cancel"), button},
        {"Reset Save, again", label("Reset Save"), button},
        {"Reset (confirmed)", label("Reset"), none},
        {"Play", label("Play"), button},
        // The hub.
        {"a station, selected",
         [&] {
             engine.RunSteps(2);  // the hub starts
             tower().Currencies.assign(tower().Currencies.size(), kRich);
             tower().Loots.assign(tower().Loots.size(), kRich);
             Tap("TowerConsole");
             return true;
         },
         button},
        {"a stat level, bought",
         [&] {
             engine.RunSteps(150);
             return ClickChild("TowerStatRow_Attack", "LevelUpButton");
         },
         none},
        {"Back", [&] { return driver.Click(world().Find("BackButton")); }, none},
        {"a research, started",
         [&] {
             engine.RunSteps(150);
             Open("ResearchLab");
             engine.audio().ClearPlays();  // the selection's own sound
             return ClickChild("ResearchRow_Pwned", "StartButton");
         },
         sale},
        {"an ability, cast",
         [&] {
             driver.Click(world().Find("BackButton"));
             engine.RunSteps(150);
             Open("AbilityBay");
             engine.audio().ClearPlays();
             return ClickChild("AbilityRow_BoostMorale", "CastButton");
         },
         sale},
    };
    LoadRecord();
    driver.Hold({1500, 900}, 1);  // a touch shows the menu
    engine.RunSteps(61);
    for (const Press& p : presses) {
        SCOPED_TRACE(p.what);
        engine.audio().ClearPlays();
        ASSERT_TRUE(p.press());
        EXPECT_EQ(InterfaceSounds(), p.sounds);
    }
}

}  // namespace
