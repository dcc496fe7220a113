// Sound-effect player: random clip of the list, random pitch in the range, cut and restart.
#include "game/feedback/sfx_manager.h"

#include "engine/audio/audio_source.h"
#include "engine/core/binding_list.h"
#include "engine/core/world.h"

SFXManager* SFXManager::Instance = nullptr;

void SFXManager::Awake() {
    if (!Instance) {
        Instance = this;
    } else if (Instance != this) {
        // A second player that a scene brings along removes itself; the first plays on.
        world().Destroy(&gameObject());
        return;
    }
    world().DontDestroyOnLoad(gameObject());
}

void SFXManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void SFXManager::Play(engine::AudioSource* source, const ClipList& clips) {
    if (!source || clips.empty()) return;
    engine::Random& rng = world().random();
    const int index = rng.Range(0, int(clips.size()));
    const float pitch = rng.Range(lowPitchRange, highPitchRange);
    source->pitch = pitch;
    source->clip = clips[index];
    source->Play();
}

void SFXManager::PlaySingle(std::shared_ptr<const engine::AudioClip> clip) {
    if (!GameMusic) return;
    GameMusic->clip = std::move(clip);
    GameMusic->Play();
}

void SFXManager::ListBindings(engine::BindingList& out) const {
    out.Add("damageTakenSfx", damageTakenSfx);
    out.Add("towerShootSfx", towerShootSfx);
    out.Add("enemyDeathfx", enemyDeathfx);
    out.Add("sellSfx", sellSfx);
    out.Add("buttonSfx", buttonSfx);
    out.Add("towerDeathSfx", towerDeathSfx);
    out.Add("shockWaveSfx", shockWaveSfx);
    out.Add("GameMusic", GameMusic);
}
