// AudioSystem: the audio layer's per-world service. Hands plays to the sink (if any), keeps
// a record of every play for tests and the simulation, and counts down one-shot sounds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class World;
class AudioSink;
class AudioSource;

struct PlayRecord {
    std::string source;  // the source's object name
    std::string clip;
    float pitch;
    float volume;
    double time;  // engine seconds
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
};

}  // namespace engine
