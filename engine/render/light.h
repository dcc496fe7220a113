// Light: a directional light shining along its object's forward (+Z) axis.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Light : public Component {
  public:
    Vec4 color{1, 1, 1, 1};
    float intensity = 1;

    Vec3 direction() const;  // world direction the light travels

  protected:
    void OnAttached() override;
    void OnDetached() override;
};

}  // namespace engine
