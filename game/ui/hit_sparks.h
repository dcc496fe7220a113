// On an enemy: a burst of sparks where a shot lands (a drop of its hit points while alive).
#pragma once

#include "engine/core/component.h"

namespace engine {
class ParticleSystem;
}
class Enemy;

class HitSparks : public engine::Component {
  public:
    Enemy* enemy = nullptr;
    engine::ParticleSystem* sparks = nullptr;  // built stopped, a burst per play

    void Update() override;
    void ListBindings(engine::BindingList& out) const override;
    int hitsShown() const { return hits_; }

  private:
    float last_ = 0;
    int hits_ = 0;
};
