// Offscreen target for the 3D pass at a resolution scale.
#include "engine/backend/shared/gles_scene_target.h"

#include "engine/backend/shared/gles_shaders.h"
#include "engine/backend/shared/gles_util.h"
#include "engine/core/log.h"

namespace engine {

// Renders the 3D pass into an offscreen framebuffer and then copies the result out of it. Init
// must succeed first, since it builds the copy program and reads the window's colour format. In a
// frame, Bind creates or reuses the target, the scene is drawn, and Present shows it. The sample
// count picks the path through both: zero gives a texture that Present samples, more gives a
// renderbuffer that Present resolves, so samples_ must describe the attachments that exist.
GlesSceneTarget::~GlesSceneTarget() {
    Release();
    if (program_) glDeleteProgram(program_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool GlesSceneTarget::Init(std::string* error) {
    program_ = BuildProgram("blit", shaders::kBlitVertex, shaders::kBlitFragment, error);
    if (!program_) return false;
    glUseProgram(program_);
    glUniform1i(glGetUniformLocation(program_, "uScene"), 0);
    glGenVertexArrays(1, &vao_);  // the blit reads no attributes, but ES wants a bound array
    // These values stand if a query fails and writes nothing, which then selects GL_RGB8.
    GLint red = 8, alpha = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK,
                                          GL_FRAMEBUFFER_ATTACHMENT_RED_SIZE, &red);
    glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_BACK,
                                          GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &alpha);
    msaaFormat_ = red == 10 ? GL_RGB10_A2 : (alpha > 0 ? GL_RGBA8 : GL_RGB8);
    return true;
}

void GlesSceneTarget::Release() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (color_) glDeleteTextures(1, &color_);
    if (depth_) glDeleteRenderbuffers(1, &depth_);
    if (msaaColor_) glDeleteRenderbuffers(1, &msaaColor_);
    // Zeroed names make a second call harmless and make Bind rebuild. The program and vertex array
    // stay, as they do not depend on the size.
    fbo_ = color_ = depth_ = msaaColor_ = 0;
    width_ = height_ = samples_ = 0;
}

void GlesSceneTarget::Bind(int width, int height, int samples) {
    // The fbo_ test forces a build even when the arguments equal the zeroed fields.
    if (width != width_ || height != height_ || samples != samples_ || !fbo_) {
        Release();
        glGenFramebuffers(1, &fbo_);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
        glGenRenderbuffers(1, &depth_);
        glBindRenderbuffer(GL_RENDERBUFFER, depth_);
        // With samples at 0 this allocates plain single-sample storage, so one call serves both
        // paths. Depth and colour need equal sample counts for a complete framebuffer.
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width,
                                         height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
        if (samples > 0) {
            glGenRenderbuffers(1, &msaaColor_);
            glBindRenderbuffer(GL_RENDERBUFFER, msaaColor_);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, msaaFormat_, width, height);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                      msaaColor_);
        } else {
            glGenTextures(1, &color_);
            glBindTexture(GL_TEXTURE_2D, color_);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         nullptr);
            // The default minifying filter expects mipmaps, and with level 0 alone the texture
            // could not be sampled.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
        }
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            Log::Warning("render: the offscreen scene target is incomplete");
        width_ = width;
        height_ = height;
        samples_ = samples;
    }
    // Runs on reuse too, because other passes may have changed the binding and viewport since.
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glViewport(0, 0, width_, height_);
}

void GlesSceneTarget::Present() const {
    // A multisample resolve cannot scale, hence the same rectangle on both sides.
    if (samples_ > 0) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, width_, height_, 0, 0, width_, height_, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return;
    }
    glUseProgram(program_);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, color_);
    glBindVertexArray(vao_);
    // No vertex data is read: kBlitVertex turns ids 0, 1 and 2 into clip corners (-1,-1), (3,-1)
    // and (-1,3).
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

}  // namespace engine
