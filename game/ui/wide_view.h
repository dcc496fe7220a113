// WideView: on a camera, keeps at least the width of view its scene was made for. A window
// narrower than that shape (a phone held upright) widens the vertical field of view instead of
// cutting off the sides, so every station of the hub stays on screen.
#pragma once

#include "engine/core/component.h"

class WideView : public engine::Component {
  public:
    float designAspect = 16.0f / 9.0f;  // the shape the camera's field of view was chosen for
    float maxFieldOfView = 120;         // degrees, vertical

    void Start() override;
    void Update() override { Fit(); }
    void Fit();

  private:
    float designFieldOfView_ = 60;
};
