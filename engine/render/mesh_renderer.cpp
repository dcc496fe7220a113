// MeshRenderer: registration with the world's render system.
#include "engine/render/mesh_renderer.h"

#include "engine/core/world.h"
#include "engine/render/render_system.h"

namespace engine {

void MeshRenderer::OnAttached() {
    if (auto* rs = world().Get<RenderSystem>()) rs->Track(*this);
}

void MeshRenderer::OnDetached() {
    if (auto* rs = world().Get<RenderSystem>()) rs->Untrack(*this);
}

}  // namespace engine
