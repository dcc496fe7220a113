// Fixed-step pacing: accumulate real time, snap vsync jitter, cap the steps of one frame.
#include "engine/backend/shared/frame_clock.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"

namespace engine {

int FrameClock::Advance(double now) {
    constexpr double kStep = EngineTime::kFixedStepExact;
    double delta = now - last_;
    last_ = now;
    if (!(delta > 0)) delta = 0;  // a clock that stood still or went back; NaN too
    const double whole = std::round(delta / kStep);
    if (whole >= 1 && whole <= kMaxSteps && std::abs(delta - whole * kStep) < kSnap)
        delta = whole * kStep;

    owed_ += delta;
    // The small epsilon keeps 1/60 + 1/60 from counting as 1.9999999 steps.
    const double steps = std::floor(owed_ / kStep + 1e-9);
    if (steps > kMaxSteps) {
        owed_ = 0;
        return kMaxSteps;
    }
    owed_ = std::max(0.0, owed_ - steps * kStep);
    return int(steps);
}

}  // namespace engine
