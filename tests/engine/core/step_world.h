// One step of a world in the runtime's order, for tests that build a world without an engine:
// only the services a test passes take part; input and scene loads are left out.
#pragma once

#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_system.h"

namespace enginetest {

struct StepServices {
    engine::PhysicsWorld* physics = nullptr;
    engine::UiSystem* ui = nullptr;
    engine::RenderSystem* render = nullptr;
    engine::AudioSystem* audio = nullptr;
};

inline void StepWorld(engine::World& w, const StepServices& services = {}) {
    w.time().Advance();
    w.AwakePending();
    w.StartPending();
    w.UpdateAll();
    if (services.physics) services.physics->Step();
    const float dt = w.time().deltaTime;
    w.RunRoutines();
    if (services.ui) services.ui->Tick(dt);
    if (services.render) services.render->Step(dt);
    if (services.audio) services.audio->Step(dt);
    w.FlushDestroys();
}

}  // namespace enginetest
