// Light: direction and registration with the world's render system.
#include "engine/render/light.h"

#include "engine/core/world.h"
#include "engine/render/render_system.h"

namespace engine {

Vec3 Light::direction() const {
    return transform().forward();
}

void Light::OnAttached() {
    if (auto* rs = world().Get<RenderSystem>()) rs->Track(*this);
}

void Light::OnDetached() {
    if (auto* rs = world().Get<RenderSystem>()) rs->Untrack(*this);
}

}  // namespace engine
