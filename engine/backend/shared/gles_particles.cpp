// Particle batch: quads built on the CPU facing the camera, streamed each frame.
#include "engine/backend/shared/gles_particles.h"

#include <cstddef>
#include <glm/gtc/type_ptr.hpp>

#include "engine/backend/shared/gles_shaders.h"
#include "engine/core/game_object.h"
#include "engine/render/particle_system.h"
#include "engine/render/render_system.h"

namespace engine {

namespace {

// Turns the particles of the active systems into one indexed batch of quads. Draw builds four
// vertices per visible particle on the CPU, streams them and draws; Redraw repeats those buffers
// with another matrix or opacity, so it must follow the Draw whose quads it shows. The count left
// by Draw links the two. Colours are packed into bytes with rounding, so 0.5 becomes 128.
uint8_t ToByte(float v) {
    return uint8_t(Clamp01(v) * 255.0f + 0.5f);
}

}  // namespace

GlesParticles::~GlesParticles() {
    if (program_) glDeleteProgram(program_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool GlesParticles::Init(std::string* error) {
    program_ =
        BuildProgram("particles", shaders::kParticleVertex, shaders::kParticleFragment, error);
    if (!program_) return false;
    viewProjection_ = glGetUniformLocation(program_, "uViewProjection");
    alpha_ = glGetUniformLocation(program_, "uAlpha");
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    // The vertex array records the attribute layout, the vertex buffer behind it and the index
    // buffer, so Redraw needs to bind nothing else.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, cx)));
    glEnableVertexAttribArray(2);
    // Normalised: a byte of 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex),
                          reinterpret_cast<const void*>(offsetof(Vertex, r)));
    indices_.Bind(256);
    glBindVertexArray(0);
    vertices_.reserve(256 * 4);
    return true;
}

void GlesParticles::Draw(const RenderSystem& render, const glm::mat4& viewProjection, Vec3 right,
                         Vec3 up) {
    vertices_.clear();
    for (const ParticleSystem* ps : render.particleSystems()) {
        if (!ps->isActiveAndEnabled() || ps->gameObject().destroyRequested()) continue;
        for (const Particle& p : ps->particles()) {
            const Vec4& c = p.color;
            if (c.w <= 0 || p.size <= 0) continue;
            // Half the size each way: a particle of size 2 reaches 1 unit from its centre along
            // each camera axis.
            const Vec3 r = right * (p.size * 0.5f), u = up * (p.size * 0.5f);
            const uint8_t cr = ToByte(c.x), cg = ToByte(c.y), cb = ToByte(c.z), ca = ToByte(c.w);
            const Vec3 corners[4] = {p.position - r - u, p.position + r - u, p.position + r + u,
                                     p.position - r + u};
            const float cx[4] = {-1, 1, 1, -1}, cy[4] = {-1, -1, 1, 1};
            for (int i = 0; i < 4; ++i)
                vertices_.push_back(
                    {corners[i].x, corners[i].y, corners[i].z, cx[i], cy[i], cr, cg, cb, ca});
        }
    }
    // Set before the early return, so after a frame without particles Redraw draws nothing instead
    // of repeating old quads.
    count_ = vertices_.size() / 4;
    if (count_ == 0) return;
    glUseProgram(program_);
    glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection));
    // Redraw leaves its own opacity in the program, so full strength is set again here.
    glUniform1f(alpha_, 1.0f);
    glBindVertexArray(vao_);
    StreamVertices(vbo_, vboBytes_, vertices_.data(), vertices_.size() * sizeof(Vertex));
    indices_.Bind(count_);
    // Six indices for four vertices: 10 particles make 40 vertices and 60 indices.
    glDrawElements(GL_TRIANGLES, GLsizei(count_ * 6), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
}

bool GlesParticles::Redraw(const glm::mat4& viewProjection, float alpha) {
    if (count_ == 0) return false;
    glUseProgram(program_);
    glUniformMatrix4fv(viewProjection_, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniform1f(alpha_, alpha);
    glBindVertexArray(vao_);
    glDrawElements(GL_TRIANGLES, GLsizei(count_ * 6), GL_UNSIGNED_INT, nullptr);
    glBindVertexArray(0);
    return true;
}

}  // namespace engine
