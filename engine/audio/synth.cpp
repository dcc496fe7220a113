// Synthesiser building blocks: oscillators, envelope, filter and mixing.
#include "engine/audio/synth.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"

namespace engine {

namespace {

// Builds and reshapes mono float buffers: Tone synthesises one, the envelope and filters rework it
// in place, the mixers add buffers together, and MakeClip wraps the result as a whole clip.
// Seconds become sample counts through SampleCount, so tone lengths and mix offsets round alike.
// Nothing is kept between calls, and Tone seeds its own generator, so equal inputs give equal
// buffers.
constexpr double kPi = 3.14159265358979323846;

size_t SampleCount(float seconds, int sampleRate) {
    // The negated test also turns NaN into 0, which the cast below could not handle. 0.1 s at
    // 44100 gives 4410.
    if (!(seconds > 0) || sampleRate <= 0) return 0;
    return size_t(std::lround(double(seconds) * double(sampleRate)));
}

// PolyBLEP residual: smooths the jump of a saw or square across one sample either side.
double Blep(double t, double dt) {
    // Just after the wrap the residual climbs from -1 to 0, and just before it from 0 to 1. With
    // dt 0.1, t 0.05 gives -0.25 and t 0.95 gives 0.25.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1;
    }
    if (t > 1 - dt) {
        t = (t - 1) / dt;
        return t * t + t + t + 1;
    }
    return 0;
}

// x^curve; the common straight curve needs no pow per sample (and x^1 is x exactly).
double Curve(double x, double curve) {
    return curve == 1.0 ? x : std::pow(x, curve);
}

enum class Pass { Low, High };

// Runs one trapezoidal state-variable filter for both passes: v1 is the band output and v2 the low
// one, and the high output is the input less k times v1 and less v2. Both integrators start at
// rest, so each call filters its buffer independently.
void StateVariable(std::vector<float>& samples, Pass pass, float startHz, float endHz,
                   float resonance, int sampleRate) {
    if (samples.empty() || sampleRate <= 0 || !(startHz > 0)) return;
    // Keeps the argument of tan below pi/2, where it would blow up; at 44100 the cutoff stops at
    // 19845 Hz.
    const double nyquistSafe = 0.45 * sampleRate;
    const double f0 = std::clamp(double(startHz), 10.0, nyquistSafe);
    const double f1 = endHz > 0 ? std::clamp(double(endHz), 10.0, nyquistSafe) : f0;
    // Damping is the inverse of Q; the floor of 0.05 avoids dividing by zero and limits k to 20.
    const double k = 1.0 / std::max(0.05, double(resonance));
    const size_t n = samples.size();
    // There are n - 1 steps between n samples, so the last one lands on f1: 100 to 400 Hz over 3
    // samples gives a ratio of 2 and cutoffs 100, 200, 400.
    const double ratio = n > 1 ? std::pow(f1 / f0, 1.0 / double(n - 1)) : 1.0;
    double fc = f0;
    double g = std::tan(kPi * fc / sampleRate);
    double ic1 = 0, ic2 = 0;  // the two integrators' states
    for (size_t i = 0; i < n; ++i) {
        if (f1 != f0) {
            g = std::tan(kPi * fc / sampleRate);
            fc *= ratio;
        }
        const double a1 = 1 / (1 + g * (g + k)), a2 = g * a1, a3 = g * a2;
        const double v0 = samples[i];
        const double v3 = v0 - ic2;
        const double v1 = a1 * ic1 + a2 * v3;
        const double v2 = ic2 + a2 * ic1 + a3 * v3;
        ic1 = 2 * v1 - ic1;
        ic2 = 2 * v2 - ic2;
        samples[i] = float(pass == Pass::Low ? v2 : v0 - k * v1 - v2);
    }
}

}  // namespace

