// The game clock: engine frame time scaled by the game's own time scale.
#include "game/progress/vorn_time.h"

#include "engine/core/time.h"

void VornTime::updatetime() {
    // The exact sixtieth, as the engine's clocks add it: the float step would run the game
    // clock ahead by a few microseconds a minute and fire thresholds a step early.
    if (engineTime_)
        time_ += engine::EngineTime::kFixedStepExact * double(engineTime_->timeScale) *
                 double(timeScale_);
}

float VornTime::DeltaTime() {
    return engineTime_ ? engineTime_->deltaTime * timeScale_ : 0.0f;
}

void VornTime::Reset() {
    time_ = 0;
    timeScale_ = 0;
}
