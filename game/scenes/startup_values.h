// Tunable values of the start-up scene, together so a designer sees them at a glance.
#pragma once

#include <array>

#include "engine/ui/color.h"
#include "game/economy/research_manager.h"
#include "game/progress/game_types.h"

namespace startup_values {

// Research: minutes for the first, hours for the last; each also asks for stolen data.
inline const std::array<ResearchInfo, 7> kResearch{{
    // research, bitcoin, ethereum, loot units, loot kind, seconds of play time
    {Research::Pwned, 2000, 0, 10, Loot::Emails, 5 * 60},
    {Research::Snoop, 8000, 0, 15, Loot::IpAddresses, 15 * 60},
    {Research::Logged, 25000, 1, 20, Loot::Passwords, 30 * 60},
    {Research::Harvest, 75000, 3, 20, Loot::Passports, 60 * 60},
    {Research::BruteForce, 200000, 5, 25, Loot::DriversLicenses, 2 * 60 * 60},
    {Research::ShotUpgrade, 500000, 10, 25, Loot::DebitCards, 3 * 60 * 60},
    {Research::ShockWave, 1000000, 20, 30, Loot::CreditCards, 4 * 60 * 60},
}};

struct AbilityValues {
    Ability ability;
    Currency currency;
    int cost;
    float coolDown;  // seconds of play time
    float duration;  // seconds of play time
};
inline const std::array<AbilityValues, 6> kAbilities{{
    {Ability::BoostMorale, Currency::Bitcoin, 500, 600, 30},
    {Ability::RewardedAdBitcoin, Currency::Bitcoin, 0, 1800, 0},
    {Ability::BoostStamina, Currency::Bitcoin, 500, 600, 30},
    {Ability::ShockWave, Currency::Ethereum, 1, 300, 0},
    {Ability::LandMine, Currency::Bitcoin, 250, 120, 0},
    {Ability::RewardedAdEthereum, Currency::Ethereum, 0, 3600, 0},
}};
inline constexpr float kMoraleDamageModifier = 0.25f;
inline constexpr float kMoraleAttackSpeedModifier = 0.25f;
inline constexpr float kStaminaDefenceModifier = 10;

// Sound.
inline constexpr float kLowPitch = 0.9f;
inline constexpr float kHighPitch = 1.1f;
inline constexpr float kEffectVolume = 0.8f;
inline constexpr float kMusicVolume = 0.35f;

// Look.
inline const engine::Color kTowerColour = engine::Color::FromBytes(40, 170, 255);
inline const engine::Color kPopUpBackdrop{0, 0, 0, 0.6f};
inline const engine::Color kPopUpPanel = engine::Color::FromBytes(24, 32, 48);
inline const engine::Color kPopUpTitle = engine::Color::FromBytes(255, 200, 60);
inline const engine::Color kPopUpButton = engine::Color::FromBytes(40, 170, 255);

}  // namespace startup_values
