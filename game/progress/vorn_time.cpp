// The game clock: engine frame time scaled by the game's own time scale.
#include "game/progress/vorn_time.h"

#include "engine/core/time.h"

void VornTime::updatetime() {
    time_ += double(DeltaTime());
}

float VornTime::DeltaTime() {
    return engineTime_ ? engineTime_->deltaTime * timeScale_ : 0.0f;
}

void VornTime::Reset() {
    time_ = 0;
    timeScale_ = 0;
}
