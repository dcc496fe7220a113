// The game's sounds, built from the synthesiser's parts. Each preset is built once per run.
#include "game/feedback/sound_presets.h"

#include <array>
#include <cmath>

#include "engine/audio/synth.h"

using namespace engine;

namespace {

std::vector<float> Voice(const Oscillator& osc, const Adsr& env) {
    std::vector<float> v = Tone(osc);
    ApplyEnvelope(v, env);
    return v;
}

float Midi(int note) {
    return 440.0f * std::pow(2.0f, float(note - 69) / 12.0f);
}

// Effects peak a little under full scale so mixing in the sink keeps headroom.
constexpr float kEffectPeak = 0.9f;

std::shared_ptr<const AudioClip> BuildClick() {
    std::vector<float> out;
    // A short falling triangle blip for the body, a bright noise tick for the edge.
    MixInto(
        out,
        Voice({.wave = Wave::Triangle, .startHz = 1500, .endHz = 900, .seconds = 0.045f},
              {.attack = 0.0008f, .decay = 0.035f, .sustain = 0, .release = 0.005f, .curve = 3}));
    std::vector<float> tick =
        Voice({.wave = Wave::Noise, .startHz = 0, .seconds = 0.008f, .amplitude = 0.6f, .seed = 11},
              {.attack = 0.0003f, .decay = 0.007f, .sustain = 0, .release = 0.0005f, .curve = 2});
    HighPass(tick, 2500);
    MixInto(out, tick);
    Normalize(out, 0.8f);
    return MakeClip("click", std::move(out));
}

std::shared_ptr<const AudioClip> BuildCoin() {
    std::vector<float> out;
    // B5 then E6: the classic rising fourth of a coin pick-up.
    MixInto(out,
            Voice({.wave = Wave::Square, .startHz = 987.77f, .seconds = 0.085f, .amplitude = 0.8f},
                  {.attack = 0.002f, .decay = 0.05f, .sustain = 0.7f, .release = 0.01f}));
    const Adsr ring{.attack = 0.002f, .decay = 0.08f, .sustain = 0.5f, .release = 0.3f, .curve = 2};
    MixInto(out,
            Voice({.wave = Wave::Square, .startHz = 1318.51f, .seconds = 0.42f, .amplitude = 0.8f},
                  ring),
            1, 0.075f);
    // A sine two octaves up adds the shine.
    MixInto(out,
            Voice({.wave = Wave::Sine, .startHz = 2637.02f, .seconds = 0.42f, .amplitude = 0.25f},
                  ring),
            1, 0.075f);
    LowPass(out, 7000);
    Normalize(out, 0.85f);
    return MakeClip("coin", std::move(out));
}

std::shared_ptr<const AudioClip> BuildShot() {
    std::vector<float> out;
    const Adsr zap{.attack = 0.002f, .decay = 0.03f, .sustain = 0.6f, .release = 0.12f, .curve = 2};
    // Two slightly detuned sweeps falling fast: the "pew".
    MixInto(out, Voice({.wave = Wave::Saw, .startHz = 2200, .endHz = 180, .seconds = 0.2f}, zap));
    MixInto(out, Voice({.wave = Wave::Square,
                        .startHz = 2230,
                        .endHz = 185,
                        .seconds = 0.2f,
                        .amplitude = 0.5f,
                        .duty = 0.3f},
                       zap));
    LowPass(out, 9000, 1500);
    HighPass(out, 40);  // the narrow square leaves a DC offset that would click
    Normalize(out, 0.8f);
    return MakeClip("shot", std::move(out));
}

std::shared_ptr<const AudioClip> BuildHit() {
    std::vector<float> out;
    // Thud: a low sine dropping in pitch.
    MixInto(
        out,
        Voice({.wave = Wave::Sine, .startHz = 150, .endHz = 45, .seconds = 0.28f},
              {.attack = 0.001f, .decay = 0.22f, .sustain = 0, .release = 0.05f, .curve = 2.5f}));
    // Crunch: a short burst of dark, gritty noise.
    std::vector<float> crunch = Voice(
        {.wave = Wave::Noise, .startHz = 3000, .seconds = 0.13f, .amplitude = 0.8f, .seed = 3},
        {.attack = 0.001f, .decay = 0.11f, .sustain = 0, .release = 0.01f, .curve = 3});
    LowPass(crunch, 1800, 400, 1.0f);
    MixInto(out, crunch);
    Normalize(out, kEffectPeak);
    return MakeClip("hit", std::move(out));
}

std::shared_ptr<const AudioClip> BuildEnemyDeath() {
    std::vector<float> out;
    // Pop.
    MixInto(
        out,
        Voice(
            {.wave = Wave::Sine, .startHz = 900, .endHz = 250, .seconds = 0.04f, .amplitude = 0.9f},
            {.attack = 0.0005f, .decay = 0.035f, .sustain = 0, .release = 0.004f, .curve = 2}));
    const Adsr fall{
        .attack = 0.002f, .decay = 0.05f, .sustain = 0.5f, .release = 0.24f, .curve = 2};
    // A thin square falling away...
    MixInto(out,
            Voice({.wave = Wave::Square,
                   .startHz = 1100,
                   .endHz = 140,
                   .seconds = 0.32f,
                   .amplitude = 0.4f,
                   .duty = 0.25f},
                  fall),
            1, 0.01f);
    // ...with a crackle of sample-and-hold noise that slows as it falls.
    std::vector<float> crackle = Voice({.wave = Wave::Noise,
                                        .startHz = 4000,
                                        .endHz = 400,
                                        .seconds = 0.3f,
                                        .amplitude = 0.45f,
                                        .seed = 7},
                                       fall);
    MixInto(out, crackle, 1, 0.01f);
    LowPass(out, 6500);  // small, not shrill
    HighPass(out, 40);
    Normalize(out, 0.85f);
    return MakeClip("enemy_death", std::move(out));
}

std::shared_ptr<const AudioClip> BuildTowerDestroyed() {
    std::vector<float> out;
    const float length = 1.6f;
    // The blast: white noise whose brightness dies away.
    std::vector<float> blast =
        Voice({.wave = Wave::Noise, .startHz = 0, .seconds = length, .seed = 21},
              {.attack = 0.004f, .decay = 0.3f, .sustain = 0.35f, .release = 1.2f, .curve = 2});
    LowPass(blast, 4000, 150, 0.8f);
    MixInto(out, blast);
    // The rumble: slow, low sample-and-hold noise.
    std::vector<float> rumble =
        Voice({.wave = Wave::Noise,
               .startHz = 120,
               .endHz = 30,
               .seconds = length,
               .amplitude = 0.9f,
               .seed = 22},
              {.attack = 0.01f, .decay = 0.3f, .sustain = 0.6f, .release = 1.2f, .curve = 1.5f});
    LowPass(rumble, 300);
    MixInto(out, rumble);
    // The falling tone of something large going down.
    std::vector<float> fall = Voice(
        {.wave = Wave::Triangle, .startHz = 220, .endHz = 40, .seconds = 1.5f, .amplitude = 0.5f},
        {.attack = 0.01f, .decay = 0.2f, .sustain = 0.7f, .release = 1.1f, .curve = 1.5f});
    LowPass(fall, 800);
    MixInto(out, fall);
    Normalize(out, 0.95f);
    return MakeClip("tower_destroyed", std::move(out));
}

std::shared_ptr<const AudioClip> BuildShockWave() {
    std::vector<float> out;
    // The boom of the release.
    MixInto(out,
            Voice({.wave = Wave::Sine, .startHz = 95, .endHz = 38, .seconds = 0.6f},
                  {.attack = 0.002f, .decay = 0.5f, .sustain = 0, .release = 0.1f, .curve = 2}));
    // The whoosh: noise through a resonant filter that opens as the wave swells, then closes
    // as it passes; two layers cross-fade at the top.
    std::vector<float> rise =
        Voice({.wave = Wave::Noise, .startHz = 0, .seconds = 0.5f, .amplitude = 0.7f, .seed = 31},
              {.attack = 0.42f, .decay = 0.02f, .sustain = 0.9f, .release = 0.06f});
    LowPass(rise, 250, 3500, 1.4f);
    HighPass(rise, 150);
    MixInto(out, rise, 1, 0.03f);
    std::vector<float> fall =
        Voice({.wave = Wave::Noise, .startHz = 0, .seconds = 0.65f, .amplitude = 0.7f, .seed = 32},
              {.attack = 0.06f, .decay = 0.1f, .sustain = 0.8f, .release = 0.5f, .curve = 1.5f});
    LowPass(fall, 3500, 300, 1.4f);
    HighPass(fall, 150);
    MixInto(out, fall, 1, 0.45f);
    Normalize(out, kEffectPeak);
    return MakeClip("shock_wave", std::move(out));
}

// Am - F - C - G at 80 beats a minute, one bar each: 12 s, quiet, wrapping seamlessly.
constexpr float kBeat = 0.75f;
constexpr float kBar = 4 * kBeat;
constexpr int kBars = 4;
const size_t kMusicFrames = size_t(std::lround(kBar * kBars * kSynthRate));

std::vector<float> BuildMusicLoop() {
    struct Chord {
        int root;      // bass note
        int notes[3];  // pad voicing
    };
    const Chord chords[kBars] = {
        {45, {57, 60, 64}},  // A minor
        {41, {57, 60, 65}},  // F
        {48, {55, 60, 64}},  // C
        {43, {55, 59, 62}},  // G
    };
    std::vector<float> out(kMusicFrames, 0.0f);
    std::vector<float> pad;
    for (int bar = 0; bar < kBars; ++bar) {
        const Chord& c = chords[bar];
        const float at = bar * kBar;
        // Pad: two detuned saws per note, slow to swell, darkened; it overlaps the next bar.
        pad.assign(size_t(std::lround((kBar + 1.2f) * kSynthRate)), 0.0f);
        const Adsr swell{.attack = 1.0f, .decay = 0.6f, .sustain = 0.8f, .release = 1.3f};
        for (int note : c.notes)
            for (float detune : {0.997f, 1.003f})
                MixInto(pad, Voice({.wave = Wave::Saw,
                                    .startHz = Midi(note) * detune,
                                    .seconds = kBar + 1.2f,
                                    .amplitude = 0.12f},
                                   swell));
        LowPass(pad, 900, 600, 0.9f);
        MixLooped(out, pad, 1, at);
        // Bass: a soft sine on the root.
        MixLooped(out,
                  Voice({.wave = Wave::Sine,
                         .startHz = Midi(c.root),
                         .seconds = kBar + 0.4f,
                         .amplitude = 0.3f},
                        {.attack = 0.05f, .decay = 0.5f, .sustain = 0.6f, .release = 0.7f}),
                  1, at);
        // Arpeggio: sine plucks on the chord tones an octave up, in eighths, with an echo.
        const int pattern[8] = {0, 1, 2, 1, 0, 2, 1, 2};
        for (int step = 0; step < 8; ++step) {
            const int note = c.notes[pattern[step]] + 12 + (step == 5 ? 12 : 0);
            std::vector<float> pluck = Voice(
                {.wave = Wave::Triangle, .startHz = Midi(note), .seconds = 0.6f, .amplitude = 0.1f},
                {.attack = 0.004f, .decay = 0.3f, .sustain = 0, .release = 0.25f, .curve = 2.5f});
            const float t = at + step * kBeat * 0.5f;
            MixLooped(out, pluck, 1, t);
            MixLooped(out, pluck, 0.35f, t + kBeat * 0.75f);  // dotted-eighth echo
        }
    }
    Normalize(out, 0.3f);
    return out;
}

std::array<std::shared_ptr<const AudioClip>, kSoundCount> BuildAll() {
    std::array<std::shared_ptr<const AudioClip>, kSoundCount> clips;
    clips[size_t(Sound::Click)] = BuildClick();
    clips[size_t(Sound::Coin)] = BuildCoin();
    clips[size_t(Sound::Shot)] = BuildShot();
    clips[size_t(Sound::Hit)] = BuildHit();
    clips[size_t(Sound::EnemyDeath)] = BuildEnemyDeath();
    clips[size_t(Sound::TowerDestroyed)] = BuildTowerDestroyed();
    clips[size_t(Sound::ShockWave)] = BuildShockWave();
    // Twelve seconds of music are most of the synthesis: made on demand, on a worker thread,
    // so a run that never plays sound never makes them.
    clips[size_t(Sound::MusicLoop)] =
        MakeLazyClip("music_loop", kMusicFrames, kSynthRate, BuildMusicLoop);
    return clips;
}

}  // namespace

std::shared_ptr<const AudioClip> SoundClip(Sound sound) {
    static const auto clips = BuildAll();
    return clips[size_t(sound)];
}