std::vector<float> Tone(const Oscillator& osc, int sampleRate) {
    const size_t n = SampleCount(osc.seconds, sampleRate);
    std::vector<float> out(n);
    if (n == 0) return out;
    const double sr = double(sampleRate);
    const double f0 = std::max(0.0, double(osc.startHz));
    const double f1 = osc.endHz > 0 ? double(osc.endHz) : f0;
    // A zero start cannot be swept by multiplying and would divide by zero, so the frequency then
    // stays 0 and the phase never moves.
    const double ratio = (f0 > 0 && n > 1) ? std::pow(f1 / f0, 1.0 / double(n - 1)) : 1.0;
    const double duty = std::clamp(double(osc.duty), 0.01, 0.99);
    Random rng(osc.seed);
    double f = f0, phase = 0;
    double held = rng.Range(-1.0f, 1.0f);
    for (size_t i = 0; i < n; ++i) {
        // At most half a cycle per sample, so the zones that Blep smooths on either side of a jump
        // cannot overlap.
        const double dt = std::min(f / sr, 0.5);  // cycles per sample
        double v = 0;
        switch (osc.wave) {
            case Wave::Sine:
                v = std::sin(2 * kPi * phase);
                break;
            case Wave::Square:
                v = phase < duty ? 1 : -1;
                // The rise at phase 0 and the fall at `duty` each need a residual, with opposite
                // signs. Adding 1 - duty moves the fall to 0: duty 0.25 at phase 0.25 gives 0.
                if (dt > 0) v += Blep(phase, dt) - Blep(std::fmod(phase + 1 - duty, 1.0), dt);
                break;
            case Wave::Saw:
                v = 2 * phase - 1;
                // The saw jumps down at the wrap, hence the minus.
                if (dt > 0) v -= Blep(phase, dt);
                break;
            case Wave::Triangle: {
                // Phase 0 gives p 0.25 and v 0; phase 0.25 gives p 0.5 and the peak, 1.
                const double p = std::fmod(phase + 0.25, 1.0);  // starts at 0, rising
                v = 1 - 4 * std::abs(p - 0.5);
                break;
            }
            case Wave::Noise:
                v = f0 > 0 ? held : double(rng.Range(-1.0f, 1.0f));
                break;
        }
        out[i] = float(v * osc.amplitude);
        phase += dt;
        if (phase >= 1) {
            phase -= std::floor(phase);
            // Each wrap draws the next level, so the frequency sets how long a level is held.
            if (osc.wave == Wave::Noise) held = rng.Range(-1.0f, 1.0f);
        }
        f *= ratio;
    }
    return out;
}

void ApplyEnvelope(std::vector<float>& samples, const Adsr& env, int sampleRate) {
    if (samples.empty() || sampleRate <= 0) return;
    const double sr = double(sampleRate);
    const double attack = std::max(0.0f, env.attack), decay = std::max(0.0f, env.decay);
    const double release = std::max(0.0f, env.release);
    const double sustain = std::clamp(double(env.sustain), 0.0, 1.0);
    const double curve = std::max(0.01, double(env.curve));
    // Time of the last sample, not the buffer's length, so the release ends exactly on it. Five
    // samples at rate 4 end at 1 s; a straight 0.5 s release then scales the last three by 1, 0.5
    // and 0 of its starting level.
    const double end = double(samples.size() - 1) / sr;
    const double releaseAt = std::max(0.0, end - release);
    auto held = [&](double t) {  // attack, decay, sustain
        // A zero attack or decay fails its test and so is never divided by.
        if (t < attack) return t / attack;
        t -= attack;
        if (t < decay) return sustain + (1 - sustain) * Curve(1 - t / decay, curve);
        return sustain;
    };
    // The release falls from the level reached by then, even in mid-attack, which avoids a jump:
    // with attack 0.2 and a release starting at 0.1 it falls from 0.5.
    const double releaseFrom = held(releaseAt);
    for (size_t i = 0; i < samples.size(); ++i) {
        const double t = double(i) / sr;
        double level;
        if (t < releaseAt || release <= 0)
            level = held(t);
        else
            level = releaseFrom * Curve(std::max(0.0, 1 - (t - releaseAt) / release), curve);
        samples[i] = float(samples[i] * level);
    }
}

void LowPass(std::vector<float>& samples, float startHz, float endHz, float resonance,
             int sampleRate) {
    StateVariable(samples, Pass::Low, startHz, endHz, resonance, sampleRate);
}

void HighPass(std::vector<float>& samples, float startHz, float endHz, float resonance,
              int sampleRate) {
    StateVariable(samples, Pass::High, startHz, endHz, resonance, sampleRate);
}

void MixInto(std::vector<float>& dst, std::span<const float> src, float gain, float atSeconds,
             int sampleRate) {
    const size_t at = SampleCount(atSeconds, sampleRate);
    if (dst.size() < at + src.size()) dst.resize(at + src.size(), 0.0f);
    for (size_t i = 0; i < src.size(); ++i) dst[at + i] += src[i] * gain;
}

void MixLooped(std::vector<float>& dst, std::span<const float> src, float gain, float atSeconds,
               int sampleRate) {
    if (dst.empty()) return;
    // A start past the end wraps too: offset 12 in a 10-sample loop begins at 2. A src longer than
    // dst goes round again and adds onto itself.
    const size_t at = SampleCount(atSeconds, sampleRate) % dst.size();
    for (size_t i = 0; i < src.size(); ++i) dst[(at + i) % dst.size()] += src[i] * gain;
}

float Peak(std::span<const float> samples) {
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::abs(s));
    return peak;
}

float Rms(std::span<const float> samples) {
    if (samples.empty()) return 0;
    double sum = 0;
    for (float s : samples) sum += double(s) * double(s);
    return float(std::sqrt(sum / double(samples.size())));
}

void Normalize(std::vector<float>& samples, float peak) {
    const float now = Peak(samples);
    // Silence would otherwise divide by zero.
    if (now <= 0) return;
    const float scale = peak / now;
    for (float& s : samples) s *= scale;
}

std::shared_ptr<const AudioClip> MakeClip(std::string name, std::vector<float> samples,
                                          int sampleRate) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = sampleRate;
    clip->samples = std::move(samples);
    return clip;
}

}  // namespace engine
