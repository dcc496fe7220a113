// Abilities: cast, charge and the timeline of ready / active on the total play time.
#include "game/economy/abilities.h"

#include <cmath>

#include "engine/core/log.h"
#include "game/feedback/hud_link.h"
#include "game/feedback/pop_up_manager.h"
#include "game/progress/the_tower.h"
#include "game/progress/vorn_time.h"

RewardAdSlot* RewardAdSlot::Instance = nullptr;

namespace {
double Now() {
    return TheTower::Instance ? TheTower::Instance->TotalPlaytime() : 0.0;
}
}  // namespace

// Without a record, or with a kind outside its list, lastCast stays as it was.
void BaseAbility::Init() {
    TheTower* tower = TheTower::Instance;
    const int i = Index(ability);
    if (!tower || i < 0 || i >= int(tower->Abilities.size())) return;
    lastCast = tower->Abilities[i];
    // The tolerance absorbs float rounding, which can put a stored cast slightly after the double
    // play time. A cast truly in the future would keep the ability unready until play time caught
    // up.
    if (double(lastCast) > Now() + kTimerTolerance) lastCast = 0;
}

bool BaseAbility::ChargeCost() {
    TheTower* tower = TheTower::Instance;
    if (!tower) return false;
    // A reference, so the deduction below changes the record itself.
    int32_t& balance = tower->Currencies[Index(currency)];
    if (balance < cost) {
        if (PopUpManager::Instance)
            PopUpManager::Instance->ShowPopup(
                "Not enough Ethereum or Bitcoin!",
                "Earn more Bitcoin or Ethereum to buy use this Ad-On..");
        return false;
    }
    balance -= cost;
    hud::UpdateCurrenciesText();
    return true;
}

// Doesn't test readiness, so callers check AbilityReady first. Charging comes first: a refusal
// starts no cool-down, and success proves the tower exists.
void BaseAbility::Cast() {
    if (!ChargeCost()) return;
    TheTower* tower = TheTower::Instance;
    lastCast = float(Now());
    const int i = Index(ability);
    if (i >= 0 && i < int(tower->Abilities.size())) tower->Abilities[i] = lastCast;
    Action();
    tower->SellAudio();
}

// Cast at 100 with a cool-down of 60, it is ready from 160, less the tolerance.
bool BaseAbility::AbilityReady() const {
    if (lastCast == 0) return true;
    return Now() - double(lastCast) >= double(coolDown) - kTimerTolerance;
}

bool BaseAbility::AbilityActive() const {
    if (lastCast == 0) return false;
    return Now() <= double(lastCast) + double(duration) + kTimerTolerance;
}

// Meaningful only while cooling down, as the absolute value grows again afterwards: cast at 100
// with a cool-down of 60, it gives 30 at 130 but 10 at 170.
float BaseAbility::CoolDownLeft() const {
    return float(std::abs(Now() - (double(lastCast) + double(coolDown))));
}

float BaseAbility::DurationLeft() const {
    return float(std::abs(Now() - (double(lastCast) + double(duration))));
}

// Reached only by kinds without an override; an empty override keeps the log quiet.
void BaseAbility::Action() {
    engine::Log::Info("Action not implemented in " + ToString());
}

std::string BaseAbility::ToString() const {
    return gameObject().name + " (BaseAbility)";
}

// The reward is named here, independently of the currency field, which Cast charges.
void RewardAdBitcoin::Action() {
    if (RewardAdSlot::Instance)
        RewardAdSlot::Instance->ShowRewardAd(::Currency::Bitcoin);
    else
        engine::Log::Warning("No advert controller: no rewarded advert for Bitcoin");
}

void RewardAdEthereum::Action() {
    if (RewardAdSlot::Instance)
        RewardAdSlot::Instance->ShowRewardAd(::Currency::Ethereum);
    else
        engine::Log::Warning("No advert controller: no rewarded advert for Ethereum");
}
