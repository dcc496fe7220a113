// AudioClip: mono samples in -1..1, shared between sources as std::shared_ptr<const AudioClip>.
#pragma once

#include <functional>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    // The samples of a clip made whole; empty on a clip synthesised on demand (MakeLazyClip):
    // read Samples(), which is right for both.
    std::vector<float> samples;

    // A clip synthesised on demand knows its length before its samples exist.
    float length() const {  // seconds
        const size_t n = lazy_ ? lazy_->frames : samples.size();
        return sampleRate > 0 ? float(double(n) / double(sampleRate)) : 0.0f;
    }
    // Every sample; a clip synthesised on demand is finished first (waiting for it).
    const std::vector<float>& Samples() const;
    // Starts synthesising an on-demand clip on a worker thread, so a later Samples() finds it
    // done or nearly; does nothing for a whole clip or one already started.
    void Prefetch() const;
    bool synthesised() const;  // the samples exist (always true for a whole clip)
    // Waits for a synthesis that Prefetch started, so nothing is left half made at exit.
    void Settle() const;

  private:
    struct Lazy {
        size_t frames = 0;
        std::function<std::vector<float>()> build;
        std::once_flag started;
        std::shared_future<void> done;
        std::vector<float> result;
    };
    friend std::shared_ptr<const AudioClip> MakeLazyClip(std::string, size_t, int,
                                                         std::function<std::vector<float>()>);
    std::shared_ptr<Lazy> lazy_;
};

// A clip of `frames` samples that `build` makes on demand (it must return exactly that many;
// shorter is padded with silence, longer cut), on a worker thread.
std::shared_ptr<const AudioClip> MakeLazyClip(std::string name, size_t frames, int sampleRate,
                                              std::function<std::vector<float>()> build);

}  // namespace engine
