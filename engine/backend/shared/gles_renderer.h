// OpenGL ES 3 renderer: draws a World's current state, keeping no game state of its own.
//
// Implements, per frame:
//   clear     to the main camera's clear colour (black without a camera)
//   meshes    every active MeshRenderer with a MeshFilter: lit by the first active Light
//             (one directional light) plus a sky/ground ambient; colours with alpha below 1
//             are drawn after the opaque ones, blended; material "Unlit" skips the lighting.
//             Renderers sharing a mesh and a material are one instanced draw (per-instance
//             matrix and colour), so the draw calls do not grow with the crowd: one per mesh
//             and material that is opaque, one more for those also seen blended. Blended
//             batches draw in the order their first renderer comes.
//             Each instance adds its renderer's emissive colour and, at the levels with rim
//             light, a rim (MeshRenderer::rim); the low levels draw a mesh's coarse copy.
//             A mesh wholly outside the view is not submitted: a crowd's vertex work (the
//             dearest part of a frame on a software rasteriser) follows what is seen.
//   particles camera-facing soft round quads, blended, after the meshes
//   glow      from "Good" up: renderers with glow > 0 and the particles are drawn again into a
//             small target, blurred and added over the scene (see gles_glow.h)
//   UI        the widget trees on top, at full resolution (see gles_ui.h)
//   quality   world.qualityLevel() picks what a frame draws (see quality.h; the particle
//             budget follows the level in the step); multisampling is
//             the window's, or, with SetTargetMultisampling, an offscreen multisampled target
//             that follows the level
// The camera's view mirrors our left-handed world, so front faces are clockwise on screen.
#pragma once

#include <glm/mat4x4.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/shared/font_atlas.h"
#include "engine/backend/shared/gles_glow.h"
#include "engine/backend/shared/gles_mesh_cache.h"
#include "engine/backend/shared/gles_particles.h"
#include "engine/backend/shared/gles_scene_target.h"
#include "engine/backend/shared/gles_ui.h"
#include "engine/core/math.h"

namespace engine {

class Camera;
class MeshRenderer;
class RenderSystem;
class World;
struct QualitySettings;
struct ViewFrustum;

class GlesRenderer {
  public:
    GlesRenderer();
    // Needs the GL context current.
    ~GlesRenderer();
    GlesRenderer(const GlesRenderer&) = delete;
    GlesRenderer& operator=(const GlesRenderer&) = delete;

    // Builds the programs and the glyph atlas (from FD_FONT_PATH). A missing font is logged
    // and only loses the text; a shader that does not build fails.
    // With a cache folder, the atlas is kept there between runs (see FontAtlas::Load).
    bool Init(std::string* error, const std::string& cacheDir = {});
    // Draws into the default framebuffer at `drawableSize` pixels.
    void Render(const World& world, Vec2 drawableSize);
    // Multisample the 3D pass in an offscreen target, as the quality level asks, instead of
    // relying on the window's (for a window made without it).
    void SetTargetMultisampling(bool on) { targetMultisampling_ = on; }

    const FontAtlas& font() const { return font_; }
    const GlesMeshCache& meshes() const { return meshes_; }
    // The 3D pass's size at the last frame, in pixels.
    Vec2 lastScenePixels() const { return scenePixels_; }
    // The glow target's size at the last frame, in pixels; zero: the frame had no glow.
    Vec2 lastGlowPixels() const { return glowPixels_; }
    // GL errors seen after frames (every frame in debug builds, the first few otherwise).
    int glErrors() const { return glErrors_; }
    // Draw calls the last frame issued (meshes, particles, UI, the scene target's copy).
    int lastDrawCalls() const { return drawCalls_; }
    // What the last frame drew: particles, UI quads, mesh instances (a bench's counters).
    size_t lastParticles() const { return particles_.lastCount(); }
    size_t lastUiQuads() const { return ui_.lastQuadCount(); }
    size_t lastInstances() const { return upload_.size(); }
    // A line drawn over the top-left corner (the frame-time overlay); empty: none.
    void SetOverlay(std::string text) { overlay_ = std::move(text); }

  private:
    struct MeshUniforms {
        GLint viewProjection = -1, toLight = -1, lightColor = -1, sky = -1, ground = -1, unlit = -1,
              eye = -1, rim = -1;
    };
    // One instance: model matrix, colour, emissive colour and rim strength (the vertex
    // shader's locations 2-7).
    struct Instance {
        float model[16];
        float color[4];
        float emissive[4];
    };
    // The renderers of one mesh and material, opaque, blended or in the glow pass, in creation
    // order.
    struct Batch {
        const GlesMeshCache::Entry* mesh = nullptr;
        bool unlit = false;
        bool blended = false;
        bool glow = false;
        std::vector<Instance> instances;
        size_t first = 0;  // its place in the frame's instance buffer
    };
    void DrawScene(const RenderSystem& render, Camera& camera, const QualitySettings& q);
    void DrawGlow(Camera& camera, const QualitySettings& q, int sceneW, int sceneH);
    // Adds the renderer to its batch; false when it is not drawn (no mesh, or `view` given
    // and the mesh wholly outside it).
    bool Collect(const MeshRenderer& renderer, bool blended, bool glow, bool coarse,
                 const ViewFrustum* view);
    void DrawBatch(const Batch& batch);
    void CheckErrors();

    FontAtlas font_;
    GlesMeshCache meshes_;
    GlesSceneTarget target_;
    GlesParticles particles_;
    GlesGlow glow_;
    GlesUi ui_;
    GLuint meshProgram_ = 0;
    MeshUniforms mesh_;
    std::vector<Batch> batches_;  // kept between frames, so a warm frame allocates nothing
    size_t batchesUsed_ = 0;
    std::vector<size_t> order_;      // batches in draw order: opaque ones, then blended
    std::vector<size_t> glowOrder_;  // the glow pass's batches
    std::vector<Instance> upload_;
    GLuint instanceBuffer_ = 0;
    size_t instanceBytes_ = 0;
    std::string overlay_;
    int drawCalls_ = 0;
    Vec2 scenePixels_{0, 0};
    Vec2 glowPixels_{0, 0};
    uint64_t frames_ = 0;
    int glErrors_ = 0;
    bool targetMultisampling_ = false;
};

}  // namespace engine
