// A small synthesiser for sounds built in code: oscillators with pitch sweeps, an ADSR
// envelope, a resonant filter and mixing.
// Everything is deterministic: noise comes from fixed seeds.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace engine {

inline constexpr int kSynthRate = 44100;

enum class Wave { Sine, Square, Saw, Triangle, Noise };

struct Oscillator {
    Wave wave = Wave::Sine;
    float startHz = 440;
    float endHz = 0;  // 0: holds startHz; otherwise an exponential sweep ending there
    float seconds = 0.1f;
    float amplitude = 1;
    float duty = 0.5f;  // Square: fraction of the cycle spent high
    // Noise: white when startHz is 0, else a new random level startHz times a second
    // (a sample-and-hold "digital" noise whose pitch can sweep too).
    uint32_t seed = 1;
};

// Band-limited (PolyBLEP) square and saw, so high notes do not alias harshly.
std::vector<float> Tone(const Oscillator& osc, int sampleRate = kSynthRate);

// Attack rises linearly to 1, decay falls to sustain, sustain holds until `release` seconds
// before the end, release falls to 0 at the last sample. curve > 1 makes decay and release
// fall fast first (percussive).
struct Adsr {
    float attack = 0.005f;
    float decay = 0.1f;
    float sustain = 0.7f;
    float release = 0.1f;
    float curve = 1;
};
void ApplyEnvelope(std::vector<float>& samples, const Adsr& env, int sampleRate = kSynthRate);

// Two-pole state-variable filter (12 dB/octave); the cutoff sweeps exponentially from
// startHz to endHz (0: fixed) over the buffer. resonance is the filter's Q (0.707: flat).
void LowPass(std::vector<float>& samples, float startHz, float endHz = 0, float resonance = 0.707f,
             int sampleRate = kSynthRate);
void HighPass(std::vector<float>& samples, float startHz, float endHz = 0, float resonance = 0.707f,
              int sampleRate = kSynthRate);

// Adds src times gain into dst from `atSeconds` on, growing dst as needed.
void MixInto(std::vector<float>& dst, std::span<const float> src, float gain = 1,
             float atSeconds = 0, int sampleRate = kSynthRate);
// The same, but what runs past the end wraps to the start and dst keeps its length:
// tails of a loop's last notes sound at its beginning, so the loop is seamless.
void MixLooped(std::vector<float>& dst, std::span<const float> src, float gain = 1,
               float atSeconds = 0, int sampleRate = kSynthRate);

// Scales so the largest magnitude is `peak`; silence stays silence.
void Normalize(std::vector<float>& samples, float peak);
float Peak(std::span<const float> samples);
float Rms(std::span<const float> samples);

std::shared_ptr<const AudioClip> MakeClip(std::string name, std::vector<float> samples,
                                          int sampleRate = kSynthRate);

}  // namespace engine
