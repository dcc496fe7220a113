// Particles as camera-facing quads: every live particle of every active system, one batch.
#pragma once

#include <GLES3/gl3.h>

#include <glm/mat4x4.hpp>
#include <string>
#include <vector>

#include "engine/backend/shared/gles_util.h"
#include "engine/core/math.h"

namespace engine {

class RenderSystem;

class GlesParticles {
  public:
    GlesParticles() = default;
    // Needs the GL context current.
    ~GlesParticles();
    GlesParticles(const GlesParticles&) = delete;
    GlesParticles& operator=(const GlesParticles&) = delete;

    bool Init(std::string* error);
    // Blending on, depth test on, depth writes off: the caller sets that state.
    // `right` and `up` are the camera's world axes.
    void Draw(const RenderSystem& render, const glm::mat4& viewProjection, Vec3 right, Vec3 up);

    // Draws the quads of the last Draw again (for the glow pass; the caller sets blending).
    // False when there were none.
    bool Redraw(const glm::mat4& viewProjection, float alpha);

    size_t lastCount() const { return count_; }

  private:
    struct Vertex {
        float x, y, z;
        float cx, cy;  // corner, -1..1
        uint8_t r, g, b, a;
    };

    GLuint program_ = 0;
    GLint viewProjection_ = -1, alpha_ = -1;
    GLuint vao_ = 0, vbo_ = 0;
    size_t vboBytes_ = 0;
    QuadIndices indices_;
    std::vector<Vertex> vertices_;
    size_t count_ = 0;
};

}  // namespace engine
