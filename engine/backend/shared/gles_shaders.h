// GLSL ES 3.00 sources of the render passes.
#pragma once

namespace engine::shaders {

// Lit, coloured meshes: one directional light plus a sky/ground ambient, per-vertex normals,
// an emissive colour and a rim light per instance.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
// Camera-facing particle quads with a soft round sprite made in the shader.
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
// Screen-space UI: flat quads, distance-field glyphs and rings, one batch per frame.
extern const char* const kUiVertex;
extern const char* const kUiFragment;
// Stretches the reduced-resolution 3D pass over the screen.
extern const char* const kBlitVertex;
extern const char* const kBlitFragment;
// The glow: a separable blur, and the additive composite over the scene.
extern const char* const kGlowBlurFragment;
extern const char* const kGlowAddFragment;

// Per-vertex mode of the UI batch (kept in step with kUiFragment).
inline constexpr float kUiSolid = 0;
inline constexpr float kUiGlyph = 1;
inline constexpr float kUiRing = 2;

}  // namespace engine::shaders
