// MeshFilter (which mesh an object shows) and MeshRenderer (how it is drawn).
#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/mesh.h"

namespace engine {

class MeshFilter : public Component {
  public:
    MeshFilter() = default;
    explicit MeshFilter(std::shared_ptr<Mesh> m) : mesh(std::move(m)) {}

    std::shared_ptr<Mesh> mesh;
};

// Drawn while active and enabled (Component::SetEnabled), with the mesh of its MeshFilter.
class MeshRenderer : public Component {
  public:
    MeshRenderer() = default;
    explicit MeshRenderer(const Vec4& c, std::string materialName = {})
        : color(c), material(std::move(materialName)) {}

    Vec4 color{1, 1, 1, 1};  // material colour, linear RGBA
    std::string material;    // shader/material name the backend understands; empty: lit colour

  protected:
    void OnAttached() override;
    void OnDetached() override;
};

}  // namespace engine
