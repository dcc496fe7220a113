// Tunable values of the start-up scene, together so a designer sees them at a glance.
#pragma once

#include <array>

#include "engine/ui/color.h"
#include "game/progress/game_types.h"

namespace startup_values {

// Supplies the numbers and colours that the start-up scene's builders copy into components as they
// create them. An ability's row is found by its `ability` field, so rows may be reordered freely,
// but each ability should appear once.
struct AbilityValues {
    Ability ability;
    Currency currency;
    int cost;
    float coolDown;  // seconds of play time
    float duration;  // seconds of play time
};
// The array size must follow the rows: too many fail to compile, while too few leave a zeroed row
// at the end that could match an ability by accident.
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
// With kLowPitch, the bounds of the sound player's pitch range, a tenth either side of normal.
inline constexpr float kHighPitch = 1.1f;
// Also the base for the shot sound, which is scaled down from it.
inline constexpr float kEffectVolume = 0.8f;
inline constexpr float kMusicVolume = 0.35f;

// Look.
inline const engine::Color kTowerColour = engine::Color::FromBytes(40, 170, 255);
// The tower's own light and glow at rest (the mission's light follows its hit points).
inline const engine::Vec3 kTowerRestLight{0.0f, 0.05f, 0.1f};
inline constexpr float kTowerRestGlow = 0.35f;
inline constexpr float kTowerRim = 0.3f;
inline const engine::Color kPopUpBackdrop{0, 0, 0, 0.6f};
inline const engine::Color kPopUpPanel = engine::Color::FromBytes(24, 32, 48);
inline const engine::Color kPopUpTitle = engine::Color::FromBytes(255, 200, 60);
inline const engine::Color kPopUpButton = engine::Color::FromBytes(40, 170, 255);

}  // namespace startup_values
