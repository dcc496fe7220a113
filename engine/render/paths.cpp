// Paths: the name table.
#include "engine/render/paths.h"

namespace engine {

// A pointer from an earlier Find of this name stays valid, but then sees the new points.
void Paths::Register(std::string name, std::vector<Vec3> points) {
    paths_[std::move(name)] = std::move(points);
}

const std::vector<Vec3>* Paths::Find(std::string_view name) const {
    auto it = paths_.find(name);
    return it == paths_.end() ? nullptr : &it->second;
}

}  // namespace engine
