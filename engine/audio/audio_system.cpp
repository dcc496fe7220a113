// AudioSystem: play records, mute, and the hand-over to the sink.
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_sink.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

// Stands between the tracked sources and the sink. A play or stop coming from a source first
// settles any pending mute change and then goes to the sink only while unmuted, whereas plays are
// recorded either way. `sinkMuted_` holds the state the sink was last given, and it may lag behind
// the public `muted` until the next play, stop, Step or change of sink.
AudioSystem::AudioSystem(World& world) : world_(world) {
    plays_.reserve(kMaxRecords);
    for (const auto& o : world.objects())
        for (const auto& c : o->components())
            if (auto* s = dynamic_cast<AudioSource*>(c.get())) Track(*s);
    world.SetService<AudioSystem>(this);
}

AudioSystem::~AudioSystem() {
    // Another system may have registered on this world since; its entry is left alone.
    if (world_.Get<AudioSystem>() == this) world_.SetService<AudioSystem>(nullptr);
}

void AudioSystem::SetSink(AudioSink* sink) {
    if (sink == sink_) return;
    // The old sink is judged by `sinkMuted_`, which tells what it may still be sounding, and the
    // new one by the current `muted`.
    if (sink_ && !sinkMuted_)
        for (AudioSource* s : sources_)
            if (s->isPlaying()) sink_->Stop(s->voice());
    sink_ = sink;
    sinkMuted_ = muted;
    if (sink_ && !muted)
        for (AudioSource* s : sources_)
            if (s->isPlaying() && s->loop) SendPlay(*s);
}

void AudioSystem::Untrack(AudioSource& s) {
    auto it = std::find(sources_.begin(), sources_.end(), &s);
    if (it != sources_.end()) sources_.erase(it);
    // Told even when the sound has ended, so the sink can free the voice.
    if (sink_ && !sinkMuted_ && s.everPlayed_) sink_->Stop(s.voice());
}

void AudioSystem::ApplyMute() {
    if (muted == sinkMuted_) return;
    sinkMuted_ = muted;
    if (!sink_) return;
    for (AudioSource* s : sources_) {
        if (!s->isPlaying()) continue;
        // One-shots are not resumed on unmuting, though Step kept counting them down during the
        // mute.
        if (muted)
            sink_->Stop(s->voice());
        else if (s->loop)
            SendPlay(*s);
    }
}

void AudioSystem::SendPlay(const AudioSource& s) {
    sink_->Play(s.voice(), *s.clip, s.pitch, OutputVolume(s), s.loop);
}

void AudioSystem::SetChannelGain(AudioChannel channel, float gain) {
    // NaN is tested first because clamp would let it through.
    gain = std::isnan(gain) ? 1.0f : std::clamp(gain, 0.0f, 1.0f);
    float& current = gains_[size_t(channel)];
    if (gain == current) return;
    current = gain;
    if (!sink_ || sinkMuted_) return;
    for (AudioSource* s : sources_)
        if (s->channel == channel && s->isPlaying()) sink_->SetVolume(s->voice(), OutputVolume(*s));
}

void AudioSystem::OnPlay(AudioSource& s) {
    ApplyMute();
    // With 4096 records the first 2048 go and the new play becomes the 2049th, so the vector stays
    // within its reserve.
    if (plays_.size() >= kMaxRecords)
        plays_.erase(plays_.begin(), plays_.begin() + std::ptrdiff_t(kMaxRecords / 2));
    plays_.push_back({s.gameObject().name, s.clip->name, s.pitch, s.volume, world_.time().time,
                      s.channel, OutputVolume(s)});
    ++playCount_;
    if (sink_ && !muted) SendPlay(s);
}

void AudioSystem::OnStop(AudioSource& s) {
    ApplyMute();
    if (sink_ && !muted) sink_->Stop(s.voice());
}

void AudioSystem::Step(float dt) {
    ApplyMute();
    for (AudioSource* s : sources_) s->Advance(double(dt));
}

}  // namespace engine
