// The engine's own clock: advanced once per fixed step, scaled by its own time scale.
#pragma once

#include <cstdint>

namespace engine {

// Timers compare elapsed time with their thresholds with this tolerance: step times add up
// with rounding, so a time equal to a threshold up to rounding counts as equal.
inline constexpr double kTimerTolerance = 1e-6;
// Past the threshold by more than rounding: ticks fall on whole steps.
inline bool TimerPast(double elapsed, double threshold) {
    return elapsed > threshold + kTimerTolerance;
}

struct EngineTime {
    static constexpr float kFixedStep = 1.0f / 60.0f;
    static constexpr double kFixedStepExact = 1.0 / 60.0;  // the clocks add this, not the float

    double time = 0;          // engine seconds since start (scaled)
    float deltaTime = 0;      // this step's engine seconds: kFixedStep * timeScale
    float timeScale = 1;      // only the advert controller changes it
    double unscaledTime = 0;  // real seconds of stepped time, ignoring timeScale
    float unscaledDeltaTime = 0;
    uint64_t frameCount = 0;  // steps taken

    void Advance() {
        deltaTime = kFixedStep * timeScale;
        unscaledDeltaTime = kFixedStep;
        time += kFixedStepExact * double(timeScale);
        unscaledTime += kFixedStepExact;
        ++frameCount;
    }
};

}  // namespace engine
