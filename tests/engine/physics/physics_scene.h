// Test helpers for the physics layer: a world with its PhysicsWorld, quick collider objects,
// and a component that records every trigger contact its object hears of.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/sphere_collider.h"
#include "tests/engine/core/step_world.h"

namespace physics_test {

using engine::Vec3;

// Appends "self<other" (object names) for each OnTriggerEnter, then runs `react`.
class TriggerRecorder : public engine::Component {
  public:
    explicit TriggerRecorder(std::vector<std::string>& log) : log_(log) {}
    std::function<void(engine::Collider&)> react;

    void OnTriggerEnter(engine::Collider& other) override {
        log_.push_back(gameObject().name + "<" + other.gameObject().name);
        if (react) react(other);
    }

  private:
    std::vector<std::string>& log_;
};

struct PhysicsScene {
    std::vector<std::string> log;  // outlives the recorders
    engine::World world;
    engine::PhysicsWorld physics{world};

    engine::SphereCollider& Sphere(const std::string& name, const Vec3& position,
                                   float radius = 0.5f, engine::GameObject* parent = nullptr) {
        engine::GameObject& o = world.CreateObject(name, parent);
        o.transform.localPosition = position;
        auto& c = o.AddComponent<engine::SphereCollider>();
        c.radius = radius;
        return c;
    }
    engine::BoxCollider& Box(const std::string& name, const Vec3& position,
                             const Vec3& size = Vec3(1),
                             const engine::Quat& rotation = engine::kIdentity) {
        engine::GameObject& o = world.CreateObject(name);
        o.transform.localPosition = position;
        o.transform.localRotation = rotation;
        auto& c = o.AddComponent<engine::BoxCollider>();
        c.size = size;
        return c;
    }
    TriggerRecorder& Record(engine::Collider& c) {
        return c.gameObject().AddComponent<TriggerRecorder>(log);
    }

    void Start() {
        world.AwakePending();
        world.StartPending();
    }
    // One whole step of the world with its physics; the contacts it reported.
    std::vector<std::string> Step() {
        log.clear();
        enginetest::StepWorld(world, {.physics = &physics});
        return log;
    }
};

inline std::vector<std::string> Names(const std::vector<engine::Collider*>& colliders) {
    std::vector<std::string> out;
    for (const engine::Collider* c : colliders) out.push_back(c->gameObject().name);
    return out;
}

}  // namespace physics_test
