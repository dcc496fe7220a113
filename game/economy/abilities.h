// Abilities: timed, paid actions measured on the total play time. BaseAbility holds the
// cost, cool-down and duration; each subclass adds its own action.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "game/progress/game_types.h"

// The rewarded advert belongs to the interface above the economy: its controller fills this
// slot while it lives, so the reward abilities can ask for a video.
class RewardAdSlot {
  public:
    static RewardAdSlot* Instance;
    virtual void ShowRewardAd(::Currency curr) = 0;

  protected:
    ~RewardAdSlot() = default;
};

class BaseAbility : public engine::Component {
  public:
    Ability ability = Ability::BoostMorale;
    ::Currency currency = ::Currency::Bitcoin;
    int32_t cost = 0;
    float coolDown = 0;
    float duration = 30;
    float lastCast = 0;  // total play time of the last cast; 0 = never

    // lastCast from the record. A cast later than the current play time (a reset record)
    // counts as never cast.
    void Init();
    void Cast();
    bool ChargeCost();
    bool AbilityReady() const;
    bool AbilityActive() const;
    float CoolDownLeft() const;
    float DurationLeft() const;
    virtual void Action();
    virtual std::string ToString() const;
};

class BoostMorale : public BaseAbility {
  public:
    float damageModifier = 0.25f;
    float attackSpeedModifier = 0.25f;
    BoostMorale() { ability = Ability::BoostMorale; }
    void Action() override {}
    std::string ToString() const override { return "BoostMorale"; }
};

class BoostStamina : public BaseAbility {
  public:
    float defenceModifier = 10;
    BoostStamina() { ability = Ability::BoostStamina; }
    void Action() override {}
    std::string ToString() const override { return "BoostStamina"; }
};

class RewardAdBitcoin : public BaseAbility {
  public:
    RewardAdBitcoin() { ability = Ability::RewardedAdBitcoin; }
    void Action() override;
    std::string ToString() const override { return "RewardAdBitcoin"; }
};

class RewardAdEthereum : public BaseAbility {
  public:
    RewardAdEthereum() {
        ability = Ability::RewardedAdEthereum;
        currency = ::Currency::Ethereum;
    }
    void Action() override;
    std::string ToString() const override { return "RewardAdEthereum"; }
};

class UseMine : public BaseAbility {
  public:
    UseMine() { ability = Ability::LandMine; }
    void Action() override {}
    std::string ToString() const override { return "UseMine"; }
};

class UseShockWave : public BaseAbility {
  public:
    UseShockWave() { ability = Ability::ShockWave; }
    void Action() override {}
    std::string ToString() const override { return "UseShockWave"; }
};
