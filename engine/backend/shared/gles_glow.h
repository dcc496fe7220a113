// Glow (bloom) of the bright things: what glows is drawn again, small, into a target of its
// own, blurred, and added over the scene. Only 8-bit colour targets (no float render targets,
// which WebGL 2 lacks without an extension).
#pragma once

#include <GLES3/gl3.h>

#include <string>

namespace engine {

class GlesGlow {
  public:
    GlesGlow() = default;
    // Needs the GL context current.
    ~GlesGlow();
    GlesGlow(const GlesGlow&) = delete;
    GlesGlow& operator=(const GlesGlow&) = delete;

    bool Init(std::string* error);
    // Binds the glow target at this size (re-created when it changes), cleared to black,
    // viewport set. What is drawn now glows.
    void Begin(int width, int height);
    // Blurs what was drawn, `passes` times (each a horizontal and a vertical pass). Returns
    // the draw calls it made.
    int Blur(int passes);
    // Adds the glow over the bound framebuffer, whose viewport covers the scene.
    void Composite(float strength) const;

    int width() const { return width_; }
    int height() const { return height_; }

  private:
    void Release();

    GLuint blur_ = 0, add_ = 0;
    GLint blurStep_ = -1, addStrength_ = -1;
    GLuint vao_ = 0;
    GLuint fbo_[2] = {0, 0}, color_[2] = {0, 0};
    int width_ = 0, height_ = 0;
};

}  // namespace engine
