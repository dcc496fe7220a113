// Mesh uploads: interleaved position and normal, 32-bit indices, bad triangles dropped.
#include "engine/backend/shared/gles_mesh_cache.h"

namespace engine {

// Keeps a vertex array and two buffers for each mesh address it is asked about. Get finds or makes
// the entry, has Upload fill it when it is new or out of date, and returns a pointer into the map.
// That pointer survives later insertions, but not a Collect that drops the entry because its mesh
// has died. Uploads share two scratch vectors, which keep their capacity from one mesh to the
// next.
GlesMeshCache::~GlesMeshCache() {
    for (auto& [key, e] : entries_) Free(e);
}

void GlesMeshCache::Free(Entry& e) {
    if (e.vao) glDeleteVertexArrays(1, &e.vao);
    if (e.vbo) glDeleteBuffers(1, &e.vbo);
    if (e.ibo) glDeleteBuffers(1, &e.ibo);
    e.vao = e.vbo = e.ibo = 0;
}

const GlesMeshCache::Entry* GlesMeshCache::Get(const std::shared_ptr<Mesh>& mesh) {
    if (!mesh) return nullptr;
    Entry& e = entries_[mesh.get()];
    // Neither pointer ordering before the other means both share one owner, which a bare address
    // cannot tell. Moving vertices while both counts stay the same does not cause an upload.
    const bool sameMesh =
        !e.mesh.owner_before(mesh) && !mesh.owner_before(e.mesh) && !e.mesh.expired();
    if (!e.vao || !sameMesh || e.vertexCount != mesh->vertices.size() ||
        e.triangleCount != mesh->triangleCount())
        Upload(e, mesh);
    // A mesh without usable triangles keeps its entry, so it is not uploaded again at each call.
    return e.indexCount > 0 ? &e : nullptr;
}

void GlesMeshCache::Upload(Entry& e, const std::shared_ptr<Mesh>& mesh) {
    ++uploads_;
    const Mesh& m = *mesh;
    e.mesh = mesh;
    e.vertexCount = m.vertices.size();
    e.triangleCount = m.triangleCount();

    // Meshes built without normals get them here; the engine's copy stays as it is.
    const std::vector<Vec3>* normals = &m.normals;
    Mesh withNormals;
    // A partial set counts as none, because the loop below reads one normal per vertex.
    if (m.normals.size() != m.vertices.size()) {
        withNormals.vertices = m.vertices;
        withNormals.triangles = m.triangles;
        withNormals.RecalculateNormals();
        normals = &withNormals.normals;
    }
    interleaved_.clear();
    interleaved_.reserve(m.vertices.size() * 6);
    for (size_t i = 0; i < m.vertices.size(); ++i) {
        const Vec3& p = m.vertices[i];
        const Vec3& n = (*normals)[i];
        interleaved_.insert(interleaved_.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    }
    // An index past the vertices would make the GPU read outside the buffer.
    indices_.clear();
    const auto count = uint32_t(m.vertices.size());
    // An unfinished triangle at the end is dropped: 7 indices give two triangles.
    for (size_t t = 0; t + 2 < m.triangles.size(); t += 3) {
        const uint32_t a = m.triangles[t], b = m.triangles[t + 1], c = m.triangles[t + 2];
        if (a < count && b < count && c < count) indices_.insert(indices_.end(), {a, b, c});
    }

    if (!e.vao) {
        glGenVertexArrays(1, &e.vao);
        glGenBuffers(1, &e.vbo);
        glGenBuffers(1, &e.ibo);
    }
    // The index buffer binding belongs to the bound vertex array, so the array is bound first.
    glBindVertexArray(e.vao);
    glBindBuffer(GL_ARRAY_BUFFER, e.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(interleaved_.size() * sizeof(float)),
                 interleaved_.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(indices_.size() * sizeof(uint32_t)),
                 indices_.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                          reinterpret_cast<const void*>(3 * sizeof(float)));
    glBindVertexArray(0);
    // Counts the indices kept, while triangleCount holds the mesh's own figure, so dropped
    // triangles do not look like a change to Get.
    e.indexCount = GLsizei(indices_.size());
}

void GlesMeshCache::Collect() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.mesh.expired()) {
            Free(it->second);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace engine
