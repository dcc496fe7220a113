// ShockWave: the burst around the tower. Its kill volume stays off for its first 0.8 s
// (while the ring grows out) and then kills every enemy it touches until the copy is gone.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {
class Collider;
class GameObject;
}  // namespace engine

class ShockWave : public engine::Component {
  public:
    static constexpr float SWITCH_ON_SECONDS = 0.8f;  // engine seconds after the start

    // Handles, not pointers: the routine reads `col` after its wait.
    engine::Ref<engine::Collider> col;       // the kill volume, set in the template
    engine::Ref<engine::GameObject> visual;  // grows from nothing to `reach`; optional
    float reach = 1;                         // the visual's full radius, world units

    void Start() override;
    void Update() override;
    void ListBindings(engine::BindingList& out) const override;

  private:
    engine::Routine SwitchOn();
    double startedAt_ = 0;  // engine time
};
