// The frame: clear, 3D pass (maybe at a reduced resolution), particles, then the UI.
#include "engine/backend/shared/gles_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/backend/shared/gles_shaders.h"
#include "engine/backend/shared/icons.h"
#include "engine/backend/shared/quality.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_system.h"
#include "engine/ui/ui_system.h"

#ifndef FD_FONT_PATH
// Draws one frame of a World, with GL state handed from step to step, so their order matters.
// DrawScene has Collect sort the visible renderers into batches, streams all instances into one
// buffer and draws the meshes and particles. DrawGlow then reuses that buffer, the mesh program's
// matrix and the particle quads, so it must follow DrawScene in the same frame. Render finally
// copies an offscreen scene to the window, adds the glow and puts the UI on top. Init must succeed
// before the first frame.
#define FD_FONT_PATH "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
#endif

namespace engine {

namespace {

// Typography the game's texts use beyond Latin-1.
constexpr uint32_t kTextSymbols[] = {
    0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x2030,
    0x20AC, 0x2190, 0x2191, 0x2192, 0x2193, 0x2212, 0x221E, 0x2248, 0x2264,
    0x2265, 0x25B2, 0x25BC, 0x25C0, 0x2605, 0x2606, 0x2713, 0x2717, 0xFFFD,
};

const Vec3 kSky(0.42f, 0.44f, 0.50f);  // ambient from above
// How much of each particle the glow pass adds: sparks glow, but a crowd's do not blind.
constexpr float kParticleGlow = 0.4f;
const Vec3 kGround(0.16f, 0.15f, 0.15f);  // and from below
// With no light in the scene, the ambient alone must still show the shapes.
const Vec3 kSkyNoLight(0.85f, 0.85f, 0.88f);
const Vec3 kGroundNoLight(0.45f, 0.45f, 0.45f);

// An object already asked to be destroyed is left out even while it is still listed.
bool Drawable(const Component& c) {
    return c.isActiveAndEnabled() && !c.gameObject().destroyRequested();
}

}  // namespace

// The six planes of the view (x, y, z each between -w and w), normalised, so a sphere is
// outside when its centre lies further than its radius behind one of them.
struct ViewFrustum {
    // Pairs for x, y and z; the inside of each plane is its positive side.
    Vec4 planes[6];
    explicit ViewFrustum(const glm::mat4& m) {
        // Transposing turns rows into columns, so t[0] gives clip x and t[3] clip w. The condition
        // -w <= x then reads t[3] + t[0] >= 0, and x <= w reads t[3] - t[0] >= 0.
        const glm::mat4 t = glm::transpose(m);
        for (int axis = 0; axis < 3; ++axis) {
            planes[2 * axis] = t[3] + t[axis];
            planes[2 * axis + 1] = t[3] - t[axis];
        }
        // Dividing by the normal's length turns the dot product into a distance, which can be
        // compared with a radius.
        for (Vec4& p : planes) p /= glm::length(Vec3(p));
    }
    // Errs towards drawing: a sphere near a corner of the view may pass though it is out of sight.
    // A centre 3 behind a plane is outside with radius 2, but kept with radius 4.
    bool Outside(Vec3 centre, float radius) const {
        for (const Vec4& p : planes)
            if (glm::dot(Vec3(p), centre) + p.w < -radius) return true;
        return false;
    }
};

GlesRenderer::GlesRenderer() = default;

GlesRenderer::~GlesRenderer() {
    // The members release their own GL objects after this body, so the context must stay current
    // until they are done.
    if (meshProgram_) glDeleteProgram(meshProgram_);
    if (instanceBuffer_) glDeleteBuffers(1, &instanceBuffer_);
}

bool GlesRenderer::Init(std::string* error, const std::string& cacheDir) {
    std::vector<uint32_t> extra(std::begin(kTextSymbols), std::end(kTextSymbols));
    const auto icons = IconCodepoints();
    extra.insert(extra.end(), icons.begin(), icons.end());
    std::string fontError;
    if (!font_.Load(FD_FONT_PATH, extra, &fontError, cacheDir))
        Log::Warning("render: " + fontError + "; texts are not drawn");

    meshProgram_ = BuildProgram("mesh", shaders::kMeshVertex, shaders::kMeshFragment, error);
    // Stops at the first part that fails, which leaves that part's message in error.
    if (!meshProgram_ || !target_.Init(error) || !particles_.Init(error) || !glow_.Init(error) ||
        !ui_.Init(font_, error))
        return false;
    const auto at = [&](const char* name) { return glGetUniformLocation(meshProgram_, name); };
    mesh_.viewProjection = at("uViewProjection");
    mesh_.toLight = at("uToLight");
    mesh_.lightColor = at("uLightColor");
    mesh_.sky = at("uSky");
    mesh_.ground = at("uGround");
    mesh_.unlit = at("uUnlit");
    mesh_.eye = at("uEye");
    mesh_.rim = at("uRim");
    glGenBuffers(1, &instanceBuffer_);
    batches_.reserve(32);
    order_.reserve(32);
    glowOrder_.reserve(32);
    return true;
}

bool GlesRenderer::Collect(const MeshRenderer& r, bool blended, bool glow, bool coarse,
                           const ViewFrustum* view) {
    const MeshFilter* filter = r.filter();
    if (!filter || !filter->mesh) return false;
    const Transform& t = r.transform();
    const Vec3 s = t.lossyScale();
    if (view) {
        // What lies wholly outside the view costs the vertex stage nothing.
        const Bounds& b = filter->mesh->bounds;
        const Vec3 centre = t.TransformPoint(b.center);
        // The scaled box fits in this sphere at any rotation: extents of (1, 2, 2) at scale 2
        // become (2, 4, 4), a reach of 6.
        const float reach = glm::length(b.extents() * glm::abs(s));
        if (view->Outside(centre, reach)) return false;
    }
    const GlesMeshCache::Entry* e =
        meshes_.Get(coarse && filter->mesh->coarse ? filter->mesh->coarse : filter->mesh);
    if (!e) return false;
    // The glow pass ignores the material, so lit and unlit renderers of one mesh share a glow
    // batch.
    const bool unlit = glow || (!r.material.empty() && r.material == "Unlit");
    // Few meshes and materials: a short walk finds the batch.
    Batch* batch = nullptr;
    // Batches from batchesUsed_ on are left over from earlier frames and must not be matched.
    for (size_t i = 0; i < batchesUsed_; ++i) {
        Batch& b = batches_[i];
        if (b.mesh == e && b.unlit == unlit && b.blended == blended && b.glow == glow) {
            batch = &b;
            break;
        }
    }
    if (!batch) {
        // Growing can move the batches, so the pointer is taken afterwards. Clearing the instances
        // of a reused batch keeps their memory.
        if (batchesUsed_ == batches_.size()) batches_.emplace_back();
        batch = &batches_[batchesUsed_++];
        batch->mesh = e;
        batch->unlit = unlit;
        batch->blended = blended;
        batch->glow = glow;
        batch->instances.clear();
    }

    const glm::mat3 rotation = glm::mat3_cast(t.rotation());
    glm::mat4 model(rotation);
    // Scaling the columns applies the scale before the rotation, along the mesh's own axes.
    model[0] *= s.x, model[1] *= s.y, model[2] *= s.z;
    model[3] = Vec4(t.position(), 1);
    // The first three columns' w (0 in an affine matrix) carries 1 / s^2 for the shader's
    // normal matrix: the inverse scale; a flattened axis keeps its normals flat.
    const auto invSquare = [](float v) { return std::abs(v) > 1e-8f ? 1.0f / (v * v) : 0.0f; };
    // A scale of 2 stores 0.25; one near zero stores 0 rather than dividing by it.
    model[0].w = invSquare(s.x), model[1].w = invSquare(s.y), model[2].w = invSquare(s.z);
    Instance& in = batch->instances.emplace_back();
    std::memcpy(in.model, glm::value_ptr(model), sizeof in.model);
    if (glow) {
        // Added light: the colour's strength is its opacity times the glow, plus its own light.
        const Vec3 c = (Vec3(r.color) * r.color.w + r.emissive) * r.glow;
        // The glow pass adds colours without weighing them by alpha, so the opacity is already
        // multiplied in: red 0.5 at opacity 0.5 with emissive 0.1 and glow 2 gives (0.25 + 0.1) *
        // 2 = 0.7.
        const Vec4 out(c, 1);
        std::memcpy(in.color, glm::value_ptr(out), sizeof in.color);
        std::memset(in.emissive, 0, sizeof in.emissive);
    } else {
        std::memcpy(in.color, glm::value_ptr(r.color), sizeof in.color);
        const Vec4 emissive(r.emissive, r.rim);
        std::memcpy(in.emissive, glm::value_ptr(emissive), sizeof in.emissive);
    }
    return true;
}

void GlesRenderer::DrawBatch(const Batch& b) {
    glUniform1f(mesh_.unlit, b.unlit ? 1.0f : 0.0f);
    glBindVertexArray(b.mesh->vao);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
    const GLsizei stride = sizeof(Instance);
    // OpenGL ES 3.0 has no draw call that starts at a later instance, so the attribute pointers
    // are moved instead. An instance takes 96 bytes, so a batch whose first is 10 starts at byte
    // 960. The pointers are stored in the mesh's vertex array, which several batches may share,
    // and so are set again at each draw.
    const size_t base = b.first * sizeof(Instance);
    const auto attribute = [&](GLuint location, GLint size, size_t offset) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + offset));
        // A divisor of 1 advances the attribute once per instance instead of once per vertex.
        glVertexAttribDivisor(location, 1);
    };
    // A matrix attribute fills one location per column, here 2 to 5.
    for (GLuint c = 0; c < 4; ++c)
        attribute(2 + c, 4, offsetof(Instance, model) + c * 4 * sizeof(float));
    attribute(6, 4, offsetof(Instance, color));
    attribute(7, 4, offsetof(Instance, emissive));
    glDrawElementsInstanced(GL_TRIANGLES, b.mesh->indexCount, GL_UNSIGNED_INT, nullptr,
                            GLsizei(b.instances.size()));
    ++drawCalls_;
}

