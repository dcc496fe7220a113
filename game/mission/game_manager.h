// GameManager: the mission director. Builds each wave's spawn list, releases spawns on
// schedule, pauses between waves, and handles game over, leaving early and time controls.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "game/progress/game_types.h"

namespace engine {
class GameObject;
class Animator;
}  // namespace engine
class SpawnTouch;

// What one mission did, for the recap and the simulator.
struct MissionRecord {
    int kills = 0;
    int lootDropped = 0;  // loot units that kills dropped
    int shotsFired = 0;
    double startTime = 0;      // game clock at the director's start-up
    double endTime = -1;       // game clock when the tower fell; -1 while it stands
    int32_t defeatReward = 0;  // Bitcoin the defeat paid
    bool newBest = false;      // the defeat raised HighestWaveCompleted
    int shockWaves = 0;        // shock waves deployed
    int minesLaid = 0;         // mines placed on a pad
};

struct SpawnInformation {
    EnemyType type = EnemyType::Worm;
    float time = 0;  // seconds of game clock after the wave began
    Difficulty diff = Difficulty::Easy;
};

class GameManager : public engine::Component {
  public:
    static constexpr float ADDITIONAL_ENEMY_LEVELDATA = 2.5f;
    static constexpr float DELAY_IN_BETWEEN_SPAWN = 1.5f;
    static constexpr float TIME_INBETWEEN_WAVE = 5.0f;

    // A wave's spawn list never holds more records than this, whatever a save says.
    static constexpr int MAX_SPAWNS_PER_WAVE = 10000;

    static GameManager* Instance;

    int currentWave = 0;
    Difficulty currentDifficulty = Difficulty::Easy;
    int StartingWave = 0;
    engine::GameObject* recapMenu = nullptr;
    engine::GameObject* optionMenu = nullptr;
    engine::GameObject* timePanel = nullptr;
    std::string ShockWave;             // prefab of the shock-wave effect
    SpawnTouch* spawnTouch = nullptr;  // mine placement, on the director's own object
    // A deployed shock wave is gone after this many engine seconds.
    static constexpr float SHOCK_WAVE_SECONDS = 1.5f;

    void OnTowerDeath();
    void OnOption();
    void ToHub();
    void ModifyTime(float amount);
    // A shock wave around the tower. The scene calls it after a successful cast of the
    // shock-wave ability row.
    void DeployShockWave();
    void DoneSpawningWave();

    // Bitcoin for the waves survived: difficulty x (currentWave - StartingWave) x 100.
    int64_t WaveReward() const;
    MissionRecord record;

    bool isAlive() const { return isAlive_; }
    bool waveActive() const { return waveActive_; }
    const std::vector<SpawnInformation>& Spawning() const { return spawning_; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void ListBindings(engine::BindingList& out) const override;

  private:
    void BuildWave(int wave);
    void UnlockLoot(int lootIndex);

    engine::Animator* anim = nullptr;
    std::vector<SpawnInformation> spawning_;
    double lastWaveTime = 0;
    double lastWaveComplete = 0;
    bool waveActive_ = false;
    bool isAlive_ = true;
};
