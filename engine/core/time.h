// The engine's own clock: advanced once per fixed step, scaled by its own time scale.
#pragma once

#include <cstdint>

namespace engine {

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
