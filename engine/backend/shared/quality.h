// Quality levels 0-5 (Fastest, Fast, Simple, Good, Beautiful, Fantastic) turned into what the
// renderer draws. The particle budget follows the level in the render layer
// (ParticleScaleForLevel). The README's table says what each level draws and costs.
#pragma once

namespace engine {

struct QualitySettings {
    int msaaSamples;        // multisampling of the 3D pass
    float resolutionScale;  // size of the 3D pass against the drawable; the UI stays sharp
    bool coarseMeshes;      // meshes that have a coarse copy draw it (a crowd costs less)
    bool rimLight;          // lit surfaces brighten where they turn away from the camera
    int glowDivisor;        // glow (bloom) target at 1/divisor of the 3D pass; 0: no glow
    int glowBlurs;          // blur passes of the glow, each widening it
    float glowStrength;     // how much of the glow is added over the scene
};

// Levels outside 0..5 are clamped.
constexpr QualitySettings QualityForLevel(int level) {
    constexpr QualitySettings kLevels[6] = {
        {0, 0.5f, true, true, 0, 0, 0.0f},    // Fastest
        {0, 0.75f, true, true, 0, 0, 0.0f},   // Fast
        {2, 1.0f, true, true, 0, 0, 0.0f},    // Simple
        {2, 1.0f, false, true, 4, 1, 1.0f},   // Good
        {4, 1.0f, false, true, 2, 1, 1.1f},   // Beautiful
        {4, 1.0f, false, true, 2, 2, 1.25f},  // Fantastic
    };
    return kLevels[level < 0 ? 0 : (level > 5 ? 5 : level)];
}

}  // namespace engine
