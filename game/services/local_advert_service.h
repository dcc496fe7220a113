// LocalAdvertService: our own advert service. Its placements become ready shortly after
// initialisation (and again after each video), its banner and video are state that the game's
// advert overlay draws, and the video counts down on the real time passed to Pump().
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/services/advert_service.h"

class LocalAdvertService : public AdvertService {
  public:
    static constexpr std::string_view REWARDED_PLACEMENT = "rewardedVideo";
    static constexpr std::string_view BANNER_PLACEMENT = "bannerAD";
    static constexpr double READY_DELAY = 1.0;     // real seconds from initialise to ready
    static constexpr double RELOAD_DELAY = 1.0;    // real seconds after a video until ready again
    static constexpr double VIDEO_SECONDS = 15.0;  // length of a rewarded video

    // Offline, the service is unreachable: nothing ever becomes ready.
    explicit LocalAdvertService(bool offline) : offline_(offline) {}

    void Initialize(const std::string& gameId, bool testMode) override;
    bool IsReady() const override { return IsReady(REWARDED_PLACEMENT); }
    bool IsReady(std::string_view placementId) const override;
    void Show(std::string_view placementId, ShowCallback done) override;
    void SetBannerPosition(BannerPosition position) override { bannerPosition_ = position; }
    void ShowBanner(std::string_view placementId) override;
    void HideBanner() override { bannerShown_ = false; }
    void Abandon() override;
    void Pump(double realSeconds) override;

    // The video overlay's Skip: the video ends as skipped at the next Pump.
    void Skip();
    // Tests: the next Show fails instead of playing.
    void FailNextShow() { failNext_ = true; }

    bool initialized() const { return initialized_; }
    const std::string& gameId() const { return gameId_; }
    bool offline() const { return offline_; }
    bool bannerShown() const { return bannerShown_; }
    BannerPosition bannerPosition() const { return bannerPosition_; }
    bool videoPlaying() const { return playing_; }
    // Whole seconds left of the playing video, rounded up (15 at its start, 1 in its last).
    int videoSecondsLeft() const;
    double now() const { return now_; }
    // Real seconds until the placements are ready (0 when they are); a replay sets it to what
    // the recording had at the same step.
    double secondsUntilReady() const { return readyAt_ > now_ ? readyAt_ - now_ : 0; }
    void SetReadyIn(double seconds) { readyAt_ = now_ + seconds; }

  private:
    void Finish(ShowResult result);

    bool offline_;
    bool initialized_ = false;
    std::string gameId_;
    double now_ = 0;
    double readyAt_ = 0;
    BannerPosition bannerPosition_ = BannerPosition::BottomCenter;
    bool bannerShown_ = false;
    bool failNext_ = false;
    // The video: playing from videoStart_ until it ends or is skipped.
    bool playing_ = false;
    bool skipAsked_ = false;
    double videoStart_ = 0;
    ShowCallback videoDone_;
    // Shows that could not play: each answers Failed at the next Pump.
    std::vector<ShowCallback> failed_;
    std::vector<ShowCallback> failedScratch_;
};
