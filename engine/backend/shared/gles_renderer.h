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
//   particles camera-facing soft round quads, blended, after the meshes
//   UI        the widget trees on top, at full resolution (see gles_ui.h)
//   quality   world.qualityLevel() picks the 3D pass's resolution scale every frame (see
//             quality.h; the particle budget follows the level in the step); multisampling is
//             the window's, or, with SetTargetMultisampling, an offscreen multisampled target
//             that follows the level
// The camera's view mirrors our left-handed world, so front faces are clockwise on screen.
#pragma once

#include <glm/mat4x4.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/shared/font_atlas.h"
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
    // GL errors seen after frames (every frame in debug builds, the first few otherwise).
    int glErrors() const { return glErrors_; }
    // Draw calls the last frame issued (meshes, particles, UI, the scene target's copy).
    int lastDrawCalls() const { return drawCalls_; }
    // A line drawn over the top-left corner (the frame-time overlay); empty: none.
    void SetOverlay(std::string text) { overlay_ = std::move(text); }

  private:
    struct MeshUniforms {
        GLint viewProjection = -1, toLight = -1, lightColor = -1, sky = -1, ground = -1, unlit = -1;
    };
    // One instance: model matrix and colour (the vertex shader's locations 2-6).
    struct Instance {
        float model[16];
        float color[4];
    };
    // The renderers of one mesh and material, opaque or blended, in creation order.
    struct Batch {
        const GlesMeshCache::Entry* mesh = nullptr;
        bool unlit = false;
        bool blended = false;
        std::vector<Instance> instances;
        size_t first = 0;  // its place in the frame's instance buffer
    };
    void DrawScene(const RenderSystem& render, Camera& camera);
    void Collect(const MeshRenderer& renderer, bool blended);
    void DrawBatch(const Batch& batch);
    void CheckErrors();

    FontAtlas font_;
    GlesMeshCache meshes_;
    GlesSceneTarget target_;
    GlesParticles particles_;
    GlesUi ui_;
    GLuint meshProgram_ = 0;
    MeshUniforms mesh_;
    std::vector<Batch> batches_;  // kept between frames, so a warm frame allocates nothing
    size_t batchesUsed_ = 0;
    std::vector<size_t> order_;  // batches in draw order: opaque ones, then blended
    std::vector<Instance> upload_;
    GLuint instanceBuffer_ = 0;
    size_t instanceBytes_ = 0;
    std::string overlay_;
    int drawCalls_ = 0;
    Vec2 scenePixels_{0, 0};
    uint64_t frames_ = 0;
    int glErrors_ = 0;
    bool targetMultisampling_ = false;
};

}  // namespace engine
