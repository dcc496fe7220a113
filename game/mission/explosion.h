// Explosion: the land mine's side of a contact. An enemy that walks in shows the blast, and
// the mine is gone one second later; enemies that enter during that second die too.
#pragma once

#include "engine/core/component.h"

namespace engine {
class GameObject;
}

class Explosion : public engine::Component {
  public:
    static constexpr float DESTROY_DELAY = 1;  // engine seconds

    engine::GameObject* explode = nullptr;  // the blast effect, set in the template

    // Shows the blast and asks for the mine's destruction; repeating it is harmless. The
    // enemy calls it too: an enemy that dies of the contact leaves it, and the physics world
    // then tells the mine nothing when the enemy's collider is the older of the two.
    void Explode();

    void Start() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void ListBindings(engine::BindingList& out) const override;

  private:
    bool exploding_ = false;  // the destruction is asked for once; later entries only show
};
