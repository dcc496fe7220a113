// WorldFocus: registration with the UI system.
#include "engine/ui/world_focus.h"

#include "engine/core/world.h"
#include "engine/ui/ui_system.h"

namespace engine {

void WorldFocus::OnAttached() {
    if (UiSystem* ui = world().Get<UiSystem>()) ui->Register(*this);
}

void WorldFocus::OnDetached() {
    if (UiSystem* ui = world().Get<UiSystem>()) ui->Unregister(*this);
}

}  // namespace engine
