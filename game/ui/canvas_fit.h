// CanvasFit: on a scene's interface root, makes its canvas fit the whole reference layout in
// the window: a window narrower than the reference shape scales by its width, a wider one by
// its height. So every layout built for the reference screen keeps its gaps at any shape,
// and a small or portrait window shows the interface smaller as a whole, never overlapping.
// A scene built in a touch layout sets `touch`: its reference is then the screen itself in
// touch units (TouchScreen), so its sizes hold in logical pixels.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

class CanvasFit : public engine::Component {
  public:
    void Awake() override { Fit(); }
    void Update() override { Fit(); }
    void Fit();

    bool touch = false;

  private:
    engine::Vec2 built_{0, 0};  // the touch units the scene was laid out in
};
