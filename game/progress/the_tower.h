// TheTower: the one component that lives for the whole run. It owns the progress record,
// drives the game clock, gates combat to the mission scene, and carries the tower's body,
// its saving and its sound hooks.
#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/world.h"
#include "game/feedback/sound_presets.h"
#include "game/progress/game_types.h"
#include "game/progress/save_backups.h"

namespace engine {
struct AudioClip;
class Engine;
}  // namespace engine

class TheTower;

// The tower's combat exists only in a mission: the mission scene fills this slot when it
// starts, so the record's per-step work reaches combat without knowing the mission.
class TowerCombatSlot {
  public:
    // Regeneration, then the attack step, in that order.
    virtual void CombatStep(TheTower& tower) = 0;
    // After the damage is taken: the hit effect and the tower's death.
    virtual void OnTowerDamaged(TheTower& tower) = 0;

  protected:
    ~TowerCombatSlot() = default;
};

// The stat formulas sit above the record: they fill this slot, so a fresh tower starts at the
// full hit points of its level without the record knowing the formulas.
class TowerStatsSlot {
  public:
    virtual float FullHitpoints() const = 0;

  protected:
    ~TowerStatsSlot() = default;
};

// What follows a load of the record outside the record and the economy: the open title
// screen's orbit, which follows the tower's size.
class RecordLoadListener {
  public:
    virtual void OnRecordLoaded() = 0;

  protected:
    ~RecordLoadListener() = default;
};

using ClipRef = std::shared_ptr<const engine::AudioClip>;

class TheTower : public engine::Component {
  public:
    static constexpr float BASE_TOWER_HEIGHT = 1.5f;
    static constexpr float BASE_TOWER_WIDTH = 1.0f;
    static constexpr float RANGE_HEIGHT_GAIN = 0.05f;
    static constexpr float HITPOINT_WIDTH_GAIN = 0.025f;
    static constexpr float REGEN_TICK = 0.5f;

    // Set in the scene.
    ClipRef btnSelectAudio, sellAudio, shootAudio, takeDamageAudio, enemyDeathAudio,
        towerDeathAudio, shockWaveAudio;
    std::string impactParticle;  // prefab of the impact effect where an enemy dies
    std::string towerMat;        // the tower's material, given to its renderer by the scene
    std::string projectilePrefab1, projectilePrefab2;  // normal and upgraded projectile

    static TheTower* Instance;
    // Told after every successful load; set by its owner while it lives.
    static RecordLoadListener* loadListener;

    // The progress record. The arrays are created once at start-up, sized by their
    // enumerations, and changed in place; never replaced.
    std::vector<int32_t> TowerStats;  // level per Stat
    std::vector<int32_t> Currencies;  // balance per Currency
    std::vector<int32_t> Loots;       // stock per Loot
    int32_t HighestWaveCompleted = 0;
    std::vector<float> ResearchTime;  // total play time each research started; 0 = never
    std::vector<float> Abilities;     // total play time each ability was cast; 0 = never
    float Hitpoint = 0;
    int32_t StartingLevel = 0;
    Difficulty ChosenDifficulty = Difficulty::Easy;
    double LastSave = 0;  // game-clock time of the last rebasing of the play time
    // Total play time as it stood at LastSave; double in memory so re-anchoring at a save
    // leaves the total unchanged (the save text writes it as a float).
    double PlayTimeSinceSave = 0;
    bool upgradedFiring = false;
    bool ShockWaveUnlocked = false;
    bool mineUnlocked = false;

    // VornTime.Time - LastSave + PlayTimeSinceSave, in double.
    double TotalPlaytime() const;
    bool isInGame() const { return isInGame_; }

    // Body.
    void RescaleTower(bool isSmall);
    float GetTowerHeight() const;
    float GetTowerWidth() const;

    // ---- combat (filled by the mission) ----
    void TakeDamage(float amount);
    // Game-clock times of the last shot and the last regeneration tick. They outlive a
    // mission, as the record does.
    double lastAttack = 0;
    double lastRegen = 0;
    double LastAttackTime() const { return lastAttack; }
    double LastRegenTime() const { return lastRegen; }
    // A replay starts its mission with the shot and regeneration timers where the recording
    // had them: the same game-clock seconds since each.
    void SetCombatTimers(double lastAttackTime, double lastRegenTime) {
        lastAttack = lastAttackTime;
        lastRegen = lastRegenTime;
    }
    // The mission's combat, or none; the slot's owner clears it before it goes.
    void SetCombat(TowerCombatSlot* combat) { combat_ = combat; }
    TowerCombatSlot* combat() const { return combat_; }
    // ---- end of combat ----

    // The stat formulas, or none; filled on their awakening, cleared when they go.
    static const TowerStatsSlot* StatsSlot;

    // ---- saving (the_tower_saving.cpp) ----
    // The save string of the record. Re-anchors the play time:
    // PlayTimeSinceSave takes the stored TotalPlaytime, LastSave the game clock's time.
    std::string GetSaveString();
    // Overwrites the record with a whole valid save text (the empty text is a new game) and
    // refreshes what depends on it. An invalid text changes nothing: false and a log line.
    bool LoadFromString(std::string savedData);
    std::string GetEmptySaveString();

