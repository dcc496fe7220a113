// ShockWave: the kill volume switched on after a delay, and the growing ring.
#include "game/mission/shock_wave.h"

#include <algorithm>

#include "engine/core/binding_list.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/collider.h"

void ShockWave::Start() {
    startedAt_ = world().time().time;
    if (col) col->SetEnabled(false);
    StartRoutine(SwitchOn());
    Update();
}

engine::Routine ShockWave::SwitchOn() {
    co_await engine::WaitSeconds{SWITCH_ON_SECONDS};
    if (col) col->SetEnabled(true);
}

void ShockWave::Update() {
    if (!visual) return;
    // The ring reaches its full size just when the volume switches on.
    const double t = (world().time().time - startedAt_) / double(SWITCH_ON_SECONDS);
    const float r = reach * float(std::clamp(t, 0.02, 1.0));
    visual->transform.localScale = {r, 1, r};
}

void ShockWave::ListBindings(engine::BindingList& out) const {
    out.Add("col", col);
    out.Add("visual", visual, engine::BindingList::Need::Optional);
}
