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
    // Light of its own, added after the shading: a state shown in light, a hit's flash.
    Vec3 emissive{0, 0, 0};
    // Bright edges where a lit surface turns away from the camera, so the outline reads
    // against a dark ground (0: none; drawn at the levels that have rim light).
    float rim = 0;
    // Strength in the glow (bloom) pass of the levels that have one (0: does not glow).
    float glow = 0;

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
