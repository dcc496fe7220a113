// The game's sounds, synthesised in code from the engine's oscillators and envelopes.
#pragma once

#include <memory>

namespace engine {
struct AudioClip;
}  // namespace engine

enum class Sound {
    Click,           // short UI click
    Coin,            // two-note coin chime of a sale
    Shot,            // laser zap, falling fast
    Hit,             // thud and crunch of a hit on the tower
    EnemyDeath,      // small descending digital pop
    TowerDestroyed,  // long low explosion, falling tone
    ShockWave,       // low boom and a filtered-noise whoosh
    MusicLoop,       // quiet ambient loop, seamless; its samples are made on first use
};
inline constexpr int kSoundCount = int(Sound::MusicLoop) + 1;

// Built once per run and shared.
std::shared_ptr<const engine::AudioClip> SoundClip(Sound sound);
