// WriteWav: saves a clip as a 16-bit PCM mono WAV file, for developers to listen to.
#pragma once

#include <string>

#include "engine/audio/audio_clip.h"

namespace engine {

// Samples outside -1..1 are clipped. False (and a log line) when the file cannot be written.
bool WriteWav(const AudioClip& clip, const std::string& path);

}  // namespace engine
