// EventSystem: registration with the UI system.
#include "engine/ui/event_system.h"

#include "engine/core/world.h"
#include "engine/ui/ui_system.h"

namespace engine {

void EventSystem::OnAttached() {
    if (UiSystem* ui = world().Get<UiSystem>()) ui->Register(*this);
}

void EventSystem::OnDetached() {
    if (UiSystem* ui = world().Get<UiSystem>()) ui->Unregister(*this);
}

}  // namespace engine
