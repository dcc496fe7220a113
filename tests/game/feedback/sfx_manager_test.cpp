// The sound player: one source per kind, cut by its own next play, pitch in its range.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "game/feedback/sfx_manager.h"
#include "game/feedback/sound_presets.h"
#include "tests/game/game_fixture.h"

using gametest::GameFixture;

using SFXManagerTest = GameFixture;

// The tests trigger sounds mostly through the tower's audio methods and read back what the
// engine's audio system recorded: the source, clip name and pitch of each play. Booting already
// leaves plays in that record, so a test that counts or indexes plays calls ClearPlays after Boot.
// The pitch tests set the manager's bounds first, because the pitch is drawn anew for each play.
TEST_F(SFXManagerTest, ASecondShotCutsTheFirstWhileAnotherKindPlaysOn) {
    Boot();
    SFXManager& sfx = *SFXManager::Instance;
    engine.audio().ClearPlays();
    tower().ShootAudio();
    tower().EnemyDeathAudio();
    // The same source as the first shot plays again. The record keeps call order, so this is
    // plays[2], after the death sound.
    tower().ShootAudio();
    const auto& plays = engine.audio().plays();
    ASSERT_EQ(plays.size(), 3u);
    EXPECT_EQ(plays[0].source, "TowerShootSfx");
    EXPECT_EQ(plays[1].source, "EnemyDeathSfx");
    EXPECT_EQ(plays[2].source, "TowerShootSfx");
    EXPECT_TRUE(sfx.towerShootSfx->isPlaying());
    EXPECT_TRUE(sfx.enemyDeathfx->isPlaying());
    for (const auto& p : plays) {
        EXPECT_GE(p.pitch, sfx.lowPitchRange);
        EXPECT_LE(p.pitch, sfx.highPitchRange);
    }
    EXPECT_EQ(sfx.towerShootSfx->clip, tower().shootAudio);
}

TEST_F(SFXManagerTest, EqualPitchBoundsPlayAtThatPitch) {
    Boot();
    SFXManager& sfx = *SFXManager::Instance;
    // With both bounds equal the range has no width and the draw must give the bound itself. 1.25
    // is exact in binary, so the comparison below needs no tolerance.
    sfx.lowPitchRange = sfx.highPitchRange = 1.25f;
    engine.audio().ClearPlays();
    for (int i = 0; i < 5; ++i) tower().SellAudio();
    for (const auto& p : engine.audio().plays()) EXPECT_EQ(p.pitch, 1.25f);
}

TEST_F(SFXManagerTest, PitchSpreadsOverTheWholeRange) {
    Boot();
    SFXManager& sfx = *SFXManager::Instance;
    sfx.lowPitchRange = 0.8f;
    sfx.highPitchRange = 1.2f;
    engine.audio().ClearPlays();
    for (int i = 0; i < 400; ++i) tower().ShootAudio();
    const auto& plays = engine.audio().plays();
    ASSERT_EQ(plays.size(), 400u);
    // `low` starts above the range and `high` below it, so the first play replaces both.
    float low = 2, high = 0, sum = 0;
    int lowerHalf = 0;
    for (const auto& p : plays) {
        EXPECT_GE(p.pitch, 0.8f);
        EXPECT_LE(p.pitch, 1.2f);
        low = std::min(low, p.pitch);
        high = std::max(high, p.pitch);
        sum += p.pitch;
        lowerHalf += p.pitch < 1.0f;
    }
    // Both ends are reached and the middle is the mean: a uniform draw, not a fixed pitch.
    EXPECT_LT(low, 0.81f);
    EXPECT_GT(high, 1.19f);
    EXPECT_NEAR(sum / 400, 1.0f, 0.02f);
    // A uniform draw puts about half of the 400 plays below 1.0, with a standard deviation of
    // sqrt(400 * 0.5 * 0.5) = 10. The allowance of 40 is four deviations.
    EXPECT_NEAR(lowerHalf, 200, 40);
}

TEST_F(SFXManagerTest, ASecondSoundPlayerRemovesItself) {
    Boot();
    SFXManager* first = SFXManager::Instance;
    engine::GameObject& extra = world().CreateObject("SFXManager (copy)");
    extra.AddComponent<SFXManager>();
    // The copy is gone only after a step has run, so the lookup by name comes after it.
    engine.Step();
    EXPECT_EQ(world().Find("SFXManager (copy)"), nullptr);
    EXPECT_EQ(SFXManager::Instance, first);
    engine.audio().ClearPlays();
    tower().ButtonSelectAudio();
    // Exactly one play shows that the copy left nothing behind that doubles the sound.
    ASSERT_EQ(engine.audio().plays().size(), 1u);
    EXPECT_EQ(engine.audio().plays()[0].source, "ButtonSfx");
}

namespace gametest {
// The music plays from the start, as recorded plays show; headless, with no sound device to
// hear it, its samples are never synthesised.
TEST_F(SFXManagerTest, MusicPlaysHeadlessWithoutBeingSynthesised) {
    Boot();
    engine.RunSteps(30);
    const auto& plays = engine.audio().plays();
    EXPECT_TRUE(std::any_of(plays.begin(), plays.end(), [](const engine::PlayRecord& p) {
        return p.clip == SoundClip(Sound::MusicLoop)->name;
    }));
    EXPECT_GT(SoundClip(Sound::MusicLoop)->length(), 0);
    // Checked after length(), so it also shows that asking for the length does not synthesise the
    // samples.
    EXPECT_FALSE(SoundClip(Sound::MusicLoop)->synthesised());
}
}  // namespace gametest
