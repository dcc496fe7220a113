// Quality levels 0-5 turned into the renderer's real settings (the particle budget follows
// the level in the render layer).
#pragma once

namespace engine {

struct QualitySettings {
    int msaaSamples;        // window multisampling; only read when the window is created
    float resolutionScale;  // size of the 3D pass against the drawable; the UI stays sharp
};

// Levels outside 0..5 are clamped.
constexpr QualitySettings QualityForLevel(int level) {
    constexpr QualitySettings kLevels[6] = {
        {0, 0.5f}, {0, 0.75f}, {2, 1.0f}, {2, 1.0f}, {4, 1.0f}, {4, 1.0f},
    };
    return kLevels[level < 0 ? 0 : (level > 5 ? 5 : level)];
}

}  // namespace engine
