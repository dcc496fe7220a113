// WriteWav: a 16-bit PCM mono file that other tools can read.
#include "engine/audio/wav.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/log.h"

namespace engine {
namespace {

// Writes clips with WriteWav and checks the file byte by byte, at the fixed offsets of a 44-byte
// header followed by the samples. Le builds a number from its highest byte down, so the check
// doesn't depend on the machine's own byte order.
uint32_t Le(const std::vector<unsigned char>& b, size_t at, int bytes) {
    uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | b[at + size_t(i)];
    return v;
}

TEST(Wav, WritesHeaderAndClippedSamples) {
    AudioClip clip;
    clip.sampleRate = 22050;
    clip.samples = {0, 1, -1, 2, 0.5f, -0.25f};
    const std::string path = ::testing::TempDir() + "wav_test.wav";
    ASSERT_TRUE(WriteWav(clip, path));

    std::ifstream in(path, std::ios::binary);
    const std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), {});
    ASSERT_EQ(b.size(), 44u + 12u);
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    // The RIFF size leaves out its own first 8 bytes: 44 + 12 - 8 = 48.
    EXPECT_EQ(Le(b, 4, 4), 36u + 12u);
    EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(Le(b, 20, 2), 1u);  // PCM
    EXPECT_EQ(Le(b, 22, 2), 1u);  // mono
    EXPECT_EQ(Le(b, 24, 4), 22050u);
    // Bytes per second: 22050 samples of 2 bytes.
    EXPECT_EQ(Le(b, 28, 4), 44100u);
    EXPECT_EQ(Le(b, 34, 2), 16u);
    EXPECT_EQ(std::string(b.begin() + 36, b.begin() + 40), "data");
    EXPECT_EQ(Le(b, 40, 4), 12u);
    // Samples are clamped to -1..1, scaled by 32767 and rounded: 2 becomes 32767, and 0.5 gives
    // 16383.5, stored as 16384.
    const int16_t expected[] = {0, 32767, -32767, 32767, 16384, -8192};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(int16_t(Le(b, 44 + 2 * size_t(i), 2)), expected[i]) << i;
    std::remove(path.c_str());
}

TEST(Wav, ReportsAPathItCannotWrite) {
    Log::SetQuiet(true);
    AudioClip clip;
    EXPECT_FALSE(WriteWav(clip, "/nonexistent-dir/x.wav"));
    Log::SetQuiet(false);
}

}  // namespace
}  // namespace engine
