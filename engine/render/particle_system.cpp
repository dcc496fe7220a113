// ParticleSystem: emission cycle and particle integration.
#include "engine/render/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"

namespace engine {

namespace {
constexpr float kTau = 6.28318530717958647692f;
// Lives and cycles that end at a threshold up to rounding have ended: 30 steps are 0.5 s.
constexpr float kTolerance = float(kTimerTolerance);

// Uniform direction from two draws (no rejection loop, so the draw count is fixed).
Vec3 RandomDirection(Random& random) {
    const float z = random.Range(-1.0f, 1.0f);
    const float a = random.Range(0.0f, kTau);
    const float r = std::sqrt(std::max(0.0f, 1 - z * z));
    return {r * std::cos(a), r * std::sin(a), z};
}
}  // namespace

int ParticleSystem::capacity() const {
    const float scale = ParticleScaleForLevel(world().qualityLevel());
    if (settings.maxParticles <= 0) return 0;
    const long n = std::lround(double(settings.maxParticles) * double(scale));
    return int(std::clamp(n, 1L, 1L << 20));
}

void ParticleSystem::Play() {
    playing_ = true;
    emitting_ = true;
    cycleTime_ = 0;
    emitCarry_ = 0;
    burstDue_ = true;
}

void ParticleSystem::Stop() {
    playing_ = false;
    emitting_ = false;
    burstDue_ = false;
}

void ParticleSystem::Simulate(float dt, Random& random) {
    const size_t cap = size_t(capacity());
    const float scale = ParticleScaleForLevel(world().qualityLevel());
    // Grows only when the settings or the quality change, never per step.
    if (particles_.capacity() < cap) particles_.reserve(cap);
    if (particles_.size() > cap) particles_.resize(cap);

    // Age and move, dropping the dead in place so the order stays oldest first.
    size_t live = 0;
    for (size_t i = 0; i < particles_.size(); ++i) {
        Particle p = particles_[i];
        p.age += dt;
        if (p.age >= p.lifetime - kTolerance) continue;
        p.velocity.y -= settings.gravity * dt;
        p.position += p.velocity * dt;
        const float t = p.lifetime > 0 ? p.age / p.lifetime : 1;
        p.color = glm::mix(settings.startColor, settings.endColor, t);
        particles_[live++] = p;
    }
    particles_.resize(live);

    if (emitting_) {
        if (burstDue_) {
            burstDue_ = false;
            // A burst keeps at least one particle at every level.
            const long burst = std::lround(float(settings.burst) * scale);
            Emit(settings.burst > 0 ? int(std::max(burst, 1L)) : 0, random);
        }
        const bool endless = settings.duration <= 0;
        float emitTime = dt;
        cycleTime_ += dt;
        if (!endless && cycleTime_ >= settings.duration - kTolerance) {
            if (settings.loop) {
                const float cycles = std::floor((cycleTime_ + kTolerance) / settings.duration);
                cycleTime_ = std::max(0.0f, cycleTime_ - cycles * settings.duration);
                burstDue_ = true;  // the next cycle's burst goes out with the next step
            } else {
                emitTime = std::max(0.0f, dt - (cycleTime_ - settings.duration));
                emitting_ = false;
            }
        }
        emitCarry_ += std::max(0.0f, settings.rate) * scale * emitTime;
        const float whole = std::floor(emitCarry_);
        emitCarry_ -= whole;
        Emit(int(std::min(whole, 1e6f)), random);
    }
    if (playing_ && !emitting_ && particles_.empty()) playing_ = false;
}

void ParticleSystem::Emit(int count, Random& random) {
    const size_t cap = size_t(capacity());  // reserved by Simulate
    const Vec3 origin = transform().position();
    for (int i = 0; i < count && particles_.size() < cap; ++i) {
        const Vec3 dir = RandomDirection(random);
        const float along = settings.shapeRadius > 0 ? settings.shapeRadius * random.Value() : 0;
        particles_.push_back({origin + dir * along, dir * settings.startSpeed, settings.startColor,
                              settings.startSize, 0, std::max(settings.lifetime, 0.0f)});
    }
}

void ParticleSystem::Start() {
    if (settings.playOnAwake) Play();
}

void ParticleSystem::OnEnable() {
    // The first time, Start plays: by then the scene has filled in the settings.
    if (started() && settings.playOnAwake) Play();
}

void ParticleSystem::OnDisable() {
    Stop();
    Clear();
}

void ParticleSystem::OnAttached() {
    if (auto* rs = world().Get<RenderSystem>()) rs->Track(*this);
}

void ParticleSystem::OnDetached() {
    if (auto* rs = world().Get<RenderSystem>()) rs->Untrack(*this);
}

}  // namespace engine
