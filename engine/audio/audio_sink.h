// AudioSink: where the audio layer sends sound. The window backend implements it (OpenAL);
// headless there is none and the game runs silent.
//
// A sink implements:
//   Play  start a clip on a voice; a voice already sounding is cut and restarted
//   Stop  silence a voice; also sent when its source goes away, so the voice may be freed
//   SetVolume  change the volume of a voice that is sounding, without restarting it
#pragma once

#include <cstdint>

#include "engine/audio/audio_clip.h"

namespace engine {

class AudioSink {
  public:
    virtual ~AudioSink() = default;
    // `voice` is stable per AudioSource. The clip is only valid during the call: a sink
    // copies the samples it needs (and may cache them by clip name).
    virtual void Play(uint64_t voice, const AudioClip& clip, float pitch, float volume,
                      bool loop) = 0;
    virtual void Stop(uint64_t voice) = 0;
    // Nothing for a voice that is not sounding.
    virtual void SetVolume(uint64_t voice, float volume) = 0;
};

}  // namespace engine