void GlesRenderer::DrawScene(const RenderSystem& render, Camera& camera, const QualitySettings& q) {
    const glm::mat4 viewProjection = camera.ProjectionMatrix() * camera.ViewMatrix();

    const Light* light = nullptr;
    for (const Light* l : render.lights())
        if (Drawable(*l)) {
            light = l;
            break;
        }

    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);

    glUseProgram(meshProgram_);
    glUniformMatrix4fv(mesh_.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform3fv(mesh_.eye, 1, glm::value_ptr(camera.transform().position()));
    glUniform1f(mesh_.rim, q.rimLight ? 1.0f : 0.0f);
    if (light) {
        const Vec3 lc = Vec3(light->color) * light->intensity;
        // Negated, as the shader takes the direction towards the light.
        glUniform3fv(mesh_.toLight, 1, glm::value_ptr(-glm::normalize(light->direction())));
        glUniform3fv(mesh_.lightColor, 1, glm::value_ptr(lc));
        glUniform3fv(mesh_.sky, 1, glm::value_ptr(kSky));
        glUniform3fv(mesh_.ground, 1, glm::value_ptr(kGround));
    } else {
        // Uniforms keep their values between frames, so a light that has gone must be overwritten
        // with black.
        glUniform3f(mesh_.toLight, 0, 1, 0);
        glUniform3f(mesh_.lightColor, 0, 0, 0);
        glUniform3fv(mesh_.sky, 1, glm::value_ptr(kSkyNoLight));
        glUniform3fv(mesh_.ground, 1, glm::value_ptr(kGroundNoLight));
    }

    // Gather every renderer into its batch, then upload all instances at once.
    const bool glows = q.glowDivisor > 0;
    const ViewFrustum view(viewProjection);
    batchesUsed_ = 0;
    for (const MeshRenderer* r : render.renderers()) {
        if (!Drawable(*r) || r->color.w <= 0) continue;
        // The glow copy is collected only after the first call accepted the renderer, so it passes
        // no view and skips a second culling test.
        if (Collect(*r, r->color.w < 1, false, q.coarseMeshes, &view) && glows && r->glow > 0)
            Collect(*r, false, true, q.coarseMeshes, nullptr);
    }
    order_.clear();
    glowOrder_.clear();
    // Two sweeps put opaque batches first and keep creation order within each group: opaque,
    // blended, opaque becomes 0, 2, 1.
    for (int blended = 0; blended < 2; ++blended)
        for (size_t i = 0; i < batchesUsed_; ++i)
            if (!batches_[i].glow && batches_[i].blended == bool(blended)) order_.push_back(i);
    for (size_t i = 0; i < batchesUsed_; ++i)
        if (batches_[i].glow) glowOrder_.push_back(i);
    upload_.clear();
    // Glow instances go behind the scene's in the same buffer, so DrawGlow needs no upload.
    // Batches of 3 and 5 instances get first 0 and 3.
    for (const std::vector<size_t>* list : {&order_, &glowOrder_})
        for (size_t i : *list) {
            Batch& b = batches_[i];
            b.first = upload_.size();
            upload_.insert(upload_.end(), b.instances.begin(), b.instances.end());
        }
    if (!upload_.empty())
        StreamVertices(instanceBuffer_, instanceBytes_, upload_.data(),
                       upload_.size() * sizeof(Instance));

    bool blending = false;
    for (size_t i : order_) {
        const Batch& b = batches_[i];
        // Since order_ holds the blended batches last, one switch is enough. Depth writes go off
        // so that a see-through mesh does not hide what is drawn after it, while the depth test
        // still hides it behind opaque ones.
        if (b.blended && !blending) {
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
            blending = true;
        }
        DrawBatch(b);
    }
    // The particles need this state too when no blended batch has set it.
    if (!blending) {
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
    }
    glBindVertexArray(0);

    glDisable(GL_CULL_FACE);
    particles_.Draw(render, viewProjection, camera.transform().right(), camera.transform().up());
    if (particles_.lastCount() > 0) ++drawCalls_;
    glDepthMask(GL_TRUE);
    glDisable(GL_DEPTH_TEST);
}

