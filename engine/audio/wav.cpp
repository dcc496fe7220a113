// WAV writer: RIFF header and little-endian 16-bit samples, whatever the host's byte order.
#include "engine/audio/wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <vector>

#include "engine/core/log.h"

namespace engine {

namespace {
// Serialises a clip into one byte vector, a 44-byte header and then the samples, and writes it to
// disk in a single call. The Put helpers append the lowest byte first by shifting, and WriteWav
// takes its data from Samples(), so an on-demand clip is finished before the header sizes are
// computed.
void Put16(std::vector<char>& out, uint32_t v) {
    out.push_back(char(v & 0xFF));
    out.push_back(char((v >> 8) & 0xFF));
}
void Put32(std::vector<char>& out, uint32_t v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}
void PutTag(std::vector<char>& out, const char (&tag)[5]) {
    out.insert(out.end(), tag, tag + 4);
}
}  // namespace

bool WriteWav(const AudioClip& clip, const std::string& path) {
    const std::vector<float>& samples = clip.Samples();
    const uint32_t rate = uint32_t(std::max(1, clip.sampleRate));
    const uint32_t dataBytes = uint32_t(samples.size() * 2);
    std::vector<char> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // Leaves out the 8 bytes of the tag and this size: 3 samples make 6 data bytes, 42 here and a
    // 50-byte file.
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);  // format chunk size
    Put16(out, 1);   // PCM
    Put16(out, 1);   // mono
    Put32(out, rate);
    Put32(out, rate * 2);  // bytes per second
    Put16(out, 2);         // bytes per frame
    Put16(out, 16);        // bits per sample
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (float s : samples) {
        // clamp would pass NaN on to lround, which has no valid result for it.
        const float c = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
        Put16(out, uint32_t(uint16_t(int16_t(std::lround(c * 32767.0f)))));
    }
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (file) file.write(out.data(), std::streamsize(out.size()));
    // Catches a failed open as well as an error reported by the write.
    if (!file) {
        Log::Error("cannot write " + path);
        return false;
    }
    return true;
}

}  // namespace engine
