// Explosion: hidden blast until an enemy touches the mine.
#include "game/mission/explosion.h"

#include "engine/core/binding_list.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"

// Keeps the blast hidden from the start until something tagged "Enemy" enters or Explode is called
// directly, then shows it and schedules the destruction of the mine's own object, with exploding_
// holding that request to one.
void Explosion::Start() {
    if (explode) explode->SetActive(false);
}

void Explosion::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject().tag == "Enemy") Explode();
}

void Explosion::Explode() {
    if (explode) explode->SetActive(true);
    if (exploding_) return;
    exploding_ = true;
    world().Destroy(&gameObject(), DESTROY_DELAY);
}

void Explosion::ListBindings(engine::BindingList& out) const {
    out.Add("explode", explode);
}
