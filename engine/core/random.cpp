// xoshiro128** seeded through splitmix64: small, fast and reproducible.
#include "engine/core/random.h"

#include <cstddef>

namespace engine {

namespace {
// Produces a repeatable stream of numbers from four 32-bit words of state. Seed spreads one 64-bit
// value over them through SplitMix, SetState restores a saved set, and NextU32 is the step behind
// Value and both Range methods. Adding or reordering draws changes the results that follow for a
// given seed.
uint64_t SplitMix(uint64_t& x) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}
uint32_t Rotl(uint32_t x, int k) {
    return (x << k) | (x >> (32 - k));
}
}  // namespace

void Random::Seed(uint64_t seed) {
    uint64_t x = seed;
    // SplitMix advances x, so the second call continues the sequence.
    const uint64_t a = SplitMix(x), b = SplitMix(x);
    s_[0] = uint32_t(a);
    s_[1] = uint32_t(a >> 32);
    s_[2] = uint32_t(b);
    s_[3] = uint32_t(b >> 32);
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;
}

void Random::SetState(const std::array<uint32_t, 4>& s) {
    for (int i = 0; i < 4; ++i) s_[i] = s[size_t(i)];
    if ((s_[0] | s_[1] | s_[2] | s_[3]) == 0) s_[0] = 1;  // the all-zero state never leaves 0
}

uint32_t Random::NextU32() {
    const uint32_t result = Rotl(s_[1] * 5, 7) * 9;
    // Taken from the old s_[1], before the lines below change it.
    const uint32_t t = s_[1] << 9;
    s_[2] ^= s_[0];
    s_[3] ^= s_[1];
    s_[1] ^= s_[2];
    s_[0] ^= s_[3];
    s_[2] ^= t;
    s_[3] = Rotl(s_[3], 11);
    return result;
}

float Random::Value() {
    // 24 random bits over 2^24 - 1 steps: 0 and 1 are both reachable and exact.
    return float(NextU32() >> 8) / float((1u << 24) - 1);
}

float Random::Range(float min, float max) {
    return min + (max - min) * Value();
}

int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    const uint64_t span = uint64_t(int64_t(maxExclusive) - int64_t(min));
    // Rejection keeps the draw unbiased.
    const uint64_t limit = (uint64_t(1) << 32) - ((uint64_t(1) << 32) % span);
    // The limit is the largest multiple of span up to 2^32: for a span of 10 it is 4294967290, so
    // the top six values are drawn again.
    uint64_t r;
    do {
        r = NextU32();
    } while (r >= limit);
    return int(int64_t(min) + int64_t(r % span));
}

}  // namespace engine
