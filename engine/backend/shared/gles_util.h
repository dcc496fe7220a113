// Small OpenGL ES 3 helpers shared by the render passes: programs and quad index buffers.
#pragma once

#include <GLES3/gl3.h>

#include <string>

namespace engine {

// Compiles and links a program; 0 (and the driver's log in *error) on failure.
GLuint BuildProgram(const char* name, const char* vertexSource, const char* fragmentSource,
                    std::string* error);

// An element buffer of 0,1,2 0,2,3 per quad, grown (never shrunk) to the largest batch.
class QuadIndices {
  public:
    ~QuadIndices();
    // Binds the buffer to the current vertex array, holding at least `quads` quads.
    void Bind(size_t quads);

  private:
    GLuint buffer_ = 0;
    size_t quads_ = 0;
};

// Uploads `bytes` into a stream vertex buffer, growing it by doubling so a warm frame
// reallocates nothing.
void StreamVertices(GLuint buffer, size_t& capacityBytes, const void* data, size_t bytes);

}  // namespace engine
