// Synthesiser: the building blocks behave as their names say.
#include "engine/audio/synth.h"

#include <gtest/gtest.h>

#include "tests/engine/audio/signal_measures.h"

#include <cmath>
#include <functional>
#include <set>

namespace engine {
namespace {

using audiotest::CrossingRate;
using audiotest::MaxStep;

// ---------------------------------------------------------------- building blocks

class SynthWave : public ::testing::TestWithParam<Wave> {};

// Runs once per wave form. A tone crosses zero twice per cycle, so 441 Hz must give about 882
// crossings a second.
TEST_P(SynthWave, HoldsItsPitchWithinFullScale) {
    const auto tone = Tone({.wave = GetParam(), .startHz = 441, .seconds = 1});
    ASSERT_EQ(tone.size(), size_t(kSynthRate));
    EXPECT_NEAR(CrossingRate(tone), 882, 4);
    EXPECT_LE(Peak(tone), 1.05f);
    // Low enough for all four shapes at full scale: a square has an RMS of 1, a sine 0.71, a saw
    // or triangle 0.58.
    EXPECT_GT(Rms(tone), 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Oscillators, SynthWave,
                         ::testing::Values(Wave::Sine, Wave::Square, Wave::Saw, Wave::Triangle));

TEST(Synth, PitchSweepIsExponential) {
    const auto s = Tone({.startHz = 2000, .endHz = 200, .seconds = 1});
    // Half way through, the pitch is the geometric mean (632 Hz), not the average (1100 Hz).
    const size_t mid = s.size() / 2, span = size_t(kSynthRate / 20);
    // The geometric mean is sqrt(2000 * 200) = 632.5 Hz, doubled for crossings. The window reaches
    // 50 ms to either side of the middle.
    EXPECT_NEAR(CrossingRate(s, mid - span, mid + span), 2 * 632.5, 2 * 632.5 * 0.05);
    // In 50 ms the pitch falls from 2000 to about 1780 Hz, or from 4000 to about 3565 crossings a
    // second. The last 50 ms run from about 224 to 200 Hz, which stays under 450.
    EXPECT_GT(CrossingRate(s, 0, span), 3500);
    EXPECT_LT(CrossingRate(s, s.size() - span, s.size()), 450);
}

TEST(Synth, NoiseIsSeededAndCanBeHeld) {
    // A start pitch of 0 gives noise that isn't held, in contrast to the 100 Hz case below.
    const Oscillator white{.wave = Wave::Noise, .startHz = 0, .seconds = 0.5f, .seed = 5};
    EXPECT_EQ(Tone(white), Tone(white));
    Oscillator other = white;
    other.seed = 6;
    EXPECT_NE(Tone(white), Tone(other));
    const auto w = Tone(white);
    EXPECT_LE(Peak(w), 1.0f);
    EXPECT_NEAR(Rms(w), 1 / std::sqrt(3.0f), 0.02f);  // uniform in -1..1

    // Held at 100 Hz: a new level every 441 samples.
    const auto held = Tone({.wave = Wave::Noise, .startHz = 100, .seconds = 0.5f, .seed = 5});
    // A set keeps distinct values, so its size is the number of levels: 0.5 s at 100 Hz is 50,
    // give or take one at the ends.
    std::set<float> levels(held.begin(), held.end());
    EXPECT_NEAR(double(levels.size()), 50, 1);
}

TEST(Synth, EnvelopeShapesAttackDecaySustainRelease) {
    std::vector<float> s(kSynthRate, 1.0f);  // one second
    ApplyEnvelope(s, {.attack = 0.1f, .decay = 0.1f, .sustain = 0.5f, .release = 0.2f});
    auto at = [&](double t) { return s[size_t(std::lround(t * kSynthRate))]; };
    EXPECT_EQ(s[0], 0);
    EXPECT_NEAR(at(0.05), 0.5f, 1e-3f);
    EXPECT_NEAR(at(0.1), 1.0f, 1e-3f);
    // Half way through the decay from 1 to 0.5. The release starts at 1 - 0.2 = 0.8 s, so at 0.9 s
    // it has halved the sustain level to 0.25.
    EXPECT_NEAR(at(0.15), 0.75f, 1e-3f);
    EXPECT_NEAR(at(0.5), 0.5f, 1e-6f);
    EXPECT_NEAR(at(0.9), 0.25f, 1e-3f);
    EXPECT_EQ(s.back(), 0);

    // A note too short for its envelope releases from wherever the attack had got to.
    std::vector<float> shortNote(kSynthRate / 10, 1.0f);
    // Attack and release need 0.13 s but the note has 0.1 s. The release starts at 0.05 s, where
    // the attack has reached 0.05 / 0.08 = 0.625. A jump from there to the sustain level would be
    // 0.125, far above the step allowed below.
    ApplyEnvelope(shortNote, {.attack = 0.08f, .decay = 0.1f, .sustain = 0.5f, .release = 0.05f});
    EXPECT_LT(MaxStep(shortNote), 2.0f / (0.05f * kSynthRate));
    EXPECT_EQ(shortNote.back(), 0);
}

struct FilterCase {
    const char* name;
    std::function<void(std::vector<float>&)> filter;
    float hz;
    bool passes;
};

class SynthFilter : public ::testing::TestWithParam<FilterCase> {};

TEST_P(SynthFilter, PassesOrStopsBySide) {
    auto s = Tone({.startHz = GetParam().hz, .seconds = 0.5f});
    // Just the second half is measured, before and after, so the filter's settling at the start
    // doesn't count.
    const float before = Rms(std::span<const float>(s).subspan(s.size() / 2));
    GetParam().filter(s);
    const float after = Rms(std::span<const float>(s).subspan(s.size() / 2));  // settled
    // The stop limit asks for more than a first-order slope, which would leave about 500 / 8000 =
    // 0.06 of the 8000 Hz tone.
    if (GetParam().passes)
        EXPECT_GT(after / before, 0.95f);
    else
        EXPECT_LT(after / before, 0.02f);
}

INSTANTIATE_TEST_SUITE_P(
    Filters, SynthFilter,
    ::testing::Values(
        FilterCase{"LowPassKeepsLows", [](auto& s) { LowPass(s, 500); }, 100, true},
        FilterCase{"LowPassCutsHighs", [](auto& s) { LowPass(s, 500); }, 8000, false},
        FilterCase{"HighPassCutsLows", [](auto& s) { HighPass(s, 4000); }, 100, false},
        FilterCase{"HighPassKeepsHighs", [](auto& s) { HighPass(s, 500); }, 8000, true},
        // Swept: only where the cutoff ends matters for the settled second half.
        FilterCase{"SweptLowPassEndsClosed", [](auto& s) { LowPass(s, 10000, 300); }, 8000, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Synth, MixingGrowsOrWraps) {
    std::vector<float> dst = {1, 1};
    MixInto(dst, std::vector<float>{1, 2, 3}, 2, 3.0f / kSynthRate);
    // Three samples at gain 2, placed at index 3: the buffer grows from 2 to 6 and the gap at
    // index 2 is filled with silence.
    EXPECT_EQ(dst, (std::vector<float>{1, 1, 0, 2, 4, 6}));

    std::vector<float> loop(4, 0.0f);
    MixLooped(loop, std::vector<float>{1, 2, 3}, 1, 2.0f / kSynthRate);
    // Starting at index 2, the third sample runs past the end and lands on index 0, and the length
    // stays 4.
    EXPECT_EQ(loop, (std::vector<float>{3, 0, 1, 2}));

    std::vector<float> quiet(10, 0.0f);
    Normalize(quiet, 1);
    // Silence has no peak to scale by and must stay zero instead of turning into NaN.
    EXPECT_EQ(Peak(quiet), 0);
    Normalize(dst, 0.5f);
    EXPECT_FLOAT_EQ(Peak(dst), 0.5f);
}

}  // namespace
}  // namespace engine