// What glows, drawn again as added light into the small glow target and blurred; depth is
// not kept there, so a glow shows a little through what stands in front, as light would.
void GlesRenderer::DrawGlow(Camera& camera, const QualitySettings& q, int sceneW, int sceneH) {
    // A tiny scene still gets a target of at least one pixel; 1280 x 720 with divisor 4 gives 320
    // x 180. The divisor must be above zero, which Render checks before calling.
    const int gw = std::max(1, sceneW / q.glowDivisor), gh = std::max(1, sceneH / q.glowDivisor);
    glow_.Begin(gw, gh);
    glowPixels_ = {float(gw), float(gh)};
    const glm::mat4 viewProjection = camera.ProjectionMatrix() * camera.ViewMatrix();
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    if (!glowOrder_.empty()) {
        glUseProgram(meshProgram_);
        // DrawScene sets the rim again each frame, so switching it off here does not last.
        glUniform1f(mesh_.rim, 0.0f);
        for (size_t i : glowOrder_) DrawBatch(batches_[i]);
        glBindVertexArray(0);
    }
    // Particle colours are not multiplied by their opacity beforehand as the mesh ones are, so the
    // blend does it.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    if (particles_.Redraw(viewProjection, kParticleGlow)) ++drawCalls_;
    drawCalls_ += glow_.Blur(q.glowBlurs);
    glDepthMask(GL_TRUE);
}

