// SFXManager: one sound source per kind of effect, each play at a random pitch, plus music.
// A burst of shots restarts the same source instead of piling up voices.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"

namespace engine {
class AudioSource;
struct AudioClip;
}  // namespace engine

using ClipList = std::vector<std::shared_ptr<const engine::AudioClip>>;

// The first player to awake takes Instance and is kept across scene loads; a later one destroys
// itself in Awake. The sources are bound through ListBindings, and one left null just keeps its
// kind of effect silent.
class SFXManager : public engine::Component {
  public:
    static SFXManager* Instance;

    engine::AudioSource* damageTakenSfx = nullptr;
    engine::AudioSource* towerShootSfx = nullptr;
    engine::AudioSource* enemyDeathfx = nullptr;
    engine::AudioSource* sellSfx = nullptr;
    engine::AudioSource* buttonSfx = nullptr;
    engine::AudioSource* towerDeathSfx = nullptr;
    engine::AudioSource* shockWaveSfx = nullptr;
    engine::AudioSource* GameMusic = nullptr;
    // Each effect draws its pitch between these two bounds, so one clip played many times does not
    // sound the same each time.
    float lowPitchRange = 0.95f;
    float highPitchRange = 1.05f;

    void PlayDamageSfx(const ClipList& clips) { Play(damageTakenSfx, clips); }
    void PlayTowerShootSfx(const ClipList& clips) { Play(towerShootSfx, clips); }
    void PlayEnemyDeathSfx(const ClipList& clips) { Play(enemyDeathfx, clips); }
    void PlaySellSfx(const ClipList& clips) { Play(sellSfx, clips); }
    void PlayButtonSfx(const ClipList& clips) { Play(buttonSfx, clips); }
    void PlayTowerDeathSfx(const ClipList& clips) { Play(towerDeathSfx, clips); }
    void PlayShockWaveSfx(const ClipList& clips) { Play(shockWaveSfx, clips); }
    // Goes to GameMusic, replacing its clip, and leaves the pitch as it is.
    void PlaySingle(std::shared_ptr<const engine::AudioClip> clip);

    void Awake() override;
    void OnDestroy() override;
    void ListBindings(engine::BindingList& out) const override;

  private:
    // Returns on a null source or an empty list before it draws an index, as an empty list has
    // none to give.
    void Play(engine::AudioSource* source, const ClipList& clips);
};
