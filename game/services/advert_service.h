// AdvertService: the game's view of an outside advert service (a banner and rewarded videos).
// Answers arrive later, on the main thread, from Pump(); only AdManager talks to it.
#pragma once

#include <functional>
#include <string>
#include <string_view>

enum class ShowResult { Finished, Skipped, Failed };

enum class BannerPosition { TopCenter, BottomCenter };

class AdvertService {
  public:
    using ShowCallback = std::function<void(ShowResult)>;

    AdvertService() = default;
    AdvertService(const AdvertService&) = delete;
    AdvertService& operator=(const AdvertService&) = delete;
    // Clears the active service if it is this one.
    virtual ~AdvertService();

    virtual void Initialize(const std::string& gameId, bool testMode) = 0;
    // The default placement: the rewarded video.
    virtual bool IsReady() const = 0;
    virtual bool IsReady(std::string_view placementId) const = 0;
    // Plays a placement; `done` comes once, from a later Pump (Failed when it could not play).
    virtual void Show(std::string_view placementId, ShowCallback done) = 0;

    virtual void SetBannerPosition(BannerPosition position) = 0;
    // Shows the banner of a placement that is ready; does nothing otherwise.
    virtual void ShowBanner(std::string_view placementId) = 0;
    virtual void HideBanner() = 0;

    // Ends a playing video at once as skipped (the application quits); its callback runs
    // inside this call. Nothing when no video plays.
    virtual void Abandon() = 0;

    // Advances the service to `realSeconds` and delivers the answers that are due. Called
    // once per step on the main thread by the runtime.
    virtual void Pump(double realSeconds) = 0;

    // The active service; null when the build runs without one.
    static AdvertService* Instance();
    static void SetInstance(AdvertService* service);
};
