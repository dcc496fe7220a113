// The game's sounds: each is audible, unclipped, of its length, and moves as its name says.
#include "game/feedback/sound_presets.h"

#include <gtest/gtest.h>

#include "tests/engine/audio/signal_measures.h"

#include <cmath>
#include <set>
#include <span>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/synth.h"

using namespace engine;

namespace {

using audiotest::CrossingRate;
using audiotest::MaxStep;

struct PresetCase {
    const char* name;
    Sound sound;
    float minSeconds, maxSeconds;
};

class SoundPreset : public ::testing::TestWithParam<PresetCase> {};

TEST_P(SoundPreset, IsAudibleUnclippedAndOfItsLength) {
    const auto clip = SoundClip(GetParam().sound);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip, SoundClip(GetParam().sound));  // built once, shared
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

INSTANTIATE_TEST_SUITE_P(Effects, SoundPreset,
                         ::testing::Values(PresetCase{"Click", Sound::Click, 0.02f, 0.1f},
                                           PresetCase{"Coin", Sound::Coin, 0.3f, 0.8f},
                                           PresetCase{"Shot", Sound::Shot, 0.1f, 0.4f},
                                           PresetCase{"Hit", Sound::Hit, 0.15f, 0.5f},
                                           PresetCase{"EnemyDeath", Sound::EnemyDeath, 0.15f, 0.6f},
                                           PresetCase{"TowerDestroyed", Sound::TowerDestroyed, 1.3f,
                                                      1.8f},
                                           PresetCase{"ShockWave", Sound::ShockWave, 0.6f, 1.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SoundPresets, HaveDistinctNames) {
    std::set<std::string> names;
    for (int i = 0; i < kSoundCount; ++i) names.insert(SoundClip(Sound(i))->name);
    EXPECT_EQ(names.size(), size_t(kSoundCount));
}

// The dominant pitch moves as the effect says: first quarter against last quarter.
TEST(SoundPresets, PitchMovesTheRightWay) {
    struct Case {
        const char* name;
        Sound sound;
        double minRatio;  // first-quarter crossing rate over last-quarter
        double maxRatio;
    };
    const Case cases[] = {
        {"shot falls fast", Sound::Shot, 3, 1e9},
        {"enemy death descends", Sound::EnemyDeath, 2, 1e9},
        {"tower destroyed falls", Sound::TowerDestroyed, 4, 1e9},
        {"coin rises a fourth", Sound::Coin, 0, 1 / 1.15},
    };
    for (const Case& c : cases) {
        const auto& s = SoundClip(c.sound)->samples;
        const size_t q = s.size() / 4;
        const double ratio = CrossingRate(s, 0, q) / CrossingRate(s, s.size() - q, s.size());
        EXPECT_GE(ratio, c.minRatio) << c.name;
        EXPECT_LE(ratio, c.maxRatio) << c.name;
    }
}

TEST(SoundPresets, ImpactsAreLow) {
    // A thud and a rumble: the dominant energy sits low, unlike the zap.
    EXPECT_LT(CrossingRate(SoundClip(Sound::Hit)->samples), 500);
    EXPECT_LT(CrossingRate(SoundClip(Sound::TowerDestroyed)->samples), 800);
    EXPECT_GT(CrossingRate(SoundClip(Sound::Shot)->samples), 1500);
}

TEST(SoundPresets, MusicIsAQuietSeamlessLoop) {
    const auto music = SoundClip(Sound::MusicLoop);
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
