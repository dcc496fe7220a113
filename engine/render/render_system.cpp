// RenderSystem: service registration, component lists and the per-step advance.
#include "engine/render/render_system.h"

#include <algorithm>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"

namespace engine {

namespace {
// Keeps flat pointer lists of a world's mesh renderers, particle systems, cameras and lights, and
// advances the path tweens and particles once per step. The constructor collects the components
// that already exist; after that Track and Untrack change the lists. The lists hold raw pointers
// and own nothing, so a component has to be untracked before it dies. Erasing keeps the order of
// the others, and removing an item that is not listed does nothing.
template <class T>
void Remove(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it != list.end()) list.erase(it);
}
}  // namespace

RenderSystem::RenderSystem(World& world, uint64_t effectsSeed)
    : world_(world), random_(effectsSeed) {
    for (const auto& o : world.objects())
        for (const auto& c : o->components()) {
            if (auto* r = dynamic_cast<MeshRenderer*>(c.get())) Track(*r);
            if (auto* p = dynamic_cast<ParticleSystem*>(c.get())) Track(*p);
            if (auto* cam = dynamic_cast<Camera*>(c.get())) Track(*cam);
            if (auto* l = dynamic_cast<Light*>(c.get())) Track(*l);
        }
    world.SetService<RenderSystem>(this);
}

RenderSystem::~RenderSystem() {
    // Clears the slot only while it still points here, so a system that took over the registration
    // keeps it.
    if (world_.Get<RenderSystem>() == this) world_.SetService<RenderSystem>(nullptr);
}

void RenderSystem::Track(Camera& c) {
    // A camera created after the last SetScreenSize gets the current aspect here instead of
    // waiting for the next size change.
    c.aspect = aspect_;
    cameras_.push_back(&c);
}

void RenderSystem::SetScreenSize(Vec2 size) {
    // The negated form rejects NaN as well as zero and negative sizes, so the division below has a
    // positive divisor.
    if (!(size.x > 0 && size.y > 0)) return;
    aspect_ = size.x / size.y;
    for (Camera* c : cameras_) c->aspect = aspect_;
}

void RenderSystem::Untrack(MeshRenderer& c) {
    Remove(renderers_, &c);
}
void RenderSystem::Untrack(ParticleSystem& c) {
    Remove(particles_, &c);
}
void RenderSystem::Untrack(Camera& c) {
    Remove(cameras_, &c);
}
void RenderSystem::Untrack(Light& c) {
    Remove(lights_, &c);
}

void RenderSystem::MoveAlongPath(GameObject& object, std::string_view pathName, float duration,
                                 Ease ease, std::function<void()> onComplete) {
    const std::vector<Vec3>* points = paths_.Find(pathName);
    if (!points || points->empty()) {
        Log::Warning("no path named '" + std::string(pathName) + "' for " + object.name);
        return;
    }
    tweens_.Start(object, *points, duration, ease, std::move(onComplete));
}

void RenderSystem::Step(float engineDeltaTime) {
    // Tweens come before the particle check because they move objects, which matters even where
    // nothing is drawn.
    tweens_.Step(engineDeltaTime);
    if (!simulateParticles_) return;
    // Index again each turn: nothing here should destroy, but a list change must not crash.
    for (size_t i = 0; i < particles_.size(); ++i) {
        ParticleSystem* p = particles_[i];
        if (p->isActiveAndEnabled()) p->Simulate(engineDeltaTime, random_);
    }
}

void MoveAlongPath(GameObject& object, std::string_view pathName, float duration, Ease ease,
                   std::function<void()> onComplete) {
    RenderSystem* rs = object.world().Get<RenderSystem>();
    if (!rs) {
        Log::Warning("no render system to move " + object.name + " along '" +
                     std::string(pathName) + "'");
        return;
    }
    rs->MoveAlongPath(object, pathName, duration, ease, std::move(onComplete));
}

}  // namespace engine
