// SoundVolumes: the player's music and effects volumes, 0 to 100 % in steps of 10, kept in
// this machine's preference store (never in the save) and handed to the audio layer's two
// channels. 100 % plays every source at the volume its scene gave it.
#pragma once

#include <string_view>

#include "engine/core/component.h"

namespace engine {
struct StoreRead;
}

enum class VolumeKind { Music, Effects };

class SoundVolumes : public engine::Component {
  public:
    static inline SoundVolumes* Instance = nullptr;

    static constexpr std::string_view MUSIC_KEY = "MusicVolume";
    static constexpr std::string_view EFFECTS_KEY = "EffectsVolume";
    static constexpr int STEP = 10;   // percent
    static constexpr int FULL = 100;  // percent; also what a missing or bad value reads as

    int percent(VolumeKind kind) const { return kind == VolumeKind::Music ? music_ : effects_; }
    // Moves a volume by `steps` of STEP within 0..FULL; applies and stores it when it changed.
    // False when it was already at that end.
    bool Change(VolumeKind kind, int steps);

    // A stored value: a whole multiple of STEP in 0..FULL. Anything else is FULL; a bad or
    // unreadable value logs a line naming the key, a missing one does not.
    static int FromStore(const engine::StoreRead& read, std::string_view key);

    void Start() override;
    void OnDestroy() override;

  private:
    void Apply() const;

    int music_ = FULL;
    int effects_ = FULL;
};
