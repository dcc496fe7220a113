// Paths: named polylines in world space that objects can be moved along.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine {

class Paths {
  public:
    // Registering a name again replaces its points.
    void Register(std::string name, std::vector<Vec3> points);
    // Null when no path has that name.
    const std::vector<Vec3>* Find(std::string_view name) const;
    void Clear() { paths_.clear(); }

  private:
    std::map<std::string, std::vector<Vec3>, std::less<>> paths_;
};

}  // namespace engine
