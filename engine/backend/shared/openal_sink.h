// OpenAL Soft audio sink: the device that plays the audio layer's voices.
//
// Implements:
//   voices   one AL source per voice, made on its first Play; a Stop returns the source to a
//            pool, so voices of sources that come and go never exhaust the device
//   clips    one AL buffer per clip name, converted once from float mono to 16-bit; a clip
//            whose samples changed under the same name gets a fresh buffer
//   Play     cuts whatever the voice was playing and starts over, with pitch, volume, loop
//   SetVolume  the gain of a sounding voice, which plays on
//   silence  no device (or no context) is not an error: available() is false and every
//            call does nothing
#pragma once

#include <AL/al.h>
#include <AL/alc.h>

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_sink.h"

namespace engine {

class OpenAlSink : public AudioSink {
  public:
    // The named device, or the system's default with null.
    explicit OpenAlSink(const char* deviceName = nullptr);
    ~OpenAlSink() override;
    OpenAlSink(const OpenAlSink&) = delete;
    OpenAlSink& operator=(const OpenAlSink&) = delete;

    bool available() const { return context_ != nullptr; }
    // What was opened, or why nothing was.
    const std::string& status() const { return status_; }

    void Play(uint64_t voice, const AudioClip& clip, float pitch, float volume, bool loop) override;
    void Stop(uint64_t voice) override;
    void SetVolume(uint64_t voice, float volume) override;

    // For tests and the developer overlay.
    bool playing(uint64_t voice) const;
    float gain(uint64_t voice) const;  // 0 for a voice it does not hold
    size_t bufferCount() const { return buffers_.size(); }
    size_t voiceCount() const { return voices_.size(); }

  private:
    struct Buffer {
        ALuint id = 0;
        int sampleRate = 0;
        size_t samples = 0;
        uint32_t checksum = 0;
    };
    struct Voice {
        uint64_t voice;
        ALuint source;
    };
    Voice* FindVoice(uint64_t voice);
    const Voice* FindVoice(uint64_t voice) const;
    ALuint BufferFor(const AudioClip& clip);
    ALuint SourceFor(uint64_t voice);
    bool InUse(ALuint buffer) const;
    void MakeCurrent() const;

    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    std::string status_;
    std::unordered_map<std::string, Buffer> buffers_;
    std::vector<ALuint> retired_;  // replaced buffers a voice still held
    std::vector<Voice> voices_;    // few at a time: a flat list, no allocation per play
    std::vector<ALuint> freeSources_;
    std::vector<int16_t> scratch_;
    bool warnedNoSource_ = false;
};

}  // namespace engine
