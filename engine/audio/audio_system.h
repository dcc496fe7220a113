// AudioSystem: the audio layer's per-world service. Hands plays to the sink (if any), keeps
// a record of every play for tests and the simulation, and counts down one-shot sounds.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"

namespace engine {

class World;
class AudioSink;

struct PlayRecord {
    std::string source;  // the source's object name
    std::string clip;
    float pitch;
    float volume;  // the source's own
    double time;   // engine seconds
    AudioChannel channel;
    float output;  // volume x the channel's gain: what the sink is sent (nothing while muted)
};

class AudioSystem {
  public:
    // Registers itself as the world's AudioSystem and picks up the sources already there.
    // Destroy it before its world.
    explicit AudioSystem(World& world);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // Null: silent. Looping sounds already playing start on a new sink.
    void SetSink(AudioSink* sink);
    AudioSink* sink() const { return sink_; }

    // Muted, the sink gets no plays and what it was playing is stopped; plays are still
    // recorded. Unmuting restarts the looping sounds (the music). Applied at the next play or
    // Step.
    bool muted = false;

    // The player's volume of a channel, 0..1 (1: the sources' own volumes). Applied at once
    // to what is sounding and to every later play; out of range is clamped, NaN reads as 1.
    void SetChannelGain(AudioChannel channel, float gain);
    float channelGain(AudioChannel channel) const { return gains_[size_t(channel)]; }
    // What the sink is sent for `s`: its volume times its channel's gain.
    float OutputVolume(const AudioSource& s) const { return s.volume * channelGain(s.channel); }

    // Oldest first. Past kMaxRecords the oldest half is dropped, so a long run stays bounded;
    // playCount() still counts every play. The buffer is reserved up front: recording a play
    // never allocates (names are short enough to live inside their strings).
    static constexpr size_t kMaxRecords = 4096;
    const std::vector<PlayRecord>& plays() const { return plays_; }
    void ClearPlays() { plays_.clear(); }
    uint64_t playCount() const { return playCount_; }

    // Once per step with engine delta time: ends one-shots whose time has run out.
    void Step(float dt);

    const std::vector<AudioSource*>& sources() const { return sources_; }

  private:
    friend class AudioSource;
    void Track(AudioSource& s) { sources_.push_back(&s); }
    void Untrack(AudioSource& s);
    void OnPlay(AudioSource& s);
    void OnStop(AudioSource& s);
    void ApplyMute();
    void SendPlay(const AudioSource& s);

    World& world_;
    AudioSink* sink_ = nullptr;
    std::vector<AudioSource*> sources_;
    std::vector<PlayRecord> plays_;
    uint64_t playCount_ = 0;
    bool sinkMuted_ = false;  // the mute state the sink has been given
    std::array<float, kAudioChannelCount> gains_{1, 1};
};

}  // namespace engine
