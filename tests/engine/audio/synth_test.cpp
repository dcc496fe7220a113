// Synthesiser: the building blocks behave as their names say, and the presets sound right.
#include "engine/audio/synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>

namespace engine {
namespace {

// Zero crossings per second between two sample indices: twice the dominant frequency.
double CrossingRate(std::span<const float> s, size_t from, size_t to, int rate = kSynthRate) {
    int n = 0;
    for (size_t i = from + 1; i < to; ++i)
        if ((s[i - 1] < 0) != (s[i] < 0)) ++n;
    return n / (double(to - from) / rate);
}
double CrossingRate(std::span<const float> s) {
    return CrossingRate(s, 0, s.size());
}

float MaxStep(std::span<const float> s) {
    float m = 0;
    for (size_t i = 1; i < s.size(); ++i) m = std::max(m, std::abs(s[i] - s[i - 1]));
    return m;
}

// ---------------------------------------------------------------- building blocks

class SynthWave : public ::testing::TestWithParam<Wave> {};

TEST_P(SynthWave, HoldsItsPitchWithinFullScale) {
    const auto tone = Tone({.wave = GetParam(), .startHz = 441, .seconds = 1});
    ASSERT_EQ(tone.size(), size_t(kSynthRate));
    EXPECT_NEAR(CrossingRate(tone), 882, 4);
    EXPECT_LE(Peak(tone), 1.05f);
    EXPECT_GT(Rms(tone), 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Oscillators, SynthWave,
                         ::testing::Values(Wave::Sine, Wave::Square, Wave::Saw, Wave::Triangle));

TEST(Synth, PitchSweepIsExponential) {
    const auto s = Tone({.startHz = 2000, .endHz = 200, .seconds = 1});
    // Half way through, the pitch is the geometric mean (632 Hz), not the average (1100 Hz).
    const size_t mid = s.size() / 2, span = size_t(kSynthRate / 20);
    EXPECT_NEAR(CrossingRate(s, mid - span, mid + span), 2 * 632.5, 2 * 632.5 * 0.05);
    EXPECT_GT(CrossingRate(s, 0, span), 3500);
    EXPECT_LT(CrossingRate(s, s.size() - span, s.size()), 450);
}

TEST(Synth, NoiseIsSeededAndCanBeHeld) {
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
    EXPECT_NEAR(at(0.15), 0.75f, 1e-3f);
    EXPECT_NEAR(at(0.5), 0.5f, 1e-6f);
    EXPECT_NEAR(at(0.9), 0.25f, 1e-3f);
    EXPECT_EQ(s.back(), 0);

    // A note too short for its envelope releases from wherever the attack had got to.
    std::vector<float> shortNote(kSynthRate / 10, 1.0f);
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
    const float before = Rms(std::span<const float>(s).subspan(s.size() / 2));
    GetParam().filter(s);
    const float after = Rms(std::span<const float>(s).subspan(s.size() / 2));  // settled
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
    EXPECT_EQ(dst, (std::vector<float>{1, 1, 0, 2, 4, 6}));

    std::vector<float> loop(4, 0.0f);
    MixLooped(loop, std::vector<float>{1, 2, 3}, 1, 2.0f / kSynthRate);
    EXPECT_EQ(loop, (std::vector<float>{3, 0, 1, 2}));

    std::vector<float> quiet(10, 0.0f);
    Normalize(quiet, 1);
    EXPECT_EQ(Peak(quiet), 0);
    Normalize(dst, 0.5f);
    EXPECT_FLOAT_EQ(Peak(dst), 0.5f);
}

// ---------------------------------------------------------------- presets

struct PresetCase {
    const char* name;
    std::shared_ptr<const AudioClip> (*build)();
    float minSeconds, maxSeconds;
};

class SynthPreset : public ::testing::TestWithParam<PresetCase> {};

TEST_P(SynthPreset, IsAudibleUnclippedAndOfItsLength) {
    const auto clip = GetParam().build();
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip, GetParam().build());  // built once, shared
    EXPECT_EQ(clip->sampleRate, kSynthRate);
    EXPECT_FALSE(clip->name.empty());
    EXPECT_GE(clip->length(), GetParam().minSeconds);
    EXPECT_LE(clip->length(), GetParam().maxSeconds);
    for (float s : clip->samples) ASSERT_TRUE(std::isfinite(s));
    EXPECT_LE(Peak(clip->samples), 1.0f);
    EXPECT_GT(Peak(clip->samples), 0.2f);
    EXPECT_GT(Rms(clip->samples), 0.05f);
    // Starts and ends at rest: no click when a voice starts or runs out.
    EXPECT_LT(std::abs(clip->samples.front()), 0.01f);
    EXPECT_LT(std::abs(clip->samples.back()), 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Effects, SynthPreset,
                         ::testing::Values(PresetCase{"Click", SynthClick, 0.02f, 0.1f},
                                           PresetCase{"Coin", SynthCoin, 0.3f, 0.8f},
                                           PresetCase{"Shot", SynthShot, 0.1f, 0.4f},
                                           PresetCase{"Hit", SynthHit, 0.15f, 0.5f},
                                           PresetCase{"EnemyDeath", SynthEnemyDeath, 0.15f, 0.6f},
                                           PresetCase{"TowerDestroyed", SynthTowerDestroyed, 1.3f,
                                                      1.8f},
                                           PresetCase{"ShockWave", SynthShockWave, 0.6f, 1.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SynthPresets, HaveDistinctNames) {
    std::set<std::string> names;
    for (auto build : {SynthClick, SynthCoin, SynthShot, SynthHit, SynthEnemyDeath,
                       SynthTowerDestroyed, SynthShockWave, SynthMusicLoop})
        names.insert(build()->name);
    EXPECT_EQ(names.size(), 8u);
}

// The dominant pitch moves as the effect says: first quarter against last quarter.
TEST(SynthPresets, PitchMovesTheRightWay) {
    struct Case {
        const char* name;
        std::shared_ptr<const AudioClip> (*build)();
        double minRatio;  // first-quarter crossing rate over last-quarter
        double maxRatio;
    };
    const Case cases[] = {
        {"shot falls fast", SynthShot, 3, 1e9},
        {"enemy death descends", SynthEnemyDeath, 2, 1e9},
        {"tower destroyed falls", SynthTowerDestroyed, 4, 1e9},
        {"coin rises a fourth", SynthCoin, 0, 1 / 1.15},
    };
    for (const Case& c : cases) {
        const auto& s = c.build()->samples;
        const size_t q = s.size() / 4;
        const double ratio = CrossingRate(s, 0, q) / CrossingRate(s, s.size() - q, s.size());
        EXPECT_GE(ratio, c.minRatio) << c.name;
        EXPECT_LE(ratio, c.maxRatio) << c.name;
    }
}

TEST(SynthPresets, ImpactsAreLow) {
    // A thud and a rumble: the dominant energy sits low, unlike the zap.
    EXPECT_LT(CrossingRate(SynthHit()->samples), 500);
    EXPECT_LT(CrossingRate(SynthTowerDestroyed()->samples), 800);
    EXPECT_GT(CrossingRate(SynthShot()->samples), 1500);
}

TEST(SynthPresets, MusicIsAQuietSeamlessLoop) {
    const auto music = SynthMusicLoop();
    // Its length is known before anything is synthesised; the samples come on demand.
    EXPECT_GE(music->length(), 8);
    EXPECT_LE(music->length(), 16);
    EXPECT_FALSE(music->synthesised());
    const auto& s = music->Samples();
    EXPECT_TRUE(music->synthesised());
    EXPECT_EQ(s.size(), size_t(std::lround(music->length() * float(music->sampleRate))));
    EXPECT_LE(Peak(s), 0.5f);
    EXPECT_GT(Rms(s), 0.02f);
    // Wrapping from the last sample to the first is no bigger a step than any inside.
    EXPECT_LE(std::abs(s.front() - s.back()), MaxStep(s));
    // Sound all the way through: no silent stretch of a quarter second.
    const size_t window = kSynthRate / 4;
    for (size_t at = 0; at + window <= s.size(); at += window)
        EXPECT_GT(Rms(std::span<const float>(s).subspan(at, window)), 0.01f) << at;
}

}  // namespace
}  // namespace engine
