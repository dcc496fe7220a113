// AdManager through the hub's real buttons: the pause while a video plays, each result and what
// it pays, the failure step, the banner coming back, and a video cut short by a scene change or
// by quitting.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/core/log.h"
#include "engine/ui/ui.h"
#include "game/economy/stat_tables.h"
#include "game/progress/vorn_time.h"
#include "game/services/settings.h"
#include "game/ui/game_ui.h"
#include "game/ui/toaster.h"
#include "tests/game/adverts_fixture.h"

namespace {

using adverttest::AdvertsFixture;

class AdManagerTest : public AdvertsFixture {
  protected:
    // What a player sees while the video runs: the game and its buttons stopped, the banner
    // gone, the overlay on top of the scene's interface.
    void ExpectPaused(const std::string& what) {
        EXPECT_TRUE(manager().videoRunning()) << what;
        EXPECT_EQ(TimeScale(), 0.0f) << what;
        ASSERT_NE(SceneInput(), nullptr) << what;
        EXPECT_FALSE(SceneInput()->enabled()) << what;
        EXPECT_FALSE(engine.ui().inputEnabled()) << what;
        EXPECT_FALSE(ads.bannerShown()) << what;
        EXPECT_TRUE(Overlay().activeInHierarchy()) << what;
        engine::GameObject* root = world().FindWithTag("UIRoot");
        ASSERT_NE(root, nullptr) << what;
        EXPECT_EQ(root->GetChild(root->childCount() - 1), Overlay().parent()) << what;
    }
    // After any result: the game runs and takes presses again, and the banner returns, in a
    // mission too.
    void ExpectResumed(const std::string& what) {
        EXPECT_FALSE(manager().videoRunning()) << what;
        EXPECT_EQ(TimeScale(), 1.0f) << what;
        ASSERT_NE(SceneInput(), nullptr) << what;
        EXPECT_TRUE(SceneInput()->enabled()) << what;
        EXPECT_FALSE(Overlay().activeInHierarchy()) << what;
        engine.RunSeconds(LocalAdvertService::RELOAD_DELAY + AdManager::BANNER_RETRY_SECONDS + 0.1);
        EXPECT_TRUE(ads.bannerShown()) << what;
        EXPECT_TRUE(Banner().activeInHierarchy()) << what;
    }
    // The banner has its own strip: nothing drawn in the scene lies under it.
    void ExpectNothingUnderTheBanner(const std::string& what) {
        ASSERT_TRUE(Banner().activeInHierarchy()) << what;
        engine.ui().Layout(platform.ScreenSize());
        const engine::Rect strip = Banner().GetComponent<engine::Image>()->screenRect();
        ASSERT_GT(strip.height, 0) << what;
        std::vector<engine::UiElement*> drawn;
        for (auto* text : world().FindObjectsOfType<engine::Text>()) drawn.push_back(text);
        for (auto* image : world().FindObjectsOfType<engine::Image>()) drawn.push_back(image);
        for (engine::UiElement* e : drawn) {
            engine::GameObject& o = e->gameObject();
            if (!o.activeInHierarchy() || !e->laidOut() || e->groupAlpha() <= 0) continue;
            if (&o == &Banner() || o.IsChildOf(Banner())) continue;
            // The mission's edge backgrounds run under the strip; nothing drawn on them does.
            if (o.name == "Sidebar" || o.name == "TopBand") continue;
            const engine::Rect r = e->screenRect();
            const bool overlaps = r.x < strip.xMax() && strip.x < r.xMax() && r.y < strip.yMax() &&
                                  strip.y < r.yMax();
            EXPECT_FALSE(overlaps) << o.name << " lies under the banner in " << what;
        }
    }
    bool AdErrorShown() {
        PopUpManager& p = *PopUpManager::Instance;
        return p.shown() && p.titleText->text == "Ad Error" &&
               p.descriptionText->text == "Are you sure you are connected to the Internet?";
    }
};

TEST_F(AdManagerTest, BannerShowsAtTheTopCentreOnceReady) {
    EXPECT_EQ(manager().gameId, Settings().adGameId);
    EXPECT_EQ(ads.gameId(), Settings().adGameId);
    EXPECT_EQ(ads.bannerPosition(), BannerPosition::TopCenter);
    OpenAbilityBay();
    EXPECT_TRUE(ads.bannerShown());
    EXPECT_TRUE(Banner().activeInHierarchy());
    EXPECT_EQ(Overlay().parent()->parent(), world().FindWithTag("UIRoot"));
    ExpectNothingUnderTheBanner("the hub");
    engine.LoadScene("Menu");
    engine.RunSeconds(1);
    driver.Hold({1500, 900}, 1);  // the title menu shows
    engine.RunSeconds(1.1);
    ExpectNothingUnderTheBanner("the title screen");
}

TEST_F(AdManagerTest, BannerRoutineLooksItsServiceUpAfterEveryWait) {
    // Booted: the banner routine waits for its placement, which is ready a second later.
    ASSERT_FALSE(ads.IsReady(manager().placementId));
    const size_t waiting = world().routineCount();
    ASSERT_GE(waiting, 1u);
    AdvertService::SetInstance(nullptr);  // the service goes while the routine waits
    engine.RunSeconds(LocalAdvertService::READY_DELAY + 1);
    EXPECT_EQ(world().routineCount(), waiting - 1);  // it ended instead of calling the gone one
    EXPECT_FALSE(ads.bannerShown());
    AdvertService::SetInstance(&ads);
}

TEST_F(AdManagerTest, EachResultResumesTheGameAndPaysOnlyAFinishedVideo) {
    enum class End { Watch, Skip, Fail };
    struct Case {
        const char* name;
        End end;
        Currency currency;
        int32_t bitcoin, ethereum;  // paid
        bool adError;
    };
    const Case cases[] = {
        {"finished Bitcoin video", End::Watch, Currency::Bitcoin, 262, 0, false},
        {"finished Ethereum video", End::Watch, Currency::Ethereum, 0, 5, false},
        {"skipped", End::Skip, Currency::Bitcoin, 0, 0, false},
        {"failed", End::Fail, Currency::Ethereum, 0, 0, true},
    };
    OpenAbilityBay();
    ASSERT_NE(Toaster::Instance, nullptr);
    Toaster::Instance->seconds = 60;  // still shown when each case looks
    for (const Case& c : cases) {
        // Each case starts with both videos ready and a closed pop-up.
        for (BaseAbility* a : AbilityManager::Instance->Abilities) a->lastCast = 0;
        PopUpManager::Instance->OnClick();
        engine.Step();
        bool flashed = false;
        const int32_t btc = Balance(Currency::Bitcoin), eth = Balance(Currency::Ethereum);
        if (c.end == End::Fail) ads.FailNextShow();
        RequestVideo(c.currency);
        // A failure answers in the step of the press, after it: no pause is left to see.
        if (c.end != End::Fail) ExpectPaused(c.name);
        const double clock = VornTime::Time();
        if (c.end == End::Watch) {
            engine.RunSeconds(LocalAdvertService::VIDEO_SECONDS - 0.1);
            EXPECT_TRUE(manager().videoRunning()) << c.name << ": not before its end";
            EXPECT_EQ(VornTime::Time(), clock) << c.name << ": the game clock stood still";
            // The step that pays: a glow shows at the balance.
            const int32_t before = Balance(c.currency);
            for (int n = 0; n < 600 && Balance(c.currency) == before; ++n) engine.Step();
            const engine::GameObject* glow = world().Find("BalanceFlash");
            flashed = glow && glow->parent() == world().Find("Currencies");
            WatchToTheEnd();
        } else if (c.end == End::Skip) {
            engine.RunSeconds(3);
            ASSERT_TRUE(driver.ClickButton("Skip")) << c.name;
            engine.Step();
        } else {
            engine.Step();
        }
        EXPECT_EQ(Balance(Currency::Bitcoin) - btc, c.bitcoin) << c.name;
        EXPECT_EQ(Balance(Currency::Ethereum) - eth, c.ethereum) << c.name;
        if (c.end == End::Watch) {
            // The reward is announced.
            engine::GameObject* toast = Toaster::Instance ? Toaster::Instance->shown() : nullptr;
            ASSERT_NE(toast, nullptr) << c.name;
            EXPECT_EQ(toast->FindChild("Text")->GetComponent<engine::Text>()->text,
                      c.bitcoin ? "Video reward: +" + std::to_string(c.bitcoin) + " Bitcoin"
                                : "Video reward: +" + std::to_string(c.ethereum) + " Ethereum")
                << c.name;
            EXPECT_TRUE(flashed) << c.name << ": the balance glows when the reward comes";
        }
        EXPECT_EQ(AdErrorShown(), c.adError) << c.name;
        const Ability a = c.currency == Currency::Ethereum ? Ability::RewardedAdEthereum
                                                           : Ability::RewardedAdBitcoin;
        // Only a failure forgets the cast: a watched or skipped video keeps its cool-down.
        EXPECT_EQ(tower().Abilities[size_t(Index(a))] == 0, c.adError) << c.name;
        ExpectResumed(c.name);
    }
}

TEST_F(AdManagerTest, BitcoinRewardIsThePriceAtTheHighestLevelTimesThreeAndAHalfExactly) {
    struct Case {
        int highestLevel;
        int32_t balance;
        int32_t expected;
    };
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    const Case cases[] = {
        {0, 0, 262},        // 75 x 3.5 = 262.5, truncated
        {1, 0, 535},        // 153 x 3.5 = 535.5
        {161, 0, 9901489},  // 2828997 x 3.5; single precision would say 9901490
        {200, 0, int32_t(int64_t(GetPrice(199)) * 7 / 2)},  // past the table: its last price
        {0, kMax - 100, kMax},  // saturates instead of wrapping negative
    };
    OpenAbilityBay();
    for (const Case& c : cases) {
        for (auto& level : tower().TowerStats) level = c.highestLevel / 2;
        tower().TowerStats[size_t(Index(Stat::Luck))] = c.highestLevel;
        tower().Currencies[size_t(Index(Currency::Bitcoin))] = c.balance;
        VideoRow(Currency::Bitcoin).baseAbility->lastCast = 0;
        engine.RunSeconds(LocalAdvertService::RELOAD_DELAY + 0.1);  // the next advert loads
        RequestVideo(Currency::Bitcoin);
        WatchToTheEnd();
        EXPECT_EQ(Balance(Currency::Bitcoin), c.expected) << "level " << c.highestLevel;
    }
}

TEST_F(AdManagerTest, VideoNotReadyShowsAdErrorWithoutPausingAndTheRowIsReadyAgain) {
    OpenAbilityBay();
    LocalAdvertService offline{true};
    LocalAdvertService loading{false};  // initialised, never pumped: its first advert still loads
    offline.Initialize("game", false);
    loading.Initialize("game", false);
    struct Case {
        const char* name;
        AdvertService* service;
    };
    for (const Case c : {Case{"not ready yet", &loading}, Case{"offline", &offline}}) {
        AdvertService::SetInstance(c.service);
        PopUpManager::Instance->OnClick();
        engine.Step();
        engine::Log::ClearRecent();
        AbilityContainer& row = VideoRow(Currency::Ethereum);
        RequestVideo(Currency::Ethereum);
        EXPECT_EQ(TimeScale(), 1.0f) << c.name;
        EXPECT_FALSE(manager().videoRunning()) << c.name;
        EXPECT_TRUE(SceneInput()->enabled()) << c.name;
        EXPECT_TRUE(AdErrorShown()) << c.name;
        EXPECT_TRUE(engine::Log::Contains("Unable to launch Ad")) << c.name;
        EXPECT_EQ(tower().Abilities[size_t(Index(Ability::RewardedAdEthereum))], 0.0f) << c.name;
        EXPECT_EQ(row.baseAbility->lastCast, 0.0f) << c.name << ": the live ability follows";
        EXPECT_TRUE(row.baseAbility->AbilityReady()) << c.name;
        engine.Step();
        EXPECT_TRUE(row.button->interactable) << c.name << ": the row offers it again";
    }
    AdvertService::SetInstance(&ads);
}

TEST_F(AdManagerTest, ButtonsUnderTheVideoDoNotReactUntilItEnds) {
    OpenAbilityBay();
    RequestVideo(Currency::Ethereum);
    AbilityContainer& other = VideoRow(Currency::Bitcoin);
    ASSERT_TRUE(other.button->interactable);
    const int32_t btc = Balance(Currency::Bitcoin);
    EXPECT_TRUE(driver.Click(&other.button->gameObject()));
    EXPECT_EQ(other.baseAbility->lastCast, 0.0f) << "a press on the scene went nowhere";
    // Presses beside "Skip" do not skip.
    EXPECT_TRUE(driver.Click(Overlay().FindChild("Frame")));
    EXPECT_TRUE(manager().videoRunning());
    WatchToTheEnd();
    EXPECT_EQ(Balance(Currency::Bitcoin), btc);
    EXPECT_EQ(Balance(Currency::Ethereum), 5);
    engine.RunSeconds(LocalAdvertService::RELOAD_DELAY + 0.1);
    EXPECT_TRUE(driver.Click(&other.button->gameObject()));
    EXPECT_GT(other.baseAbility->lastCast, 0.0f) << "presses reach the scene again";
    EXPECT_TRUE(manager().videoRunning());
}

TEST_F(AdManagerTest, TapsOnTheVideoDoNotReachTheWorldBehindIt) {
    LoadRecord();
    Arrive();
    engine.RunSeconds(2);
    manager().ShowRewardAd(Currency::Bitcoin);
    HubObject& bay = Station("AbilityBay");
    Open("AbilityBay");
    EXPECT_EQ(Alpha(bay), 0.0f) << "the station behind the video stays shut";
    ASSERT_TRUE(driver.ClickButton("Skip"));
    engine.RunSteps(150);  // a selection taken under the video would fade in now
    EXPECT_EQ(Alpha(bay), 0.0f) << "nothing was selected under the video";
    Open("AbilityBay");
    EXPECT_GT(Alpha(bay), 0.99f) << "the same tap opens it once the video is gone";
}

TEST_F(AdManagerTest, InAMissionTheVideoStopsTheGameClockAndTheHudShowsTheReward) {
    LoadRecord();
    engine.LoadScene("Game");
    engine.RunSeconds(2);
    ASSERT_NE(GameUI::Instance, nullptr);
    // The banner shows in a mission too, in its own strip: nothing of the HUD lies under it.
    EXPECT_TRUE(ads.bannerShown());
    ASSERT_TRUE(Banner().activeInHierarchy());
    ExpectNothingUnderTheBanner("the mission");
    ASSERT_TRUE(driver.ClickButton("Abilities"));
    engine::Text& ethereumText =
        *GameUI::Instance->currenciesText[size_t(Index(Currency::Ethereum))];
    EXPECT_EQ(ethereumText.text, "0");
    RequestVideo(Currency::Ethereum);
    ExpectPaused("in a mission");
    const double clock = VornTime::Time();
    const double playtime = tower().TotalPlaytime();
    engine.RunSeconds(5);
    EXPECT_EQ(VornTime::Time(), clock);
    EXPECT_EQ(tower().TotalPlaytime(), playtime);
    WatchToTheEnd();
    EXPECT_EQ(Balance(Currency::Ethereum), 5);
    EXPECT_EQ(ethereumText.text, "5");
    ExpectResumed("in a mission");
    EXPECT_GT(VornTime::Time(), clock);
    engine.LoadScene("Hub");
    engine.RunSeconds(1);
    EXPECT_TRUE(ads.bannerShown()) << "back after the mission";
}

TEST_F(AdManagerTest, VideoFollowsASceneChangeAndStillEnds) {
    OpenAbilityBay();
    RequestVideo(Currency::Ethereum);
    engine.RunSeconds(2);
    engine.LoadScene("Menu");
    engine.Step();
    engine.Step();
    ASSERT_EQ(world().activeScene(), "Menu");
    ExpectPaused("after the scene change");
    ASSERT_TRUE(driver.ClickButton("Skip"));
    engine.Step();
    EXPECT_EQ(Balance(Currency::Ethereum), 0);
    ExpectResumed("skipped in the new scene");
}

TEST_F(AdManagerTest, QuittingWhileTheVideoPlaysEndsItUnrewarded) {
    OpenAbilityBay();
    RequestVideo(Currency::Bitcoin);
    engine.RunSeconds(2);
    const int32_t btc = Balance(Currency::Bitcoin);
    engine.Quit();
    EXPECT_FALSE(ads.videoPlaying());
    EXPECT_FALSE(manager().videoRunning());
    EXPECT_EQ(TimeScale(), 1.0f);
    EXPECT_EQ(Balance(Currency::Bitcoin), btc);
}

}  // namespace
