// The local advert service on its own: readiness after initialising, offline never; the video's
// countdown on pumped real time, its results, and answers that never come inside a call.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "game/services/local_advert_service.h"

namespace {

constexpr std::string_view kVideo = LocalAdvertService::REWARDED_PLACEMENT;
constexpr std::string_view kBanner = LocalAdvertService::BANNER_PLACEMENT;

TEST(AdvertsService, PlacementsBecomeReadyAfterTheDelayAndNeverOffline) {
    struct Case {
        bool offline;
        double at;  // seconds after initialising at 10
        bool ready;
    };
    const Case cases[] = {
        {false, 0, false},
        {false, LocalAdvertService::READY_DELAY - 0.02, false},
        {false, LocalAdvertService::READY_DELAY, true},
        {false, 3600, true},
        {true, 0, false},
        {true, 3600, false},
    };
    for (const Case& c : cases) {
        engine::Log::SetQuiet(true);
        LocalAdvertService ads{c.offline};
        // Pump is how the service learns the time, so this sets its clock to 10 before Initialize.
        // The delay then runs from 10: the row at READY_DELAY - 0.02 pumps just short of it and
        // must still be unready.
        ads.Pump(10);
        EXPECT_FALSE(ads.IsReady()) << "before initialising";
        ads.Initialize("id", false);
        ads.Pump(10 + c.at);
        const std::string what = (c.offline ? "offline at " : "at ") + std::to_string(c.at);
        EXPECT_EQ(ads.IsReady(), c.ready) << what;
        EXPECT_EQ(ads.IsReady(kVideo), c.ready) << what;
        EXPECT_EQ(ads.IsReady(kBanner), c.ready) << what;
        EXPECT_FALSE(ads.IsReady("interstitial")) << what << ": an unknown placement";
        // A banner asked for too early or offline stays hidden, so bannerShown has to match
        // readiness. HideBanner must leave it hidden in both cases, even when there was nothing to
        // hide.
        ads.ShowBanner(kBanner);
        EXPECT_EQ(ads.bannerShown(), c.ready) << what;
        ads.HideBanner();
        EXPECT_FALSE(ads.bannerShown()) << what;
    }
    engine::Log::SetQuiet(false);
}

class LocalAdvertServiceTest : public ::testing::Test {
  protected:
    LocalAdvertService ads{false};
    std::vector<ShowResult> results;
    // The time last pumped. At takes an absolute time, so tests move forward with At(now + step);
    // SetUp leaves it at READY_DELAY, when the placements are ready.
    double now = 0;

    void SetUp() override {
        engine::Log::SetQuiet(true);
        ads.Initialize("id", false);
        At(LocalAdvertService::READY_DELAY);
    }
    void TearDown() override { engine::Log::SetQuiet(false); }
    void At(double t) {
        now = t;
        ads.Pump(now);
    }
    void Show(std::string_view placement = kVideo) {
        ads.Show(placement, [this](ShowResult r) { results.push_back(r); });
    }
};

TEST_F(LocalAdvertServiceTest, CountsDownOnRealTimeAndFinishesOnceAtItsEnd) {
    // At overwrites now, so the starting moment is kept apart for the ticks to be measured from.
    const double start = now;
    Show();
    EXPECT_TRUE(results.empty()) << "never inside the call";
    EXPECT_TRUE(ads.videoPlaying());
    EXPECT_FALSE(ads.IsReady()) << "one video at a time";
    struct Tick {
        double after;
        int secondsLeft;
    };
    // The seconds left are rounded up: half a second in, 14.5 remain and 15 is shown; at 14.99 it
    // is still 1. Zero is therefore not shown while the video plays.
    for (const Tick t : {Tick{0, 15}, Tick{0.5, 15}, Tick{1, 14}, Tick{14.01, 1}, Tick{14.99, 1}}) {
        At(start + t.after);
        EXPECT_EQ(ads.videoSecondsLeft(), t.secondsLeft) << t.after;
        EXPECT_TRUE(results.empty()) << t.after;
    }
    At(start + LocalAdvertService::VIDEO_SECONDS);
    EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Finished});
    EXPECT_FALSE(ads.videoPlaying());
    At(now + 100);
    EXPECT_EQ(results.size(), 1u) << "answers once";
}

// All cases share the fixture's service, so each must leave no video playing and no answer waiting
// for the next one. Those that end in break go through the common Pump and checks below the
// switch; the two that end in continue do their own checks and skip these.
TEST_F(LocalAdvertServiceTest, EndsSkippedFailedOrAbandonedAsAsked) {
    enum class Ask { Skip, FailNext, NotReady, Banner, WhilePlaying, Abandon };
    struct Case {
        const char* name;
        Ask ask;
        std::vector<ShowResult> expected;  // after one more Pump
    };
    const Case cases[] = {
        {"skip", Ask::Skip, {ShowResult::Skipped}},
        {"failing service", Ask::FailNext, {ShowResult::Failed}},
        {"not ready", Ask::NotReady, {ShowResult::Failed}},
        {"banner placement", Ask::Banner, {ShowResult::Failed}},
        {"second video", Ask::WhilePlaying, {ShowResult::Failed}},
        {"abandoned", Ask::Abandon, {ShowResult::Skipped}},
    };
    for (const Case& c : cases) {
        results.clear();
        At(now + 60);  // the last video's successor has loaded
        switch (c.ask) {
            case Ask::Skip:
                Show();
                At(now + 3);
                ads.Skip();
                EXPECT_TRUE(results.empty()) << c.name << ": the answer waits for a Pump";
                break;
            case Ask::FailNext:
                // Affects only the next Show; the later second video case relies on its first
                // video playing normally.
                ads.FailNextShow();
                Show();
                break;
            case Ask::NotReady: {
                // A separate service that has been initialised but not pumped past its delay,
                // since the fixture's own is ready by now. It must be pumped before the block
                // ends, because its answer would otherwise go with it.
                LocalAdvertService fresh{false};
                fresh.Initialize("id", false);
                fresh.Show(kVideo, [this](ShowResult r) { results.push_back(r); });
                EXPECT_FALSE(fresh.videoPlaying()) << c.name;
                fresh.Pump(0);
                break;
            }
            case Ask::Banner:
                Show(kBanner);
                break;
            case Ask::WhilePlaying:
                Show();
                // Refused because the first video is still running. The refusal arrives on the
                // next Pump, one second in, while the first video has no answer yet.
                Show();
                At(now + 1);
                EXPECT_EQ(results, c.expected) << c.name << ": only the second fails";
                EXPECT_TRUE(ads.videoPlaying()) << c.name << ": the first plays on";
                results.clear();
                // Ends the first video so it can't run on into the next case. Abandon answers
                // inside the call, so the results are cleared once more to drop that Skipped.
                ads.Abandon();
                results.clear();
                continue;
            case Ask::Abandon:
                Show();
                ads.Abandon();
                EXPECT_EQ(results, c.expected) << c.name << ": at once, the game is ending";
                results.clear();
                continue;
        }
        // One frame is enough to deliver a waiting answer and far too short for a video to finish
        // by itself. The not ready case has already pumped its own service.
        if (c.ask != Ask::NotReady) At(now + 1.0 / 60);
        EXPECT_EQ(results, c.expected) << c.name;
        EXPECT_FALSE(ads.videoPlaying()) << c.name;
    }
}

}  // namespace
