// Program building and the shared quad index buffer.
#include "engine/backend/shared/gles_util.h"

#include <algorithm>
#include <cstddef>
#include <vector>

namespace engine {

namespace {

// Builds shader programs and manages the growing buffers behind batched quads. Compile hands its
// log to BuildProgram, which returns 0 on failure and passes the text on. QuadIndices and
// StreamVertices grow by doubling and do not shrink, so a steady load soon stops enlarging them.
GLuint Compile(GLenum type, const char* source, std::string& log) {
    const GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buf[2048] = {};
        glGetShaderInfoLog(s, sizeof buf, nullptr, buf);
        log = buf;
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

// The caller owns the returned program. The error text is written only on failure, and error may
// be null.
GLuint BuildProgram(const char* name, const char* vertexSource, const char* fragmentSource,
                    std::string* error) {
    std::string log;
    const GLuint vs = Compile(GL_VERTEX_SHADER, vertexSource, log);
    // Skipped after a vertex failure, so the log keeps that first message.
    const GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, fragmentSource, log) : 0;
    GLuint program = 0;
    if (vs && fs) {
        program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        glLinkProgram(program);
        GLint ok = 0;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (!ok) {
            char buf[2048] = {};
            glGetProgramInfoLog(program, sizeof buf, nullptr, buf);
            log = buf;
            glDeleteProgram(program);
            program = 0;
        }
    }
    // A linked program keeps its attached shaders alive until it is deleted itself.
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    if (!program && error) *error = std::string("shader '") + name + "': " + log;
    return program;
}

QuadIndices::~QuadIndices() {
    if (buffer_) glDeleteBuffers(1, &buffer_);
}

// Leaves the buffer bound even when nothing grows; callers draw straight afterwards.
void QuadIndices::Bind(size_t quads) {
    if (!buffer_) glGenBuffers(1, &buffer_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffer_);
    if (quads <= quads_) return;
    // From 1024 quads, a request for 1500 gives 2048.
    size_t n = quads_ ? quads_ : 256;
    while (n < quads) n *= 2;
    std::vector<GLuint> indices(n * 6);
    for (size_t q = 0; q < n; ++q) {
        const auto v = GLuint(q * 4);
        // Two triangles share the diagonal from corner 0 to 2; quad 1 gives 4, 5, 6, 4, 6, 7.
        const GLuint quad[6] = {v, v + 1, v + 2, v, v + 2, v + 3};
        std::copy(quad, quad + 6, indices.begin() + std::ptrdiff_t(q * 6));
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices.size() * sizeof(GLuint)),
                 indices.data(), GL_STATIC_DRAW);
    quads_ = n;
}

void StreamVertices(GLuint buffer, size_t& capacityBytes, const void* data, size_t bytes) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    if (bytes > capacityBytes) {
        size_t n = capacityBytes ? capacityBytes : 64 * 1024;
        while (n < bytes) n *= 2;
        // The caller keeps this size between calls, one per buffer. A first upload of 100000 bytes
        // sets it to 131072.
        capacityBytes = n;
    }
    // Orphaning the old storage lets the driver keep drawing last frame's data meanwhile.
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(capacityBytes), nullptr, GL_STREAM_DRAW);
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(bytes), data);
}

}  // namespace engine