void GlesRenderer::Render(const World& world, Vec2 drawableSize) {
    const int w = int(drawableSize.x), h = int(drawableSize.y);
    // Without an area nothing is drawn, and the last frame's figures stay as they were.
    if (w <= 0 || h <= 0) return;
    ++frames_;
    drawCalls_ = 0;
    const QualitySettings quality = QualityForLevel(world.qualityLevel());

    // Render only reads the world: the step keeps the cameras' aspect in step with the screen.
    RenderSystem* render = world.Get<RenderSystem>();
    Camera* camera = render ? Camera::Main(world) : nullptr;

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, w, h);
    // Clears obey the scissor test and the depth mask, so both are reset first.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    const Vec4 clear = camera ? camera->clearColor : Vec4(0, 0, 0, 1);
    glClearColor(clear.x, clear.y, clear.z, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    scenePixels_ = {0, 0};
    glowPixels_ = {0, 0};
    if (camera) {
        // Rounded to the nearest pixel: a width of 1001 at scale 0.5 gives 501.
        const int sw = std::max(1, int(std::lround(float(w) * quality.resolutionScale)));
        const int sh = std::max(1, int(std::lround(float(h) * quality.resolutionScale)));
        const bool reduced = sw < w || sh < h;
        // Samples are asked for at full size only; a reduced scene goes offscreen without them.
        const int samples = targetMultisampling_ && !reduced ? quality.msaaSamples : 0;
        const bool offscreen = reduced || samples > 0;
        if (offscreen) {
            target_.Bind(sw, sh, samples);
            // The clear above reached only the window, so the offscreen target needs its own.
            glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        }
        DrawScene(*render, *camera, quality);
        const bool glows = quality.glowDivisor > 0;
        if (glows) DrawGlow(*camera, quality, sw, sh);
        // DrawGlow leaves its small target bound, so the window must be bound again even if the
        // scene went straight to it.
        if (offscreen || glows) {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            glViewport(0, 0, w, h);
        }
        // Blending is off so the scene replaces the window's content. The glow comes after, or
        // this copy would cover it.
        if (offscreen) {
            glDisable(GL_BLEND);
            target_.Present();
            ++drawCalls_;
        }
        if (glows) {
            glow_.Composite(quality.glowStrength);
            ++drawCalls_;
        }
        scenePixels_ = {float(sw), float(sh)};
    }

    if (UiSystem* ui = world.Get<UiSystem>()) {
        // A frame without a camera skips the 3D pass, so the UI sets all the state it needs
        // itself.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        ui_.SetOverlay(overlay_);
        ui_.Draw(*ui, drawableSize, &world, camera);
        if (ui_.lastQuadCount() > 0) ++drawCalls_;
    }
    // About every ten seconds at 60 frames a second. It waits until the draws are over because the
    // batches point at cache entries.
    if (frames_ % 600 == 0) meshes_.Collect();
    CheckErrors();
}

void GlesRenderer::CheckErrors() {
#ifdef NDEBUG
    if (frames_ > 3) return;  // asking the driver costs a little; the first frames say enough
#endif
    // Each call returns one recorded error and clears it, so the loop runs until none is left. All
    // are counted, but only the first 8 are logged.
    for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
        if (glErrors_++ < 8) {
            char code[16];
            std::snprintf(code, sizeof code, "0x%04X", unsigned(e));
            Log::Warning(std::string("render: GL error ") + code + " in frame " +
                         std::to_string(frames_));
        }
    }
}

}  // namespace engine
