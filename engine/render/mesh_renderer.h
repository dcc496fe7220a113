// MeshFilter (which mesh an object shows) and MeshRenderer (how it is drawn).
#pragma once

#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/render/mesh.h"

namespace engine {

class MeshFilter : public Component {
  public:
    // Engine kind bit 8 (the render layer's range): found without RTTI.
    static constexpr uint32_t kKind = 1u << 8;
    using KindClass = MeshFilter;
    MeshFilter() { AddEngineKinds(kKind); }
    explicit MeshFilter(std::shared_ptr<Mesh> m) : mesh(std::move(m)) { AddEngineKinds(kKind); }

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

    // The MeshFilter on the same object, found once (components live as long as their object).
    const MeshFilter* filter() const {
        if (!filter_) filter_ = GetComponent<MeshFilter>();
        return filter_;
    }

  protected:
    void OnAttached() override;
    void OnDetached() override;

  private:
    mutable const MeshFilter* filter_ = nullptr;
};

}  // namespace engine
