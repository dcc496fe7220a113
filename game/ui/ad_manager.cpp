// AdManager: banner routine, rewarded video with its pause, result and reward, failure step.
#include "game/ui/ad_manager.h"
#include "game/progress/saturate.h"

#include <algorithm>
#include <limits>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/ui/event_system.h"
#include "game/economy/ability_manager.h"
#include "game/economy/stat_tables.h"
#include "game/feedback/effects.h"
#include "game/feedback/hud_link.h"
#include "game/feedback/pop_up_manager.h"
#include "game/progress/the_tower.h"
#include "game/ui/toaster.h"

AdManager* AdManager::Instance = nullptr;

namespace {

void SetTimeScale(engine::World& world, float scale) {
    world.time().timeScale = scale;
}

}  // namespace

int32_t AdManager::BitcoinReward(int highestStatLevel) {
    return SaturatingAdd(0, int64_t(GetPrice(highestStatLevel)) * 7 / 2);
}

void AdManager::Start() {
    Instance = this;
    RewardAdSlot::Instance = this;
    if (AdvertService* ads = AdvertService::Instance()) {
        ads->SetBannerPosition(BannerPosition::TopCenter);
        ads->Initialize(gameId, false);
    }
    StartBannerRoutine();
}

void AdManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
    if (RewardAdSlot::Instance == this) RewardAdSlot::Instance = nullptr;
}

void AdManager::StartBannerRoutine() {
    StopAllRoutines();  // one banner routine at a time
    StartRoutine(ShowBannerWhenReady());
}

engine::Routine AdManager::ShowBannerWhenReady() {
    while (true) {
        AdvertService* ads = AdvertService::Instance();
        if (!ads) co_return;  // no service in this build: nothing will ever be ready
        if (ads->IsReady(placementId)) {
            ads->ShowBanner(placementId);
            co_return;
        }
        co_await engine::WaitSeconds{BANNER_RETRY_SECONDS};
    }
}

void AdManager::HideBannerAD() {
    if (AdvertService* ads = AdvertService::Instance()) ads->HideBanner();
}

void AdManager::ShowRewardAd(::Currency curr) {
    if (videoRunning_) {
        engine::Log::Warning("A rewarded video already plays; the request is ignored");
        return;
    }
    AdvertService* ads = AdvertService::Instance();
    if (!ads || !ads->IsReady()) {
        AdCallFailed(curr);
        return;
    }
    SetTimeScale(world(), 0);
    videoRunning_ = true;
    // The service may outlive this component (teardown): the answer checks it still lives.
    ads->Show(REWARDED_PLACEMENT, [self = engine::Ref<AdManager>(this)](ShowResult result) {
        if (self) self->HandleResult(result);
    });
    SwitchOffInput();
    currentCurrency = curr;
    StopAllRoutines();  // a banner try must not bring the banner back over the video
    ads->HideBanner();
}

void AdManager::HandleResult(ShowResult result) {
    videoRunning_ = false;
    if (result == ShowResult::Finished) PayReward();
    SetTimeScale(world(), 1);
    StartBannerRoutine();
    if (result == ShowResult::Failed) AdCallFailed(currentCurrency);
    SwitchOnInput();
}

void AdManager::PayReward() {
    TheTower* tower = TheTower::Instance;
    if (!tower) return;
    if (currentCurrency == ::Currency::Ethereum) {
        int32_t& eth = tower->Currencies[size_t(Index(::Currency::Ethereum))];
        eth = SaturatingAdd(eth, ETHEREUM_REWARD);
        Toaster::Notify("Video reward: +" + std::to_string(ETHEREUM_REWARD) + " Ethereum");
    } else {
        int level = 0;
        for (int32_t l : tower->TowerStats) level = std::max(level, int(l));
        int32_t& btc = tower->Currencies[size_t(Index(::Currency::Bitcoin))];
        btc = SaturatingAdd(btc, BitcoinReward(level));
        Toaster::Notify("Video reward: +" + std::to_string(BitcoinReward(level)) + " Bitcoin");
    }
    hud::UpdateCurrenciesText();
    // A glow at the balance that the reward went to.
    if (UI_VFX_FromTo* flash = world().FindObjectOfType<UI_VFX_FromTo>()) flash->SpawnClickedVFX();
}

void AdManager::AdCallFailed(::Currency curr) {
    SetTimeScale(world(), 1);
    engine::Log::Info("Unable to launch Ad");
    if (TheTower* tower = TheTower::Instance) {
        const Ability a =
            curr == ::Currency::Ethereum ? Ability::RewardedAdEthereum : Ability::RewardedAdBitcoin;
        tower->Abilities[size_t(Index(a))] = 0;
        // The live abilities follow the record, so the failed advert's row is ready again.
        if (AbilityManager::Instance) AbilityManager::Instance->Init();
    }
    if (PopUpManager::Instance)
        PopUpManager::Instance->ShowPopup("Ad Error",
                                          "Are you sure you are connected to the Internet?");
}

void AdManager::SwitchOffInput() {
    currentEventSystem.reset();
    engine::GameObject* o = world().Find("EventSystem");
    engine::EventSystem* events = o ? o->GetComponent<engine::EventSystem>() : nullptr;
    if (!events) return;
    currentEventSystem = events;
    events->SetEnabled(false);
}

void AdManager::SwitchOnInput() {
    if (engine::EventSystem* events = currentEventSystem.get()) events->SetEnabled(true);
    currentEventSystem.reset();
}

void AdManager::OnSceneLoaded(std::string_view /*scene*/) {
    // A scene change while the video plays: the new scene's buttons stay off as well, and the
    // video goes on (its overlay follows the scene) until its result switches them on and
    // restarts the banner routine.
    if (videoRunning_)
        SwitchOffInput();
    else
        StartBannerRoutine();
}

void AdManager::OnApplicationQuit() {
    // Quitting while the video plays ends it unrewarded instead of leaving the game paused.
    if (!videoRunning_) return;
    if (AdvertService* ads = AdvertService::Instance()) ads->Abandon();
    if (videoRunning_) HandleResult(ShowResult::Skipped);
}