    // Saves and loads run one at a time, in the order asked. No save writes before the record
    // has been loaded once in this run; such a save waits for that load.
    void LoadLocal();
    void LoadCloud();  // after a successful sign-in
    void SaveLocal();
    void SaveCloud();  // the local copy, then the cloud copy when signed in
    void ResetSave();
    // Called when the application quits: saves (cloud, falling back to local) and waits, at
    // most QUIT_WAIT_MS, for the cloud write.
    void SaveOnQuit();
    static constexpr int QUIT_WAIT_MS = 2000;
    // The record has been loaded (or a new game begun) in this run; saves write from then on.
    bool saveLoaded() const { return saveLoaded_; }
    // A cloud answer is awaited, or an operation that may run now waits its turn.
    bool savePending() const;
    // The local copy could not be read (not: was absent) before any load of this run had
    // finished; the load is tried again every READ_RETRY_SECONDS of engine time, and saves
    // stay held until a load has finished.
    bool localReadFailing() const { return readRetry_.has_value(); }
    static constexpr double READ_RETRY_SECONDS = 30;
    // Store keys: a new store whose damaged one was moved aside keeps the moved file's name
    // here until a cloud load has succeeded; until then the longer played time wins.
    static constexpr const char* RECOVERED_STORE_KEY = "LocalStoreRecovered";
    // A reset or an import made while the cloud could not be reached: until the cloud holds
    // it, a cloud load keeps the local copy and the next cloud write is sent as a reset.
    static constexpr const char* PENDING_RESET_KEY = "CloudResetPending";
    // Where a replaced record goes when its backup file cannot be written:
    // "KeptSave-<reason>", until a later start writes it to the backups folder.
    static std::string KeptSaveKey(SaveBackupReason reason);
    // The latest backup of a replaced record in this run (a load that took the other copy, a
    // reset); `serial` counts them, so a notice can tell a new one from one it has shown.
    struct SaveBackupNote {
        uint32_t serial = 0;
        SaveBackupReason reason = SaveBackupReason::Reset;
        std::string path;      // the backup file; "" when it could not be written
        std::string error;     // why not
        std::string storeKey;  // without a file: the store key that keeps it; "" when none
    };
    const SaveBackupNote& lastSaveBackup() const { return lastBackup_; }
    // ---- end of saving ----

    // Sound hooks.
    void ButtonSelectAudio();
    void SellAudio();
    void ShootAudio();
    void TakeDamageAudio();
    void EnemyDeathAudio();
    void TowerDeathAudio();
    void ShockWaveAudio();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnSceneLoaded(std::string_view scene) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

  private:
    void CreateTowerMesh();

    // ---- saving, private (the_tower_saving.cpp) ----
    struct Saving;  // the cloud operations' completions (the_tower_saving.cpp)
    enum class SaveOp : uint8_t { LoadLocal, LoadCloud, SaveLocal, SaveCloud, ResetSave };
    void AskSave(SaveOp op);
    void RunSaveQueue();
    void BeginSaveOp(SaveOp op);
    void BeginCloudSave();
    void FinishCloudOp();
    void WriteLocalCopy();
    void LoadLocalCopy();
    // The local copy's text ("" when absent); false when it could not be read: the player is
    // told and `retry` is asked again later.
    bool ReadLocalCopy(std::string& text, SaveOp retry);
    void RetryFailedRead();
    void FirstLoadFinished(bool fromCloud);
    void LoadNewerCopy(const std::string& local, const std::string& cloud);
    void KeepRejected(const char* key, const std::string& text);
    // Backs up `replaced` when `replacement` loses its progress; a failure is only logged.
    void BackUpReplaced(const std::string& replaced, const std::string& replacement,
                        SaveBackupReason reason);
    // Writes records kept in the store (their backup file failed) to the backups folder.
    void WriteKeptBackups();
    bool ResetPending() const;
    SaveBackupNote lastBackup_;
    std::vector<SaveOp> saveQueue_;  // asked for and not begun, in order
    bool cloudInFlight_ = false;     // an open, read or write awaits its answer
    bool cloudReset_ = false;        // the cloud write in flight is a reset
    bool saveLoaded_ = false;
    bool runningSaveQueue_ = false;
    std::optional<SaveOp> readRetry_;  // the load to ask again after a failed local read
    double readRetryAt_ = 0;           // engine unscaled time of that retry
    bool readErrorShown_ = false;      // one pop-up per series of failed reads
    bool saveErrorShown_ = false;      // one pop-up per run for a failed local save
    bool recoveryNoticeShown_ = false;
    bool cloudNoticeShown_ = false;
    // ---- end of saving, private ----

    bool isInGame_ = false;
    TowerCombatSlot* combat_ = nullptr;
    // One list per sound hook, so a hook passes its clip without allocating.
    std::array<std::vector<std::shared_ptr<const engine::AudioClip>>, kSoundCount> hookClips_;
    std::vector<std::shared_ptr<const engine::AudioClip>>& HookList(Sound s) {
        return hookClips_[size_t(s)];
    }
    bool isSaving = false;
    bool hasBeenWarnedLocalSave = false;
};
