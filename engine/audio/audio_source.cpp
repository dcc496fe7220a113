// AudioSource: the headless playing model and the hand-over to the audio system.
#include "engine/audio/audio_source.h"

#include <atomic>
#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace engine {

namespace {
std::atomic<uint64_t> gNextVoice{1};
// A sound whose length has run out up to rounding has ended: 30 steps of 1/60 s are 0.5 s.
constexpr double kTolerance = kTimerTolerance;
}  // namespace

AudioSource::AudioSource() : voice_(gNextVoice.fetch_add(1)) {}

void AudioSource::Play() {
    if (!clip || !isActiveAndEnabled()) return;
    playing_ = true;
    everPlayed_ = true;
    const double rate = std::abs(double(pitch));
    endless_ = loop || rate == 0;
    remaining_ = endless_ ? 0 : double(clip->length()) / rate;
    if (auto* audio = world().Get<AudioSystem>()) audio->OnPlay(*this);
}

void AudioSource::Stop() {
    if (!playing_) return;
    playing_ = false;
    if (auto* audio = world().Get<AudioSystem>()) audio->OnStop(*this);
}

void AudioSource::Advance(double dt) {
    if (!playing_ || endless_) return;
    remaining_ -= dt;
    if (remaining_ <= kTolerance) playing_ = false;  // the sink's sound has ended by itself
}

void AudioSource::Start() {
    if (playOnAwake) Play();
}

void AudioSource::OnEnable() {
    // The first time, Start plays: by then the scene has filled in the clip.
    if (started() && playOnAwake) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnAttached() {
    if (auto* audio = world().Get<AudioSystem>()) audio->Track(*this);
}

void AudioSource::OnDetached() {
    if (auto* audio = world().Get<AudioSystem>()) audio->Untrack(*this);
}

}  // namespace engine
