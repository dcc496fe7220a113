// GameCamera: the mission camera; circles the tower while the pointer is held in an edge strip.
#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

class GameCamera : public engine::Component {
  public:
    // Width in screen pixels of the strips at the left and right edges that turn the camera.
    static constexpr float SCREEN_SIDE_BUTTONS = 45.0f;

    engine::Vec3 offset{0, 6, -12};  // position at orbit angle 0, from the world origin
    float currentX = 0;              // orbit angle about the vertical, degrees; never wrapped
    float sensitivity = 90;          // degrees per second

    // Engine time, not the game clock: it still turns after a defeat has stopped the game.
    void Update() override;
    // Places the camera for the current angle and looks at the middle of the tower.
    void Place();
};
