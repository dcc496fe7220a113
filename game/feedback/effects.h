// Small interface effects: an effect at a button, an effect at an interface point, blinking
// lights, and a particle effect that follows a named path again and again.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace engine {
class GameObject;
}

// On a button: each press shows a fresh copy of the effect, gone 2 s later.
class ButtonVFX : public engine::Component {
  public:
    std::string Vfx;  // prefab; empty: nothing happens
    void OpenVFX();
};

// Shows the effect at `origin`, under it, gone 0.8 s later.
class UI_VFX_FromTo : public engine::Component {
  public:
    std::string clickedVFX;  // prefab; empty: nothing happens
    engine::GameObject* origin = nullptr;
    void SpawnClickedVFX();
    void ListBindings(engine::BindingList& out) const override;
};

// Darkens one light at a time, each for a random 0-2 s, for as long as it exists.
class Blink : public engine::Component {
  public:
    std::vector<engine::Ref<engine::GameObject>> lights;
    void Start() override;
    engine::Routine FlashLights();
    void ListBindings(engine::BindingList& out) const override;
};

// Moves its object along the named path, one pass of `time` seconds after another.
class ParticleFollow : public engine::Component {
  public:
    std::string pathName;
    float time = 4;
    void Start() override { FollowPath(); }
    void FollowPath();
};
