// An offscreen target for the 3D pass: at a reduced resolution (a texture, stretched over the
// screen with linear filtering), or multisampled at full size (resolved by a blit) when the
// window itself has no multisampling.
#pragma once

#include <GLES3/gl3.h>

#include <string>

namespace engine {

class GlesSceneTarget {
  public:
    GlesSceneTarget() = default;
    // Needs the GL context current.
    ~GlesSceneTarget();
    GlesSceneTarget(const GlesSceneTarget&) = delete;
    GlesSceneTarget& operator=(const GlesSceneTarget&) = delete;

    bool Init(std::string* error);
    // Binds a target of this size and sample count (re-created when they change), viewport
    // set. Multisampled targets must match the screen's size.
    void Bind(int width, int height, int samples);
    // Puts the target on the default framebuffer, whose viewport covers the screen.
    void Present() const;

    int width() const { return width_; }
    int height() const { return height_; }

  private:
    void Release();

    GLuint program_ = 0;
    GLuint vao_ = 0;
    GLuint fbo_ = 0, color_ = 0, depth_ = 0, msaaColor_ = 0;
    int width_ = 0, height_ = 0, samples_ = 0;
    GLenum msaaFormat_ = GL_RGBA8;  // a resolve blit needs the default framebuffer's format
};

}  // namespace engine
