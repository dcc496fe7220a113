// GameManager: the mission director. Builds each wave's spawn list, releases spawns on
// schedule, pauses between waves, and handles game over, leaving early and time controls.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "game/progress/game_types.h"

namespace engine {
class GameObject;
class Animator;
}  // namespace engine
class SpawnTouch;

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

    static GameManager* Instance;

    int currentWave = 0;
    Difficulty currentDifficulty = Difficulty::Easy;
    int StartingWave = 0;
    engine::GameObject* recapMenu = nullptr;
    engine::GameObject* optionMenu = nullptr;
    engine::GameObject* timePanel = nullptr;
    std::string ShockWave;  // prefab of the shock-wave effect
    SpawnTouch* spawnTouch = nullptr;

    void OnTowerDeath();
    void OnOption();
    void ToHub();
    void ModifyTime(float amount);
    void DeployShockWave();
    void DoneSpawningWave();

    bool isAlive() const { return isAlive_; }
    bool waveActive() const { return waveActive_; }
    const std::vector<SpawnInformation>& Spawning() const { return spawning_; }

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    engine::Animator* anim = nullptr;
    std::vector<SpawnInformation> spawning_;
    double lastWaveTime = 0;
    double lastWaveComplete = 0;
    bool waveActive_ = false;
    bool isAlive_ = true;
};
