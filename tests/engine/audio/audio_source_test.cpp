// AudioSource and AudioSystem: voices, cuts, the headless playing model, records and mute.
#include "engine/audio/audio_source.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_sink.h"
#include "engine/audio/audio_system.h"
#include "engine/core/world.h"
#include "tests/engine/core/step_world.h"

namespace engine {
namespace {

// Runs AudioSource components in a World and compares two views of the same sounds: the
// AudioSystem's own model (isPlaying, the play records, the count) and what reached the sink,
// which is a recorder here. Time passes through Step, at 60 steps to the second, so lengths are
// checked by counting steps. Starting, stopping and gain changes reach the sink at once, while a
// change of the muted flag is seen at the next step. The last tests build their own World, to
// cover a missing system, a late one and a long run.
struct SinkEvent {
    std::string what;  // "play" or "stop"
    uint64_t voice;
    std::string clip;
    bool operator==(const SinkEvent&) const = default;
};

// The volume a voice was last sent, by a play or a change.
struct SentVolume {
    std::string what;  // "play" or "volume"
    uint64_t voice;
    float volume;
    // Volumes are compared exactly, so expected values are written as the product source volume
    // times gain, not as a rounded decimal.
    bool operator==(const SentVolume&) const = default;
};

// A play goes into both lists, a stop into events and a volume change into volumes. Tests can
// therefore compare starts and stops without gain changes getting in between.
class RecordingSink : public AudioSink {
  public:
    void Play(uint64_t voice, const AudioClip& clip, float, float volume, bool) override {
        events.push_back({"play", voice, clip.name});
        volumes.push_back({"play", voice, volume});
    }
    void Stop(uint64_t voice) override { events.push_back({"stop", voice, ""}); }
    void SetVolume(uint64_t voice, float volume) override {
        volumes.push_back({"volume", voice, volume});
    }
    std::vector<SinkEvent> events;
    std::vector<SentVolume> volumes;
};

// The clip's length comes from its sample count: seconds times the default sample rate, cut to a
// whole number. The samples hold a constant level, as the tests never look at the sound itself.
std::shared_ptr<const AudioClip> Clip(std::string name, float seconds) {
    auto c = std::make_shared<AudioClip>();
    c->name = std::move(name);
    c->samples.assign(size_t(seconds * float(c->sampleRate)), 0.1f);
    return c;
}

class AudioTest : public ::testing::Test {
  protected:
    void SetUp() override { audio.SetSink(&sink); }
    // The world owns the object, so the reference is good until the object is destroyed. The name
    // given here is what a play record reports as its source.
    AudioSource& Source(const char* name, std::shared_ptr<const AudioClip> clip) {
        return world.CreateObject(name).AddComponent<AudioSource>(std::move(clip));
    }
    void Step(int steps = 1) {
        for (int i = 0; i < steps; ++i) enginetest::StepWorld(world, {.audio = &audio});
    }

