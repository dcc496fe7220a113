// Component: the parts of its interface that need the world.
#include "engine/core/component.h"

#include "engine/core/world.h"

namespace engine {

// Forwards each request to the owning GameObject or its world through owner_, which
// AttachComponent sets only after the component's constructor has finished.
Transform& Component::transform() const {
    return owner_->transform;
}
World& Component::world() const {
    return owner_->world();
}

void Component::SetEnabled(bool enabled) {
    // Stops a repeated value, so the world hears of real changes only.
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    owner_->world().OnEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && owner_->activeInHierarchy();
}

void Component::StartRoutine(Routine routine) {
    owner_->world().StartRoutine(*this, std::move(routine));
}
void Component::StopAllRoutines() {
    owner_->world().StopRoutines(*this);
}

}  // namespace engine
