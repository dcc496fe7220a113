// A hit is seen as a drop of the hit points of a living enemy; a launch raises them again.
#include "game/ui/hit_sparks.h"

#include "engine/core/binding_list.h"
#include "engine/render/particle_system.h"
#include "game/mission/enemy.h"

void HitSparks::Update() {
    if (!enemy) return;
    const float hp = enemy->hitpoint;
    if (enemy->isAlive && hp < last_ - 1e-6f && hp > 0 && sparks) {
        sparks->Play();
        ++hits_;
    }
    last_ = hp;
}

void HitSparks::ListBindings(engine::BindingList& out) const {
    out.Add("enemy", enemy);
    out.Add("sparks", sparks);
}
