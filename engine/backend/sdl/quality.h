// Quality levels 0-5 turned into the renderer's real settings.
#pragma once

namespace engine {

struct QualitySettings {
    int msaaSamples;        // window multisampling; only read when the window is created
    float resolutionScale;  // size of the 3D pass against the drawable; the UI stays sharp
    float particleScale;    // ParticleSystem::SetQualityScale
};

// Levels outside 0..5 are clamped.
constexpr QualitySettings QualityForLevel(int level) {
    constexpr QualitySettings kLevels[6] = {
        {0, 0.5f, 0.25f}, {0, 0.75f, 0.5f}, {2, 1.0f, 0.75f},
        {2, 1.0f, 1.0f},  {4, 1.0f, 1.0f},  {4, 1.0f, 1.0f},
    };
    return kLevels[level < 0 ? 0 : (level > 5 ? 5 : level)];
}

}  // namespace engine
