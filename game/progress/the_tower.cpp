// TheTower: start-up, the per-step work of the persistent object, scene and quit hooks.
#include "game/progress/the_tower.h"

#include "engine/runtime/engine.h"
#include "game/economy/ability_manager.h"
#include "game/economy/research_manager.h"
#include "game/feedback/hud_link.h"
#include "game/feedback/sfx_manager.h"
#include "game/progress/tower_body.h"
#include "game/progress/vorn_time.h"
#include "game/services/games_service.h"

// Runs the persistent tower object: Awake resets and binds the game clock, Start zeroes the
// record, publishes the object through Instance and loads the menu scene. Update then steps the
// clock first and goes on to combat only while the scene last reported to OnSceneLoaded is "Game".
// Combat and the stat formulas are reached through slots that may be null, so each use tests its
// slot.
TheTower* TheTower::Instance = nullptr;
const TowerStatsSlot* TheTower::StatsSlot = nullptr;
RecordLoadListener* TheTower::loadListener = nullptr;

double TheTower::TotalPlaytime() const {
    // With LastSave 100, PlayTimeSinceSave 500 and the clock at 130 the total is 530; re-anchoring
    // to 130 and 530 gives 530 again.
    return VornTime::Time() - LastSave + PlayTimeSinceSave;
}

void TheTower::Awake() {
    // A new run of the game: the clock starts at 0 with scale 0 until start-up sets it.
    VornTime::Reset();
    VornTime::Bind(&world().time());
}

void TheTower::Start() {
    VornTime::SetTimeScale(1);
    if (GamesService* service = GamesService::Instance()) service->StartGamesService();
    Instance = this;
    // Must come before the LoadScene below, so that the tower outlives the change of scene.
    world().DontDestroyOnLoad(gameObject());
    TowerStats.assign(kStatCount, 0);
    Currencies.assign(kCurrencyCount, 0);
    Loots.assign(kLootCount, 0);
    ResearchTime.assign(kResearchCount, 0.0f);
    Abilities.assign(kAbilityCount, 0.0f);
    CreateTowerMesh();
    // Without a stats slot Hitpoint keeps the value it had.
    if (StatsSlot) Hitpoint = StatsSlot->FullHitpoints();
    if (AbilityManager::Instance) AbilityManager::Instance->Init();
    if (engine::Engine* engine = engine::Engine::Of(world())) engine->LoadScene("Menu");
}

void TheTower::OnDestroy() {
    // The test keeps a live Instance in place when a different tower object is destroyed.
    if (Instance == this) Instance = nullptr;
}

void TheTower::Update() {
    VornTime::updatetime();
    RetryFailedRead();
    if (ResearchManager::Instance) ResearchManager::Instance->UpdateResearchBitArray();
    if (!isInGame_) return;
    hud::ShowShockWaveButton(ShockWaveUnlocked);
    if (combat_) combat_->CombatStep(*this);
}

void TheTower::TakeDamage(float amount) {
    Hitpoint -= amount;
    TakeDamageAudio();
    hud::UpdateHealthBar();
    // Called last, so the slot sees Hitpoint already reduced; it is not clamped here, so 10 less
    // 12 arrives as -2.
    if (combat_) combat_->OnTowerDamaged(*this);
}

void TheTower::OnSceneLoaded(std::string_view scene) {
    isInGame_ = scene == "Game";
}

void TheTower::OnApplicationQuit() {
    SaveOnQuit();
}

// ---- body ----

void TheTower::CreateTowerMesh() {
    AttachTowerMesh(gameObject());
}

float TheTower::GetTowerHeight() const {
    // Before Start sizes the array the level counts as 0. Level 10 gives 1.5 + 10 * 0.05 = 2.0.
    const int level = TowerStats.empty() ? 0 : TowerStats[Index(Stat::Range)];
    return BASE_TOWER_HEIGHT + float(level) * RANGE_HEIGHT_GAIN;
}

float TheTower::GetTowerWidth() const {
    // Width follows the Firewall level: level 20 gives 1.0 + 20 * 0.025 = 1.5.
    const int level = TowerStats.empty() ? 0 : TowerStats[Index(Stat::Firewall)];
    return BASE_TOWER_WIDTH + float(level) * HITPOINT_WIDTH_GAIN;
}

void TheTower::RescaleTower(bool isSmall) {
    if (isSmall) {
        // The small form ignores the stat levels and uses the base size.
        transform().localScale = {BASE_TOWER_WIDTH, BASE_TOWER_HEIGHT, BASE_TOWER_WIDTH};
        return;
    }
    const float w = GetTowerWidth(), h = GetTowerHeight();
    transform().localScale = {w, h, w};
}

// ---- sound hooks: each passes its one clip to its player ----

// The one-clip list of each hook is kept, so a shot allocates nothing.
template <class F>
static void PlayHook(ClipList& list, const ClipRef& clip, F play) {
    if (!SFXManager::Instance || !clip) return;
    // Refills the list on first use or after the hook's clip was swapped for another.
    if (list.size() != 1 || list[0] != clip) list.assign(1, clip);
    (SFXManager::Instance->*play)(list);
}

void TheTower::ButtonSelectAudio() {
    PlayHook(HookList(Sound::Click), btnSelectAudio, &SFXManager::PlayButtonSfx);
}
void TheTower::SellAudio() {
    PlayHook(HookList(Sound::Coin), sellAudio, &SFXManager::PlaySellSfx);
}
void TheTower::ShootAudio() {
    PlayHook(HookList(Sound::Shot), shootAudio, &SFXManager::PlayTowerShootSfx);
}
void TheTower::TakeDamageAudio() {
    PlayHook(HookList(Sound::Hit), takeDamageAudio, &SFXManager::PlayDamageSfx);
}
void TheTower::EnemyDeathAudio() {
    PlayHook(HookList(Sound::EnemyDeath), enemyDeathAudio, &SFXManager::PlayEnemyDeathSfx);
}
void TheTower::TowerDeathAudio() {
    PlayHook(HookList(Sound::TowerDestroyed), towerDeathAudio, &SFXManager::PlayTowerDeathSfx);
}
void TheTower::ShockWaveAudio() {
    PlayHook(HookList(Sound::ShockWave), shockWaveAudio, &SFXManager::PlayShockWaveSfx);
}
