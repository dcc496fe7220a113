// AdManager: the game's link to the advert service. Keeps the banner up whenever its placement
// can be filled, and plays a rewarded video on request: the game pauses (engine time scale 0,
// buttons off) until the video's result, and a video watched to the end pays its currency.
// Lives on the persistent tower object, so the reward abilities find it in every scene.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "game/economy/abilities.h"
#include "game/progress/game_types.h"
#include "game/services/advert_service.h"

namespace engine {
class EventSystem;
}

class AdManager : public engine::Component, public RewardAdSlot {
  public:
    static constexpr std::string_view REWARDED_PLACEMENT = "rewardedVideo";
    static constexpr float BANNER_RETRY_SECONDS = 0.5f;  // engine seconds between banner tries
    static constexpr int32_t ETHEREUM_REWARD = 5;

    static AdManager* Instance;

    // The dispatcher switched off for the running video. A handle: the scene that held it may
    // be unloaded while the video plays.
    engine::Ref<engine::EventSystem> currentEventSystem;
    ::Currency currentCurrency = ::Currency::Bitcoin;
    std::string gameId;                    // the advert service's identifier of this game (setting)
    std::string placementId = "bannerAD";  // the banner placement

    // Called by the reward abilities. While a video already plays a second request is ignored.
    void ShowRewardAd(::Currency curr) override;
    // The rewarded video's result callback.
    void HandleResult(ShowResult result);
    // The failure step: game resumed, the reward ability's cast forgotten, the "Ad Error" pop-up.
    void AdCallFailed(::Currency curr);
    // The banner's timed routine: shows the banner once its placement is ready, in every scene
    // (it has its own strip at the top centre), trying again every BANNER_RETRY_SECONDS of
    // engine time.
    engine::Routine ShowBannerWhenReady();
    // Hides the banner; nothing in the game calls it.
    void HideBannerAD();

    bool videoRunning() const { return videoRunning_; }
    // The Bitcoin a finished video pays at the highest stat level: the upgrade price there
    // times 3.5, exact in integers and truncated.
    static int32_t BitcoinReward(int highestStatLevel);

    void Start() override;
    void OnSceneLoaded(std::string_view scene) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

  private:
    void StartBannerRoutine();
    void SwitchOffInput();
    void SwitchOnInput();
    void PayReward();

    bool videoRunning_ = false;
};
