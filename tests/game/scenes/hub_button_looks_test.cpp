// The hub's buttons show beforehand what a press will do: a research that cannot be paid, a
// sale with nothing to sell, a conversion short of ten units, a video that cannot be shown and
// a wave reset with nothing to reset all look unavailable, yet stay pressable.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/ui/ui.h"
#include "game/economy/research_manager.h"
#include "tests/game/adverts_fixture.h"

namespace {

class HubButtonLooks : public adverttest::AdvertsFixture {
  protected:
    static float Brightness(const engine::GameObject& button) {
        const engine::Color c = button.GetComponent<engine::Image>()->color;
        return c.r + c.g + c.b;
    }
    static engine::Color Caption(const engine::GameObject& button) {
        const engine::GameObject* label = button.FindChild("Label");
        if (!label) label = button.FindChild("Word");
        return label->GetComponent<engine::Text>()->color;
    }
    // Looks at `button` with `cannot` set, then with `can`: dimmer and another caption colour.
    void ExpectTruth(const std::string& what, engine::GameObject& button,
                     const std::function<void()>& cannot, const std::function<void()>& can) {
        SCOPED_TRACE(what);
        cannot();
        engine.RunSteps(2);
        const float dim = Brightness(button);
        const engine::Color caption = Caption(button);
        EXPECT_TRUE(button.GetComponent<engine::Button>()->interactable) << "still pressable";
        can();
        engine.RunSteps(2);
        EXPECT_GT(Brightness(button), dim * 1.5f);
        EXPECT_NE(Caption(button), caption);
        cannot();
        engine.RunSteps(2);
        EXPECT_FLOAT_EQ(Brightness(button), dim);
    }
    engine::GameObject& Child(std::string_view row, std::string_view child) {
        return *Object(row).FindChild(child);
    }
};

TEST_F(HubButtonLooks, ThePressesThatWouldDoNothingLookUnavailable) {
    LoadRecord();
    Arrive();
    TheTower& t = tower();
    int32_t& emails = t.Loots[size_t(Index(Loot::Emails))];
    int32_t& passwords = t.Loots[size_t(Index(Loot::Passwords))];
    ExpectTruth(
        "sell", Child("LootMenuRow_Emails", "SellButton"), [&] { emails = 0; },
        [&] { emails = 1; });
    ExpectTruth(
        "convert up", Child("LootMenuRow_Passwords", "ConvertUpButton"), [&] { passwords = 9; },
        [&] { passwords = 10; });
    ExpectTruth(
        "convert down", Child("LootMenuRow_Passwords", "ConvertDownButton"), [&] { passwords = 9; },
        [&] { passwords = 10; });
    ExpectTruth(
        "reset wave", Object("ResetWaveButton"), [&] { t.StartingLevel = 0; },
        [&] { t.StartingLevel = 10; });
    const ResearchInfo pwned = ResearchManager::Instance->GetResearchInfo(Research::Pwned);
    ExpectTruth(
        "research start", Child("ResearchRow_Pwned", "StartButton"),
        [&] { t.Currencies[0] = pwned.bitcoinCost - 1; },
        [&] {
            t.Currencies[0] = pwned.bitcoinCost;
            t.Currencies[1] = pwned.ethereumCost;
            t.Loots[size_t(Index(pwned.loot))] = pwned.lootCost;
        });
    // The sale pays Bitcoin: its mark stands beside "Sell\nx..." on the button.
    engine::GameObject* mark = Child("LootMenuRow_Emails", "SellButton").FindChild("BitcoinMark");
    ASSERT_NE(mark, nullptr);
    EXPECT_EQ(mark->GetComponent<engine::Image>()->icon, "bitcoin");
}

TEST_F(HubButtonLooks, AVideosUseLooksUnavailableUntilAVideoCanBeShown) {
    LoadRecord();
    Arrive();
    engine::GameObject& use = Child("AbilityRow_RewardedAdEthereum", "CastButton");
    engine.RunSteps(2);
    ASSERT_FALSE(ads.IsReady());
    const float dim = Brightness(use);
    Open("AbilityBay");
    engine.RunSteps(120);
    ASSERT_TRUE(ads.IsReady());
    EXPECT_GT(Brightness(use), dim * 1.5f);
}

}  // namespace
