// Measures of a synthesised signal that tests compare with what a sound should do.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <span>

#include "engine/audio/synth.h"

namespace audiotest {

// Zero crossings per second between two sample indices: twice the dominant frequency.
inline double CrossingRate(std::span<const float> s, size_t from, size_t to,
                           int rate = engine::kSynthRate) {
    int n = 0;
    for (size_t i = from + 1; i < to; ++i)
        if ((s[i - 1] < 0) != (s[i] < 0)) ++n;
    return n / (double(to - from) / rate);
}
inline double CrossingRate(std::span<const float> s) {
    return CrossingRate(s, 0, s.size());
}

// The largest jump between neighbouring samples: a click shows as a large one.
inline float MaxStep(std::span<const float> s) {
    float m = 0;
    for (size_t i = 1; i < s.size(); ++i) m = std::max(m, std::abs(s[i] - s[i - 1]));
    return m;
}

}  // namespace audiotest
