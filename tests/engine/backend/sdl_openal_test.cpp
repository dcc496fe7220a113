// OpenAlSink: silent without a device; with OpenAL Soft's null device, voices and buffers.
#include "engine/backend/shared/openal_sink.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace engine {
namespace {

AudioClip Tone(const char* name, size_t samples) {
    AudioClip c;
    c.name = name;
    c.samples.assign(samples, 0.25f);
    return c;
}

TEST(OpenAlSink, WithoutADeviceEverythingIsSilent) {
    OpenAlSink sink("fd-no-such-device");
    EXPECT_FALSE(sink.available());
    EXPECT_NE(sink.status().find("no audio device"), std::string::npos);
    const AudioClip clip = Tone("beep", 4410);
    sink.Play(1, clip, 1, 1, true);
    sink.Stop(1);
    sink.Stop(99);
    EXPECT_FALSE(sink.playing(1));
    EXPECT_EQ(sink.voiceCount(), 0u);
}

// With only OpenAL Soft's null backend: a real device that plays into nothing. Returns 0,
// or the number of the first check that failed.
int NullDeviceChecks() {
    setenv("ALSOFT_DRIVERS", "null", 1);
    OpenAlSink sink;
    if (!sink.available()) return 1;
    const AudioClip beep = Tone("beep", 44100), boom = Tone("boom", 22050);
    sink.Play(1, beep, 1.5f, 0.5f, true);
    sink.Play(2, beep, 1, 1, true);
    if (!sink.playing(1) || !sink.playing(2)) return 2;
    if (sink.bufferCount() != 1) return 3;  // one buffer per clip, shared by voices
    sink.Play(1, boom, 1, 1, true);         // cuts the beep on voice 1
    if (!sink.playing(1) || sink.voiceCount() != 2 || sink.bufferCount() != 2) return 4;
    const AudioClip rebuilt = Tone("boom", 1000);  // same name, new samples
    sink.Play(2, rebuilt, 1, 1, false);
    if (sink.bufferCount() != 2 || !sink.playing(2)) return 5;
    sink.Stop(1);
    if (sink.playing(1) || sink.voiceCount() != 1) return 6;
    for (uint64_t v = 100; v < 400; ++v) {  // more voices over time than AL has sources
        sink.Play(v, beep, 1, 1, false);
        sink.Stop(v);
    }
    if (sink.voiceCount() != 1) return 7;
    sink.Play(400, beep, 1, 1, true);
    if (!sink.playing(400)) return 8;
    sink.SetVolume(400, 0.25f);  // the player turns it down: it plays on, quieter
    if (!sink.playing(400) || std::abs(sink.gain(400) - 0.25f) > 1e-6f) return 9;
    sink.SetVolume(999, 0.5f);  // a voice it never held: nothing
    if (sink.voiceCount() != 2) return 10;
    return 0;
}

// OpenAL Soft picks its backends once per process, so the checks run in a fresh child.
TEST(OpenAlSink, VoicesRestartShareBuffersAndReturnTheirSources) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(NullDeviceChecks()), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace engine
