// AudioClip: samples synthesised on demand, on a worker thread.
#include "engine/audio/audio_clip.h"

namespace engine {

// Hands out a clip's samples, building them at most once on a worker thread if the clip has a
// `Lazy` part. Samples() goes through Prefetch() and then waits on the shared future, so
// concurrent callers read one result; a whole clip returns its own vector.
const std::vector<float>& AudioClip::Samples() const {
    if (!lazy_) return samples;
    Prefetch();
    lazy_->done.wait();
    return lazy_->result;
}

void AudioClip::Prefetch() const {
    if (!lazy_) return;
    Lazy& l = *lazy_;
    // Simultaneous callers block here until `done` is assigned, so Samples() has a valid future to
    // wait on.
    std::call_once(l.started, [&l] {
        l.done = std::async(std::launch::async, [&l] {
                     l.result = l.build();
                     // Keeps the length that length() already reported: 90 samples built for 100
                     // frames gain 10 zeros.
                     l.result.resize(l.frames, 0.0f);
                 }).share();
    });
}

void AudioClip::Settle() const {
    if (lazy_ && lazy_->done.valid()) lazy_->done.wait();
}

bool AudioClip::synthesised() const {
    if (!lazy_) return true;
    const Lazy& l = *lazy_;
    return l.done.valid() && l.done.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

std::shared_ptr<const AudioClip> MakeLazyClip(std::string name, size_t frames, int sampleRate,
                                              std::function<std::vector<float>()> build) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->sampleRate = sampleRate;
    clip->lazy_ = std::make_shared<AudioClip::Lazy>();
    clip->lazy_->frames = frames;
    clip->lazy_->build = std::move(build);
    return clip;
}

}  // namespace engine
