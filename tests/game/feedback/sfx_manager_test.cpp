// The sound player: one source per kind, cut by its own next play, pitch in its range.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "game/feedback/sfx_manager.h"
#include "tests/game/game_fixture.h"

using gametest::GameFixture;

using SFXManagerTest = GameFixture;

TEST_F(SFXManagerTest, ASecondShotCutsTheFirstWhileAnotherKindPlaysOn) {
    Boot();
    SFXManager& sfx = *SFXManager::Instance;
    engine.audio().ClearPlays();
    tower().ShootAudio();
    tower().EnemyDeathAudio();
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
    sfx.lowPitchRange = sfx.highPitchRange = 1.25f;
    engine.audio().ClearPlays();
    for (int i = 0; i < 5; ++i) tower().SellAudio();
    for (const auto& p : engine.audio().plays()) EXPECT_EQ(p.pitch, 1.25f);
}

TEST_F(SFXManagerTest, ASecondSoundPlayerRemovesItself) {
    Boot();
    SFXManager* first = SFXManager::Instance;
    engine::GameObject& extra = world().CreateObject("SFXManager (copy)");
    extra.AddComponent<SFXManager>();
    engine.Step();
    EXPECT_EQ(world().Find("SFXManager (copy)"), nullptr);
    EXPECT_EQ(SFXManager::Instance, first);
    engine.audio().ClearPlays();
    tower().ButtonSelectAudio();
    ASSERT_EQ(engine.audio().plays().size(), 1u);
    EXPECT_EQ(engine.audio().plays()[0].source, "ButtonSfx");
}
