// AudioClip: mono samples in -1..1, shared between sources as std::shared_ptr<const AudioClip>.
#pragma once

#include <string>
#include <vector>

namespace engine {

struct AudioClip {
    std::string name;
    int sampleRate = 44100;
    std::vector<float> samples;

    float length() const {  // seconds
        return sampleRate > 0 ? float(double(samples.size()) / double(sampleRate)) : 0.0f;
    }
};

}  // namespace engine