    World world;
    // Declared after world, because members are built in order and the system's constructor takes
    // the world.
    AudioSystem audio{world};
    RecordingSink sink;
};

TEST_F(AudioTest, SecondPlayCutsOnlyItsOwnSource) {
    auto& shot = Source("Tower", Clip("shot", 0.5f));
    auto& music = Source("Music", Clip("theme", 1));
    shot.Play();
    music.Play();
    // 15 steps are 0.25 s, the time the third play record must carry.
    Step(15);
    shot.pitch = 1.25f;
    shot.Play();  // cuts the first shot: the sink hears a new play on the same voice
    EXPECT_TRUE(music.isPlaying());

    // No "stop" stands between the two shots: a source that plays again replaces its sound by a
    // new play on its own voice.
    const std::vector<SinkEvent> expected = {{"play", shot.voice(), "shot"},
                                             {"play", music.voice(), "theme"},
                                             {"play", shot.voice(), "shot"}};
    EXPECT_EQ(sink.events, expected);
    EXPECT_NE(shot.voice(), music.voice());

    ASSERT_EQ(audio.plays().size(), 3u);
    EXPECT_EQ(audio.plays()[2].source, "Tower");
    EXPECT_EQ(audio.plays()[2].clip, "shot");
    EXPECT_FLOAT_EQ(audio.plays()[2].pitch, 1.25f);
    EXPECT_NEAR(audio.plays()[2].time, 0.25, 1e-6);
    EXPECT_EQ(audio.plays()[1].source, "Music");

    // The second shot lasts 0.5 / 1.25 = 0.4 s (24 steps), counted from its own play.
    Step(23);
    EXPECT_TRUE(shot.isPlaying());
    Step();
    EXPECT_FALSE(shot.isPlaying());
    EXPECT_TRUE(music.isPlaying());
    // The music has now run 15 + 23 + 1 + 20 = 59 of its 60 steps.
    Step(20);
    EXPECT_TRUE(music.isPlaying());
    Step();  // one second since the music began
    EXPECT_FALSE(music.isPlaying());
    EXPECT_EQ(audio.playCount(), 3u);
}

// A sound lasts clip length / pitch engine seconds: still playing one step before, not at.
struct LengthCase {
    float pitch;
    // Clip length over pitch, at 60 steps a second: 0.5 s at pitch 2 is 0.25 s, or 15 steps. The
    // sign of the pitch doesn't change the length, so -1 gives 30 like 1.
    int steps;
};
class AudioSourceLength : public AudioTest, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(AudioSourceLength, EndsWhenItsTimeHasPassed) {
    auto& s = Source("s", Clip("half", 0.5f));
    s.pitch = GetParam().pitch;
    s.Play();
    Step(GetParam().steps - 1);
    EXPECT_TRUE(s.isPlaying());
    Step();
    EXPECT_FALSE(s.isPlaying());
}

INSTANTIATE_TEST_SUITE_P(Pitches, AudioSourceLength,
                         ::testing::Values(LengthCase{1, 30}, LengthCase{2, 15},
                                           LengthCase{0.5f, 60}, LengthCase{-1, 30}));

TEST_F(AudioTest, LoopPlaysUntilStopped) {
    auto& s = Source("Music", Clip("theme", 0.1f));
    s.loop = true;
    s.Play();
    // Ten seconds, a hundred times the clip's length.
    Step(600);
    EXPECT_TRUE(s.isPlaying());
    s.Stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(sink.events.back(), (SinkEvent{"stop", s.voice(), ""}));
}

TEST_F(AudioTest, NoClipOrSwitchedOffPlaysNothing) {
    auto& empty = Source("empty", nullptr);
    empty.Play();
    auto& off = Source("off", Clip("c", 1));
    off.SetEnabled(false);
    off.Play();
    EXPECT_FALSE(empty.isPlaying());
    EXPECT_FALSE(off.isPlaying());
    // A refused play leaves no record at all, unlike a muted one, which is recorded.
    EXPECT_TRUE(audio.plays().empty());
    EXPECT_TRUE(sink.events.empty());
}

TEST_F(AudioTest, SwitchingOffOrDestroyingStopsTheVoice) {
    auto& a = Source("a", Clip("c", 5));
    auto& b = Source("b", Clip("c", 5));
    // Copied now, because b refers to a component that is gone after the flush.
    const uint64_t bVoice = b.voice();
    a.Play();
    b.Play();
    a.gameObject().SetActive(false);
    EXPECT_FALSE(a.isPlaying());
    EXPECT_EQ(sink.events.back(), (SinkEvent{"stop", a.voice(), ""}));
    world.Destroy(&b.gameObject());
    world.FlushDestroys();
    EXPECT_EQ(sink.events.back(), (SinkEvent{"stop", bVoice, ""}));
    // The source that was switched off stays registered; the destroyed one doesn't.
    EXPECT_EQ(audio.sources().size(), 1u);
}

TEST_F(AudioTest, PlayOnAwakeStartsWithTheComponentAndOnReenable) {
    auto& s = Source("Music", Clip("theme", 10));
    s.playOnAwake = true;  // set after AddComponent, as a scene builder would
    // Adding the component starts nothing yet, which is what leaves time to set playOnAwake after
    // it.
    EXPECT_FALSE(s.isPlaying());
    Step();
    EXPECT_TRUE(s.isPlaying());
    s.SetEnabled(false);
    s.SetEnabled(true);
    // No step is needed here: enabling again starts the sound at once, as the second record shows.
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(audio.plays().size(), 2u);
}

TEST_F(AudioTest, MutedRecordsButSilencesAndUnmuteRestartsLoops) {
    auto& music = Source("Music", Clip("theme", 1));
    music.loop = true;
    auto& shot = Source("Tower", Clip("shot", 1));
    music.Play();
    shot.Play();
    // Drops the two plays, so the counts below are of events after muting.
    sink.events.clear();

    audio.muted = true;
    Step();
    EXPECT_EQ(sink.events.size(), 2u);  // both voices stopped
    shot.Play();
    EXPECT_EQ(sink.events.size(), 2u);
    EXPECT_EQ(audio.plays().size(), 3u);
    EXPECT_TRUE(shot.isPlaying());  // the model keeps time, muted or not
    sink.events.clear();

    audio.muted = false;
    Step();
    // The shot is still playing in the model, two steps into its 60, but a one-shot is not started
    // again from its beginning. Just the loop is.
    const std::vector<SinkEvent> expected = {{"play", music.voice(), "theme"}};
    EXPECT_EQ(sink.events, expected);
}

TEST_F(AudioTest, ChannelGainScalesWhatSoundsNowAndLaterPlays) {
    auto& music = Source("Music", Clip("theme", 1));
    music.loop = true;
    music.volume = 0.5f;
    music.channel = AudioChannel::Music;
    auto& shot = Source("Tower", Clip("shot", 0.1f));
    shot.volume = 0.8f;
    music.Play();
    shot.Play();
    // 10 steps are about 0.17 s, past the end of the 0.1 s shot.
    Step(10);  // the shot has ended; the music sounds on
    sink.volumes.clear();

    audio.SetChannelGain(AudioChannel::Music, 0.4f);
    audio.SetChannelGain(AudioChannel::Effects, 0.5f);  // nothing of it sounds now
    audio.SetChannelGain(AudioChannel::Effects, 0.5f);  // unchanged: nothing is sent
    shot.Play();
    // The sounding music gets its new volume without a step, 0.5 * 0.4 = 0.2. The shot carries its
    // gain in the play, 0.8 * 0.5 = 0.4.
    const std::vector<SentVolume> expected = {{"volume", music.voice(), 0.5f * 0.4f},
                                              {"play", shot.voice(), 0.8f * 0.5f}};
    EXPECT_EQ(sink.volumes, expected);
    const PlayRecord& last = audio.plays().back();
    // The test never sets the shot's channel, so this also fixes Effects as the default. The
    // record keeps both the source's own volume and the output after the gain.
    EXPECT_EQ(last.channel, AudioChannel::Effects);
    EXPECT_FLOAT_EQ(last.volume, 0.8f);
    EXPECT_FLOAT_EQ(last.output, 0.4f);

    // Out of range is clamped; a muted system sends nothing, and unmuting restarts the music
    // at the gain set meanwhile.
    audio.SetChannelGain(AudioChannel::Music, 7);
    EXPECT_FLOAT_EQ(audio.channelGain(AudioChannel::Music), 1);
    audio.SetChannelGain(AudioChannel::Music, -1);
    EXPECT_FLOAT_EQ(audio.channelGain(AudioChannel::Music), 0);
    audio.muted = true;
    Step();
    // Clears what the two clamped gains sent, so that the list shows just what happens while
    // muted.
    sink.volumes.clear();
    audio.SetChannelGain(AudioChannel::Music, 0.6f);
    EXPECT_TRUE(sink.volumes.empty());
    audio.muted = false;
    Step();
    const std::vector<SentVolume> restarted = {{"play", music.voice(), 0.5f * 0.6f}};
    EXPECT_EQ(sink.volumes, restarted);
}

TEST_F(AudioTest, LateSinkPicksUpTheRunningMusic) {
    audio.SetSink(nullptr);
    auto& music = Source("Music", Clip("theme", 1));
    music.loop = true;
    music.Play();
    Source("Tower", Clip("shot", 1)).Play();
    audio.SetSink(&sink);
    // Setting a sink hands it the running loop at once, without a step. The one-shot that began
    // unheard is not passed on.
    const std::vector<SinkEvent> expected = {{"play", music.voice(), "theme"}};
    EXPECT_EQ(sink.events, expected);
}

TEST(AudioSource, WithoutAudioSystemJustMarksPlaying) {
    World world;
    auto clip = std::make_shared<AudioClip>();
    clip->samples.resize(10);
    auto& s = world.CreateObject("s").AddComponent<AudioSource>(clip);
    s.Play();
    EXPECT_TRUE(s.isPlaying());
    s.Stop();
    EXPECT_FALSE(s.isPlaying());
}

TEST(AudioSystem, ServiceSlotAndLateSources) {
    World world;
    auto& early = world.CreateObject("early").AddComponent<AudioSource>();
    auto audio = std::make_unique<AudioSystem>(world);
    EXPECT_EQ(world.Get<AudioSystem>(), audio.get());
    // The source is older than the system, so the constructor must have found it in the world.
    ASSERT_EQ(audio->sources().size(), 1u);
    EXPECT_EQ(audio->sources()[0], &early);
    audio.reset();
    EXPECT_EQ(world.Get<AudioSystem>(), nullptr);
}

TEST(AudioSystem, RecordsStayBoundedOnLongRuns) {
    World world;
    AudioSystem audio(world);
    auto clip = std::make_shared<AudioClip>();
    clip->name = "blip";
    auto& s = world.CreateObject("s").AddComponent<AudioSource>(clip);
    const size_t total = AudioSystem::kMaxRecords + 10;
    // The clip has no samples, yet these plays are recorded and counted.
    for (size_t i = 0; i < total; ++i) s.Play();
    // An upper bound, because how many old records go at a time is left open. playCount must be
    // exact whatever was dropped.
    EXPECT_LE(audio.plays().size(), AudioSystem::kMaxRecords);
    EXPECT_EQ(audio.playCount(), total);
    audio.ClearPlays();
    EXPECT_TRUE(audio.plays().empty());
}

}  // namespace
}  // namespace engine
