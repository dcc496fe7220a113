// ParticleSystem: a sphere-shaped emitter that simulates its own particles in a fixed buffer.
#pragma once

#include <span>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Random;

// Share of each system's particles (buffer, burst and rate) that a quality level (0-5,
// outside clamped) draws.
constexpr float ParticleScaleForLevel(int level) {
    constexpr float kScales[6] = {0.25f, 0.5f, 0.75f, 1.0f, 1.5f, 2.0f};
    return kScales[level < 0 ? 0 : (level > 5 ? 5 : level)];
}

struct EmitterSettings {
    float rate = 10;         // particles per second while emitting
    int burst = 0;           // particles at the start of each cycle
    float lifetime = 1;      // seconds
    float startSpeed = 1;    // units per second, away from the emitter
    float startSize = 0.1f;  // world units
    Vec4 startColor{1, 1, 1, 1};
    Vec4 endColor{1, 1, 1, 0};  // colour at the end of a particle's life
    float duration = 1;         // seconds of one cycle; 0 or less: emits until stopped
    bool loop = false;
    bool playOnAwake = true;
    int maxParticles = 100;  // before the quality level's scale (which also scales burst, rate)
    float shapeRadius = 0;   // particles start within this distance of the emitter
    float gravity = 0;       // downward acceleration, units per second squared
};

// World-space particle, read by the renderer as a billboard.
struct Particle {
    Vec3 position;
    Vec3 velocity;
    Vec4 color;
    float size;
    float age;
    float lifetime;
};

class ParticleSystem : public Component {
  public:
    ParticleSystem() = default;
    explicit ParticleSystem(const EmitterSettings& s) : settings(s) {}

    EmitterSettings settings;

    // Starts (or restarts) a cycle: the burst goes out at the next Simulate. Live particles stay.
    void Play();
    // Stops emitting; live particles finish their lives.
    void Stop();
    void Clear() { particles_.clear(); }
    // True from Play until Stop, or until a cycle that does not loop has ended and its last
    // particle has died.
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }

    // Ages, moves and emits. Called by the render system once per step with engine time.
    void Simulate(float dt, Random& random);

    std::span<const Particle> particles() const { return particles_; }
    int particleCount() const { return int(particles_.size()); }
    // Most particles alive at once: maxParticles scaled by the world's quality level.
    int capacity() const;

  protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnAttached() override;
    void OnDetached() override;

  private:
    void Emit(int count, Random& random);

    std::vector<Particle> particles_;  // live ones, oldest first; capacity kept between steps
    float cycleTime_ = 0;
    float emitCarry_ = 0;  // fraction of a particle owed by the rate
    bool burstDue_ = false;
    bool playing_ = false;
    bool emitting_ = false;
};

}  // namespace engine
