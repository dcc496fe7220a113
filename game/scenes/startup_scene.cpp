// The start-up scene: the persistent tower object with the record, the economy, the abilities
// and the advert controller; the sound-effect player; the pop-up; the advert overlay. Loads
// "Menu" once the tower has started.
#include "engine/audio/audio_source.h"
#include "engine/render/mesh_renderer.h"
#include "engine/runtime/engine.h"
#include "game/economy/abilities.h"
#include "game/economy/ability_manager.h"
#include "game/economy/research_manager.h"
#include "game/economy/research_table.h"
#include "game/economy/stats_helper.h"
#include "game/feedback/pop_up_manager.h"
#include "game/feedback/sfx_manager.h"
#include "game/feedback/sound_presets.h"
#include "game/feedback/sound_volumes.h"
#include "game/progress/the_tower.h"
#include "game/scenes/advert_widgets.h"
#include "game/scenes/scenes.h"
#include "game/scenes/service_overlay_widgets.h"
#include "game/scenes/startup_values.h"
#include "game/scenes/widgets.h"
#include "game/services/settings.h"
#include "game/ui/ad_manager.h"
#include "game/ui/mute_key.h"
#include "game/ui/toaster.h"

namespace scenes {

namespace {
namespace v = startup_values;
using engine::GameObject;

// Adds the component T to `o` and fills its price and times from the kAbilities row whose
// `ability` equals `kind`. With no such row the component keeps its own defaults, so a new ability
// needs a row as well as a call. BoostMorale, for example, gets 500 Bitcoin, a 600 s cool-down and
// a duration of 30 s.
template <class T>
T& AddAbility(GameObject& o, Ability kind) {
    T& a = o.AddComponent<T>();
    for (const auto& row : v::kAbilities)
        if (row.ability == kind) {
            a.currency = row.currency;
            a.cost = row.cost;
            a.coolDown = row.coolDown;
            a.duration = row.duration;
        }
    return a;
}

// The name "Tower" matters: BuildStartup finds the object again by it for the pop-up and the
// service overlay.
void BuildTowerObject(engine::World& world) {
    // Created first, so the tower starts first and its step runs first in every step.
    GameObject& o = world.CreateObject("Tower");
    TheTower& tower = o.AddComponent<TheTower>();
    tower.btnSelectAudio = SoundClip(Sound::Click);
    tower.sellAudio = SoundClip(Sound::Coin);
    tower.shootAudio = SoundClip(Sound::Shot);
    tower.takeDamageAudio = SoundClip(Sound::Hit);
    tower.enemyDeathAudio = SoundClip(Sound::EnemyDeath);
    tower.towerDeathAudio = SoundClip(Sound::TowerDestroyed);
    tower.shockWaveAudio = SoundClip(Sound::ShockWave);
    tower.impactParticle = "ImpactParticle";
    tower.towerMat = "Tower";
    tower.projectilePrefab1 = "Projectile";
    tower.projectilePrefab2 = "ProjectileUpgraded";

    StatsHelper& stats = o.AddComponent<StatsHelper>();
    stats.lootSprites = {"mail",  "ip",     "key",   "passport", "licence",
                         "debit", "credit", "piggy", "bank"};

    auto& research = o.AddComponent<ResearchManager>();
    // Copied in table order, so an index into researchInfo is also an index into kResearchRows as
    // long as the list starts empty.
    for (const ResearchRow& row : kResearchRows) research.researchInfo.push_back(row.info);

    // The shared rows hold no strength of an effect, so the modifiers are set on the component
    // that AddAbility returns.
    auto& morale = AddAbility<BoostMorale>(o, Ability::BoostMorale);
    morale.damageModifier = v::kMoraleDamageModifier;
    morale.attackSpeedModifier = v::kMoraleAttackSpeedModifier;
    // Both rewarded adverts have a cost and a duration of 0; their rows differ in currency and in
    // cool-down, 1800 s here and 3600 s for Ethereum.
    AddAbility<RewardAdBitcoin>(o, Ability::RewardedAdBitcoin);
    auto& stamina = AddAbility<BoostStamina>(o, Ability::BoostStamina);
    stamina.defenceModifier = v::kStaminaDefenceModifier;
    AddAbility<UseShockWave>(o, Ability::ShockWave);
    AddAbility<UseMine>(o, Ability::LandMine);
    AddAbility<RewardAdEthereum>(o, Ability::RewardedAdEthereum);
    o.AddComponent<AbilityManager>();
    o.AddComponent<Toaster>();
    o.AddComponent<MuteKey>();
    // Here, so the reward abilities find it in every scene.
    o.AddComponent<AdManager>().gameId = Settings::Of(world).adGameId;

    // Takes tower.towerMat, so it has to follow the assignment above; the renderer and the tower
    // then name the same material.
    auto& look = o.AddComponent<engine::MeshRenderer>(
        engine::Vec4(v::kTowerColour.r, v::kTowerColour.g, v::kTowerColour.b, 1), tower.towerMat);
    look.emissive = v::kTowerRestLight;
    look.glow = v::kTowerRestGlow;
    look.rim = v::kTowerRim;
}

void BuildSoundPlayer(engine::World& world) {
    GameObject& o = world.CreateObject("SFXManager");
    SFXManager& sfx = o.AddComponent<SFXManager>();
    // Before the sources, so the player's volumes are set when the music starts.
    o.AddComponent<SoundVolumes>();
    // Makes a child object with one source and returns the source's address. SFXManager keeps that
    // address, so a child must not be destroyed while the player still uses it.
    auto source = [&](const char* name, float volume) {
        GameObject& child = world.CreateObject(name, &o);
        auto& s = child.AddComponent<engine::AudioSource>();
        s.volume = volume;
        return &s;
    };
    sfx.damageTakenSfx = source("DamageTakenSfx", v::kEffectVolume);
    // Shots are quieter than the other effects: 0.8 * 0.6 = 0.48.
    sfx.towerShootSfx = source("TowerShootSfx", v::kEffectVolume * 0.6f);
    sfx.enemyDeathfx = source("EnemyDeathSfx", v::kEffectVolume);
    sfx.sellSfx = source("SellSfx", v::kEffectVolume);
    sfx.buttonSfx = source("ButtonSfx", v::kEffectVolume);
    // This and the shock wave play at full volume and do not follow kEffectVolume when it is
    // tuned.
    sfx.towerDeathSfx = source("TowerDeathSfx", 1.0f);
    sfx.shockWaveSfx = source("ShockWaveSfx", 1.0f);
    sfx.GameMusic = source("GameMusic", v::kMusicVolume);
    // Only the music gets its clip, loop, channel and start flag here; the effect sources get
    // nothing but a volume.
    sfx.GameMusic->loop = true;
    sfx.GameMusic->channel = engine::AudioChannel::Music;
    sfx.GameMusic->playOnAwake = true;
    sfx.GameMusic->clip = SoundClip(Sound::MusicLoop);
    sfx.lowPitchRange = v::kLowPitch;
    sfx.highPitchRange = v::kHighPitch;
}

void BuildPopUp(engine::World& world, GameObject& tower) {
    // Built at the top level; while hidden it waits under the tower, outside any interface.
    GameObject& o = world.CreateObject("PopUp");
    auto& rt = o.AddComponent<engine::RectTransform>();
    rt.Stretch();
    PopUpManager& popUp = o.AddComponent<PopUpManager>();
    popUp.theTower = &tower;
    popUp.canvasGroup = &o.AddComponent<engine::CanvasGroup>();
    o.AddComponent<engine::Image>().color = v::kPopUpBackdrop;  // blocks what lies beneath
    GameObject& panel =
        MakeImage(world, o, "Panel", At({0.5f, 0.5f}, {900, 460}), v::kPopUpPanel).gameObject();
    // Offsets run upwards from the anchor to the box's centre. In the panel of 460 units the title
    // covers 20 to 100 below the top, the description 120 to 320 and the button 345 to 435, so
    // changing one height or offset can make them overlap.
    popUp.titleText = &MakeLabel(world, panel, "Title", At({0.5f, 1}, {840, 80}, {0, -60}), "", 48,
                                 v::kPopUpTitle);
    popUp.descriptionText =
        &MakeLabel(world, panel, "Description", At({0.5f, 0.5f}, {840, 200}, {0, 10}), "", 34);
    engine::Button& ok = MakeButton(world, panel, "OkButton", At({0.5f, 0}, {260, 90}, {0, 70}),
                                    "OK", v::kPopUpButton);
    // The lambda refers to the component itself, not to the local name, so it stays valid after
    // this function returns, for as long as the pop-up lives.
    ok.AddListener([&popUp] { popUp.OnClick(); });
}

}  // namespace

// The tower must be built first: the Find calls below are dereferenced without a check.
void BuildStartup(engine::Engine& engine) {
    engine::World& world = engine.world();
    BuildTowerObject(world);
    BuildSoundPlayer(world);
    BuildPopUp(world, *world.Find("Tower"));
    BuildAdverts(world);
    BuildServiceOverlay(world, *world.Find("Tower"));
}

}  // namespace scenes
