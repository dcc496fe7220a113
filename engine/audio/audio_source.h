// AudioSource: plays a clip on its own voice, through the world's AudioSystem.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"

namespace engine {

// Which of the player's volume controls a source follows.
enum class AudioChannel : uint8_t { Effects, Music };
inline constexpr size_t kAudioChannelCount = 2;

class AudioSource : public Component {
  public:
    AudioSource();
    explicit AudioSource(std::shared_ptr<const AudioClip> c) : AudioSource() {
        clip = std::move(c);
    }

    std::shared_ptr<const AudioClip> clip;
    float pitch = 1;   // playback rate: 2 plays twice as fast and an octave up
    float volume = 1;  // 0..1, before the channel's gain
    AudioChannel channel = AudioChannel::Effects;
    bool loop = false;
    bool playOnAwake = false;  // plays when the component starts and whenever it is re-enabled

    // Plays the clip from the start, cutting what this source was playing. Nothing without a
    // clip or while switched off.
    void Play();
    void Stop();
    // From Play until clip length / |pitch| engine seconds have passed (the system's Step
    // counts them), forever when looping or at pitch 0, or until Stop.
    bool isPlaying() const { return playing_; }

    uint64_t voice() const { return voice_; }

  protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnAttached() override;
    void OnDetached() override;

  private:
    friend class AudioSystem;
    void Advance(double dt);

    uint64_t voice_;
    double remaining_ = 0;  // engine seconds left of a one-shot
    bool playing_ = false;
    bool endless_ = false;
    bool everPlayed_ = false;
};

}  // namespace engine
