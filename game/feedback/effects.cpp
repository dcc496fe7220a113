// Effects: timed copies of templates, the blinking routine, the endless path pass.
#include "game/feedback/effects.h"

#include "engine/core/binding_list.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"

void ButtonVFX::OpenVFX() {
    if (Vfx.empty()) return;
    if (engine::GameObject* copy =
            world().Instantiate(Vfx, transform().position(), engine::kIdentity, nullptr))
        world().Destroy(copy, 2.0f);
}

void UI_VFX_FromTo::SpawnClickedVFX() {
    if (clickedVFX.empty() || !origin) return;
    engine::GameObject* copy =
        world().Instantiate(clickedVFX, origin->transform.position(), engine::kIdentity, nullptr);
    if (!copy) return;
    copy->SetParent(origin, true);
    world().Destroy(copy, 0.8f);
}

void Blink::Start() {
    // With no lights there is nothing to blink: no routine, no endless restarts.
    if (!lights.empty()) StartRoutine(FlashLights());
}

namespace {
// Looked up through the handle each time: a light can be destroyed while it is dark.
engine::MeshRenderer* LightRenderer(const engine::Ref<engine::GameObject>& light) {
    engine::GameObject* o = light.get();
    return o ? o->GetComponent<engine::MeshRenderer>() : nullptr;
}
}  // namespace

engine::Routine Blink::FlashLights() {
    for (size_t i = 0; i < lights.size(); ++i) {
        if (auto* r = LightRenderer(lights[i])) r->SetEnabled(false);
        co_await engine::WaitSeconds{world().random().Range(0.0f, 2.0f)};
        if (i >= lights.size()) break;  // the list shrank meanwhile
        if (auto* r = LightRenderer(lights[i])) r->SetEnabled(true);
    }
    StartRoutine(FlashLights());
}

void ParticleFollow::FollowPath() {
    auto* render = world().Get<engine::RenderSystem>();
    if (!render) return;
    render->MoveAlongPath(gameObject(), pathName, time, engine::Ease::InOutSine,
                          [this] { FollowPath(); });
}

void UI_VFX_FromTo::ListBindings(engine::BindingList& out) const {
    out.Add("origin", origin);
}

void Blink::ListBindings(engine::BindingList& out) const {
    out.Add("lights", lights);
}
