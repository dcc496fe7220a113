// The local advert service: readiness after a delay, the banner's state, the video's countdown
// and its result; plus the active-service slot of the interface.
#include "game/services/local_advert_service.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace {
// Simulates an advert service on a clock that moves when Pump passes in the time. Initialize and
// the end of a video each set the moment from which placements are ready again; Show either starts
// the video or queues a failure. Pump then ends the video and delivers the queued failures, so
// callbacks come from there, except that Abandon answers at once.
AdvertService* activeService = nullptr;
constexpr double kTolerance = engine::kTimerTolerance;
}  // namespace

AdvertService::~AdvertService() {
    if (activeService == this) activeService = nullptr;
}

AdvertService* AdvertService::Instance() {
    return activeService;
}

void AdvertService::SetInstance(AdvertService* service) {
    activeService = service;
}

void LocalAdvertService::Initialize(const std::string& gameId, bool testMode) {
    gameId_ = gameId;
    initialized_ = true;
    readyAt_ = now_ + READY_DELAY;
    engine::Log::Info("Advert service initialised for \"" + gameId +
                      (testMode ? "\" in test mode" : "\"") +
                      (offline_ ? "; offline: no advert will be ready" : ""));
}

bool LocalAdvertService::IsReady(std::string_view placementId) const {
    if (offline_ || !initialized_ || playing_) return false;
    if (placementId != REWARDED_PLACEMENT && placementId != BANNER_PLACEMENT) return false;
    return now_ >= readyAt_ - kTolerance;
}

void LocalAdvertService::Show(std::string_view placementId, ShowCallback done) {
    const bool playable = placementId == REWARDED_PLACEMENT && IsReady(placementId);
    // A forced failure is used up here even when the placement could not have played anyway.
    if (!playable || failNext_) {
        failNext_ = false;
        failed_.push_back(std::move(done));
        return;
    }
    playing_ = true;
    skipAsked_ = false;
    videoStart_ = now_;
    videoDone_ = std::move(done);
}

void LocalAdvertService::ShowBanner(std::string_view placementId) {
    if (placementId != BANNER_PLACEMENT || !IsReady(placementId)) return;
    bannerShown_ = true;
}

void LocalAdvertService::Skip() {
    if (playing_) skipAsked_ = true;
}

void LocalAdvertService::Abandon() {
    if (playing_) Finish(ShowResult::Skipped);
}

int LocalAdvertService::videoSecondsLeft() const {
    if (!playing_) return 0;
    const double left = VIDEO_SECONDS - (now_ - videoStart_);
    // With 11.6 s left this shows 12. Taking the tolerance off first keeps a rounding error just
    // above 11 from showing 12.
    return left <= kTolerance ? 0 : int(std::ceil(left - kTolerance));
}

void LocalAdvertService::Finish(ShowResult result) {
    // The state is reset and the callback moved out before it runs, so the callback sees no video
    // playing and cannot have its own changes overwritten here.
    playing_ = false;
    skipAsked_ = false;
    readyAt_ = now_ + RELOAD_DELAY;  // the next advert loads
    ShowCallback done = std::move(videoDone_);
    videoDone_ = nullptr;
    if (done) done(result);
}

void LocalAdvertService::Pump(double realSeconds) {
    now_ = realSeconds;
    if (playing_) {
        // Skip is tested first: asked for in the last step, it still gives Skipped rather than
        // Finished.
        if (skipAsked_)
            Finish(ShowResult::Skipped);
        else if (now_ - videoStart_ >= VIDEO_SECONDS - kTolerance)
            Finish(ShowResult::Finished);
    }
    // Failures queued while answering wait for the next Pump.
    failedScratch_.swap(failed_);
    // The loop walks the scratch list because a callback may call Show, which can append to
    // failed_ meanwhile.
    for (ShowCallback& done : failedScratch_)
        if (done) done(ShowResult::Failed);
    failedScratch_.clear();
}
