// The engine's one seedable uniform generator (xoshiro128**), identical on every platform.
#pragma once

#include <array>
#include <cstdint>

namespace engine {

class Random {
  public:
    explicit Random(uint64_t seed = 1) { Seed(seed); }
    void Seed(uint64_t seed);
    // The whole state, so a replay continues exactly where a recording began.
    std::array<uint32_t, 4> State() const { return {s_[0], s_[1], s_[2], s_[3]}; }
    void SetState(const std::array<uint32_t, 4>& s);

    uint32_t NextU32();
    // Uniform in [0, 1], both ends included.
    float Value();
    // Uniform in [min, max], both ends included.
    float Range(float min, float max);
    // Uniform integer in [min, maxExclusive); returns min when the range is empty.
    int Range(int min, int maxExclusive);

  private:
    uint32_t s_[4];
};

}  // namespace engine
