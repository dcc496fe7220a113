// Balances and stocks are 32-bit: sums are taken in 64 bits and clamped, never wrapped, so a
// large reward or sale can never turn a balance negative.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

inline int32_t Saturate(int64_t v) {
    return int32_t(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                       std::numeric_limits<int32_t>::max()));
}

inline int32_t SaturatingAdd(int32_t balance, int64_t amount) {
    return Saturate(int64_t(balance) + amount);
}
