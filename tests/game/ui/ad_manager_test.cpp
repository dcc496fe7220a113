// AdManager through the hub's real buttons: the pause while a video plays, each result and what
// it pays, the failure step, the banner coming back, and a video cut short by a scene change or
// by quitting.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "engine/core/log.h"
#include "game/economy/stat_tables.h"
#include "game/progress/vorn_time.h"
#include "game/services/settings.h"
#include "game/ui/game_ui.h"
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
    // After any result: the game runs and takes presses again, and the banner returns (outside
    // the mission, whose top centre shows the hit points).
    void ExpectResumed(const std::string& what) {
        EXPECT_FALSE(manager().videoRunning()) << what;
        EXPECT_EQ(TimeScale(), 1.0f) << what;
        ASSERT_NE(SceneInput(), nullptr) << what;
        EXPECT_TRUE(SceneInput()->enabled()) << what;
        EXPECT_FALSE(Overlay().activeInHierarchy()) << what;
        engine.RunSeconds(LocalAdvertService::RELOAD_DELAY + AdManager::BANNER_RETRY_SECONDS + 0.1);
        const bool inMission = world().activeScene() == AdManager::NO_BANNER_SCENE;
        EXPECT_EQ(ads.bannerShown(), !inMission) << what;
        EXPECT_EQ(Banner().activeInHierarchy(), !inMission) << what;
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
    for (const Case& c : cases) {
        // Each case starts with both videos ready and a closed pop-up.
        for (BaseAbility* a : AbilityManager::Instance->Abilities) a->lastCast = 0;
        PopUpManager::Instance->OnClick();
        engine.Step();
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
    EXPECT_FALSE(ads.bannerShown()) << "the hit points at the top centre stay in view";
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
