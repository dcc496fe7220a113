// Meshes on the GPU: each engine Mesh is uploaded once, keyed by its address, and again
// when its vertex or triangle count changed or a new mesh took over the address.
#pragma once

#include <GLES3/gl3.h>

#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/render/mesh.h"

namespace engine {

class GlesMeshCache {
  public:
    struct Entry {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
        size_t vertexCount = 0, triangleCount = 0;
        std::weak_ptr<Mesh> mesh;  // tells a reused address from the mesh uploaded
    };

    GlesMeshCache() = default;
    // Needs the GL context current.
    ~GlesMeshCache();
    GlesMeshCache(const GlesMeshCache&) = delete;
    GlesMeshCache& operator=(const GlesMeshCache&) = delete;

    // The mesh ready to draw (position at location 0, normal at 1); null when it has no
    // triangles to draw.
    const Entry* Get(const std::shared_ptr<Mesh>& mesh);
    // Frees the GPU copies of meshes that no longer exist.
    void Collect();

    size_t size() const { return entries_.size(); }
    int uploads() const { return uploads_; }

  private:
    void Upload(Entry& e, const std::shared_ptr<Mesh>& mesh);
    static void Free(Entry& e);

    std::unordered_map<const Mesh*, Entry> entries_;
    std::vector<float> interleaved_;
    std::vector<uint32_t> indices_;
    int uploads_ = 0;
};

}  // namespace engine
