// Glow target: two textures at a fraction of the 3D pass, blurred back and forth.
#include "engine/backend/shared/gles_glow.h"

#include "engine/backend/shared/gles_shaders.h"
#include "engine/backend/shared/gles_util.h"
#include "engine/core/log.h"

namespace engine {

// Draws a soft halo in three steps: Begin clears the first of two small textures and binds it for
// drawing, Blur sends the picture back and forth between the two, and Composite adds the first one
// to the framebuffer then bound. Init must succeed beforehand, as the later steps use its
// programs, and Begin must come before Blur, which divides by the size Begin stored. Blur leaves
// the small target and its viewport in force, so the caller has to bind its own framebuffer and
// viewport again before Composite.
GlesGlow::~GlesGlow() {
    Release();
    if (blur_) glDeleteProgram(blur_);
    if (add_) glDeleteProgram(add_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool GlesGlow::Init(std::string* error) {
    blur_ = BuildProgram("glow blur", shaders::kBlitVertex, shaders::kGlowBlurFragment, error);
    if (!blur_) return false;
    add_ = BuildProgram("glow add", shaders::kBlitVertex, shaders::kGlowAddFragment, error);
    if (!add_) return false;
    // glUniform calls act on the program in use, so each program is selected before its sampler is
    // pointed at unit 0.
    glUseProgram(blur_);
    glUniform1i(glGetUniformLocation(blur_, "uSource"), 0);
    blurStep_ = glGetUniformLocation(blur_, "uStep");
    glUseProgram(add_);
    glUniform1i(glGetUniformLocation(add_, "uGlow"), 0);
    addStrength_ = glGetUniformLocation(add_, "uStrength");
    glGenVertexArrays(1, &vao_);
    return true;
}

// Clearing the names lets this run twice and makes the next Begin rebuild, through its test of the
// first framebuffer. The programs do not depend on the size and stay.
void GlesGlow::Release() {
    for (int i = 0; i < 2; ++i) {
        if (fbo_[i]) glDeleteFramebuffers(1, &fbo_[i]);
        if (color_[i]) glDeleteTextures(1, &color_[i]);
        fbo_[i] = color_[i] = 0;
    }
    width_ = height_ = 0;
}

void GlesGlow::Begin(int width, int height) {
    if (width != width_ || height != height_ || !fbo_[0]) {
        Release();
        for (int i = 0; i < 2; ++i) {
            glGenTextures(1, &color_[i]);
            glBindTexture(GL_TEXTURE_2D, color_[i]);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         nullptr);
            // The default minifying filter expects mipmaps, which these textures lack. Clamping
            // stops the blur from pulling in light from the opposite edge.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glGenFramebuffers(1, &fbo_[i]);
            glBindFramebuffer(GL_FRAMEBUFFER, fbo_[i]);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_[i],
                                   0);
            if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
                Log::Warning("render: the glow target is incomplete");
        }
        width_ = width;
        height_ = height;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_[0]);
    glViewport(0, 0, width_, height_);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT);
}

int GlesGlow::Blur(int passes) {
    glDisable(GL_BLEND);
    glDisable(GL_DEPTH_TEST);
    glUseProgram(blur_);
    glBindVertexArray(vao_);
    glActiveTexture(GL_TEXTURE0);
    int calls = 0;
    for (int p = 0; p < passes; ++p) {
        // Each pass spreads further than the last.
        const float reach = float(1 + p);
        for (int axis = 0; axis < 2; ++axis) {
            // Axis 0 reads texture 0 and writes 1, axis 1 goes back, so no texture is read while
            // it is being drawn into.
            const int from = axis, to = 1 - axis;
            glBindFramebuffer(GL_FRAMEBUFFER, fbo_[to]);
            glBindTexture(GL_TEXTURE_2D, color_[from]);
            // The step is in texture coordinates: the second pass on a target 320 wide moves 2 /
            // 320 = 0.00625 sideways and nothing vertically.
            glUniform2f(blurStep_, axis == 0 ? reach / float(width_) : 0.0f,
                        axis == 1 ? reach / float(height_) : 0.0f);
            glDrawArrays(GL_TRIANGLES, 0, 3);
            ++calls;
        }
    }
    glBindVertexArray(0);
    return calls;
}

void GlesGlow::Composite(float strength) const {
    glDisable(GL_DEPTH_TEST);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE);
    glUseProgram(add_);
    glUniform1f(addStrength_, strength);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, color_[0]);  // every pass ends back in the first texture
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

}  // namespace engine
