// Tunable values of the mission scene "Game" (the field, the enemies, the shots and their
// effects), together so a designer sees them at a glance. The HUD's own look is in
// game_hud_values.h.
#pragma once

#include <array>
#include <string_view>

#include "engine/core/math.h"
#include "engine/ui/color.h"
#include "game/progress/game_types.h"

namespace game_values {

// ---- enemies ----
// hitpoint and damage are the values at wave value 1 and multiplier 1; the wave table and
// the difficulty multiply both. timeToTower is the walk from the spawn circle, in seconds.
// Low damage and high hit points, so both halves of the upgrade list count; the reasoning
// and the simulator's figures are in the README's balance section.
struct EnemyTemplate {
    EnemyType type;
    std::string_view prefab;
    float hitpoint;
    float attackPerSec;
    float damage;
    float timeToTower;
    float size;  // body diameter, world units
    engine::Vec4 colour;
};
// clang-format off
inline constexpr std::array<EnemyTemplate, kEnemyTypeCount> kEnemies{{
    // quick and weak: the bulk of a wave
    {EnemyType::Worm, "Worm", 0.28f, 0.75f, 0.0144f, 2.75f, 1.0f, {0.35f, 0.95f, 0.35f, 1}},
    // an ordinary soldier
    {EnemyType::Trojan, "Trojan", 0.665f, 0.55f, 0.0144f, 4.25f, 1.2f, {0.95f, 0.6f, 0.2f, 1}},
    // slips in fast and bites often
    {EnemyType::Backdoor, "Backdoor", 0.49f, 1, 0.00864f, 3, 1.0f, {0.6f, 0.4f, 0.95f, 1}},
    // harmless alone, a nuisance in numbers: many tiny hits
    {EnemyType::Adware, "Adware", 0.35f, 3.5f, 0.00288f, 3.75f, 1.0f, {0.95f, 0.9f, 0.3f, 1}},
    // the slowest and toughest, with a rare heavy blow
    {EnemyType::Ransomware, "Ransomware", 1.4f, 0.16f, 0.03888f, 8.5f, 1.5f, {0.9f, 0.15f, 0.15f, 1}},
    // the fastest, and the most fragile
    {EnemyType::Spyware, "Spyware", 0.1925f, 1, 0.01152f, 2.5f, 0.8f, {0.3f, 0.85f, 0.95f, 1}},
    // a slow tank that takes many shots
    {EnemyType::Rootkit, "Rootkit", 1.295f, 0.4f, 0.01584f, 7.25f, 1.4f, {0.4f, 0.4f, 0.45f, 1}},
    // steady and patient
    {EnemyType::Keylogger, "Keylogger", 0.63f, 0.4f, 0.02016f, 5.25f, 1.1f, {0.95f, 0.4f, 0.75f, 1}},
}};
// clang-format on
// A row per enemy type, at the type's own index: the spawner picks a template by index.
constexpr bool CoversEveryEnemyType() {
    for (int i = 0; i < kEnemyTypeCount; ++i)
        if (kEnemies[size_t(i)].type != EnemyType(i) ||
            kEnemies[size_t(i)].prefab != kEnemyTypeNames[size_t(i)])
            return false;
    return true;
}
static_assert(CoversEveryEnemyType(), "kEnemies needs one row per EnemyType, in its order");
inline constexpr float kEnemyColliderRadius = 0.5f;
inline constexpr std::string_view kEnemyLayer = "Enemy";
inline constexpr std::string_view kEnemyTag = "Enemy";

// The portal an enemy steps out of.
inline constexpr int kPortalBurst = 24;
inline constexpr float kPortalRate = 30;  // particles per second while shown
inline constexpr float kPortalLifetime = 0.6f;
inline constexpr float kPortalSpeed = 1.2f;
inline constexpr float kPortalRadius = 0.8f;
inline constexpr int kPortalMaxParticles = 48;
inline const engine::Vec4 kPortalStart{0.6f, 0.2f, 1, 1};
inline const engine::Vec4 kPortalEnd{0.2f, 0.6f, 1, 0};

// ---- the tower's shots ----
// A shot moves f x speed x dt x dt per frame (f the speed factor of the Speed stat).
struct ProjectileTemplate {
    std::string_view prefab;
    float speed;
    float radius;
    engine::Vec4 colour;
};
inline constexpr ProjectileTemplate kProjectile{"Projectile", 40, 0.15f, {0.3f, 0.8f, 1, 1}};
inline constexpr ProjectileTemplate kProjectileUpgraded{
    "ProjectileUpgraded", 40, 0.22f, {1, 0.85f, 0.2f, 1}};

// Impact where an enemy dies (the tower's impactParticle).
inline constexpr std::string_view kImpactPrefab = "ImpactParticle";
inline constexpr int kImpactBurst = 20;
inline constexpr float kImpactLifetime = 0.5f;
inline constexpr float kImpactSpeed = 3;
inline constexpr float kImpactSize = 0.15f;
inline const engine::Vec4 kImpactStart{1, 0.8f, 0.3f, 1};
inline const engine::Vec4 kImpactEnd{1, 0.2f, 0.1f, 0};

// ---- the field ----
inline constexpr float kGroundSize = 400;  // reaches past the horizon
inline const engine::Vec4 kGroundColour{0.08f, 0.1f, 0.14f, 1};
// A circuit grid on the ground round the tower, drawn unlit, one mesh.
inline constexpr float kGridReach = 40;  // half the grid's side
inline constexpr float kGridStep = 2;
inline constexpr float kGridLine = 0.05f;
inline const engine::Vec4 kGridColour{0.12f, 0.2f, 0.3f, 1};
inline const engine::Vec4 kGridMajorColour{0.16f, 0.3f, 0.45f, 1};
inline constexpr int kGridMajorEvery = 5;
// The ring of the tower's range (it follows Range) and the glow round the tower.
inline constexpr float kRangeRingWidth = 0.12f;
inline const engine::Vec4 kRangeRingColour{0.3f, 0.85f, 1, 0.55f};
inline const engine::Vec4 kTowerGlow{0.3f, 0.8f, 1, 0.16f};
inline const engine::Vec4 kTowerFlash{1, 0.3f, 0.2f, 0.65f};
// The glow round each shot.
inline constexpr float kShotGlowScale = 2.4f;
inline constexpr float kShotGlowAlpha = 0.3f;
// Neon: how strongly each bright thing glows at the levels with glow, and the enemies' rim.
inline constexpr float kRangeRingGlow = 0.8f;
inline constexpr float kGridMajorGlow = 0.5f;
inline constexpr float kPadMarkGlow = 0.7f;
inline constexpr float kShotGlow = 1.6f;
inline constexpr float kTowerGlowStrength = 0.35f;
inline constexpr float kEnemyRim = 1.1f;
// A shot's trail of sparks while it flies.
inline constexpr float kTrailRate = 40;
inline constexpr float kTrailLifetime = 0.22f;
inline constexpr float kTrailSize = 0.16f;
inline constexpr int kTrailMaxParticles = 10;
// The sparks where a shot lands on an enemy that lives on.
inline constexpr int kSparkBurst = 8;
inline constexpr float kSparkLifetime = 0.3f;
inline constexpr float kSparkSpeed = 2.2f;
inline constexpr float kSparkSize = 0.12f;
inline const engine::Vec4 kSparkStart{0.7f, 0.95f, 1, 1};
inline const engine::Vec4 kSparkEnd{0.2f, 0.5f, 1, 0};
// The tower's fall: a big burst on engine time behind the recap.
inline constexpr int kFallBurst = 160;
inline constexpr float kFallLifetime = 1.6f;
inline constexpr float kFallSpeed = 7;
inline constexpr float kFallSize = 0.5f;
inline const engine::Vec4 kFallStart{1, 0.85f, 0.4f, 1};
inline const engine::Vec4 kFallEnd{0.8f, 0.15f, 0.05f, 0};
// Each pad's marking: a bright ring at its edge.
inline const engine::Vec4 kPadMarkColour{0.35f, 0.75f, 1, 1};
// The health bar over a hurt enemy, in world-space reference units (scaled like the combat
// text), above the body.
inline constexpr float kHealthBarScale = 0.02f;
inline const engine::Vec2 kHealthBarSize{80, 12};
inline constexpr float kHealthBarLift = 0.35f;  // world units above the body's top
// The drawn crowd at the tower: places this far apart, rings this far apart (world units).
inline constexpr float kWallSpacing = 2.2f;
inline constexpr float kWallRowGap = 1.9f;
// No body is drawn narrower than this (world units), so the smallest kind reads at 720p.
inline constexpr float kEnemyMinDrawnWidth = 1.1f;
inline const engine::Color kHealthBarBack{0.05f, 0.05f, 0.08f, 0.85f};
inline const engine::Color kHealthBarFill{0.95f, 0.25f, 0.2f, 1};

// Five pads for the land mines, one in the middle of each spawn zone.
inline constexpr int kSpawnPadCount = 5;
inline constexpr float kSpawnPadDistance = 9;
inline constexpr float kSpawnPadFirstAngle = 36;  // degrees, then every 72
inline const engine::Vec3 kSpawnPadSize{2.2f, 0.1f, 2.2f};
inline const engine::Vec4 kSpawnPadColour{0.2f, 0.3f, 0.45f, 1};

// ---- the shock wave and the land mines ----
// Both sit on a layer the mine tap's ray ignores, so a mine or a wave never hides a pad.
inline constexpr std::string_view kFieldWeaponLayer = "Ignore Raycast";
// The shock wave: a trigger sphere around the tower, with a ring that grows to its reach.
inline constexpr std::string_view kShockWavePrefab = "ShockWave";
inline constexpr std::string_view kShockWaveTag = "ShockWave";
inline constexpr float kShockWaveRadius = 10;  // a little past the pads (9 out)
inline constexpr float kShockWaveRingHeight = 0.3f;
inline const engine::Vec4 kShockWaveColour{0.35f, 0.85f, 1, 0.45f};
// The land mine: a trigger sphere on a pad; it reaches a little past the pad's edge, so an
// enemy that crosses the pad's zone near its middle sets it off.
inline constexpr std::string_view kMinePrefab = "LandMine";
inline constexpr std::string_view kMineTag = "Mine";
inline constexpr float kMineRadius = 1.5f;
inline constexpr float kMineBodyRadius = 0.45f;
inline constexpr float kMineBodyHeight = 0.2f;
inline const engine::Vec4 kMineColour{0.85f, 0.2f, 0.15f, 1};
inline const engine::Vec4 kMineLightColour{1, 0.9f, 0.3f, 1};
// The blast, shown from the first enemy's touch until the mine is gone (1 s).
inline constexpr int kBlastBurst = 40;
inline constexpr float kBlastLifetime = 0.7f;
inline constexpr float kBlastSpeed = 5;
inline constexpr float kBlastSize = 0.3f;
inline constexpr float kBlastRadius = 0.5f;
inline const engine::Vec4 kBlastStart{1, 0.75f, 0.2f, 1};
inline const engine::Vec4 kBlastEnd{0.6f, 0.1f, 0.05f, 0};

// The camera's offset, sensitivity and start angle are the HUD's (game_hud_values.h).
inline const engine::Vec3 kCameraLookAt{0, 0.75f, 0};

}  // namespace game_values
