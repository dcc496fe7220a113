// RenderSystem: the render layer's per-world service. Owns the named paths and the path
// tweens, steps the particle systems, and keeps the lists a renderer walks each frame.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/render/paths.h"
#include "engine/render/tween.h"

namespace engine {

class World;
class GameObject;
class Camera;
class Light;
class MeshRenderer;
class ParticleSystem;

class RenderSystem {
  public:
    // Registers itself as the world's RenderSystem and picks up the components already there.
    // Destroy it before its world.
    explicit RenderSystem(World& world, uint64_t effectsSeed = 1);
    ~RenderSystem();
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    Paths& paths() { return paths_; }
    const Paths& paths() const { return paths_; }
    PathTweens& tweens() { return tweens_; }

    // Moves the object along a registered path (see PathTweens::Start). An unknown or empty
    // path logs a line and changes nothing.
    void MoveAlongPath(GameObject& object, std::string_view pathName, float duration, Ease ease,
                       std::function<void()> onComplete = {});

    // Width over height of the screen, given every camera (and each one tracked later) so that
    // picking in the step sees the picture the renderer draws. A size of zero changes nothing.
    void SetScreenSize(Vec2 size);
    float viewAspect() const { return aspect_; }

    // Once per step, after the routines, with engine delta time: tweens, then particles.
    void Step(float engineDeltaTime);
    // Off where nothing is ever drawn: particles are only seen, and draw from their own
    // generator, so skipping them changes nothing the game does.
    void SetParticlesSimulated(bool on) { simulateParticles_ = on; }

    // Creation order; a renderer skips those not active and enabled.
    const std::vector<MeshRenderer*>& renderers() const { return renderers_; }
    const std::vector<ParticleSystem*>& particleSystems() const { return particles_; }
    const std::vector<Camera*>& cameras() const { return cameras_; }
    const std::vector<Light*>& lights() const { return lights_; }

    // Particles draw from their own generator, never the world's: how many particles a quality
    // level allows must not change the game's random sequence.
    Random& effectsRandom() { return random_; }

  private:
    friend class MeshRenderer;
    friend class ParticleSystem;
    friend class Camera;
    friend class Light;
    void Track(MeshRenderer& c) { renderers_.push_back(&c); }
    void Track(ParticleSystem& c) { particles_.push_back(&c); }
    void Track(Camera& c);
    void Track(Light& c) { lights_.push_back(&c); }
    void Untrack(MeshRenderer& c);
    void Untrack(ParticleSystem& c);
    void Untrack(Camera& c);
    void Untrack(Light& c);

    World& world_;
    Paths paths_;
    PathTweens tweens_;
    Random random_;
    std::vector<MeshRenderer*> renderers_;
    std::vector<ParticleSystem*> particles_;
    std::vector<Camera*> cameras_;
    std::vector<Light*> lights_;
    bool simulateParticles_ = true;
    float aspect_ = 16.0f / 9.0f;
};

// Moves the object along a path of its world's RenderSystem; logs a line when there is none.
void MoveAlongPath(GameObject& object, std::string_view pathName, float duration, Ease ease,
                   std::function<void()> onComplete = {});

}  // namespace engine
