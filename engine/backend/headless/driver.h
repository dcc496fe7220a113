// Drives a headless engine the way a player would: find a button, press and release on it.
#pragma once

#include <string_view>

#include "engine/backend/headless/headless_platform.h"
#include "engine/runtime/engine.h"

namespace engine {

class HeadlessDriver {
  public:
    HeadlessDriver(Engine& engine, HeadlessPlatform& platform)
        : engine_(engine), platform_(platform) {}

    // Presses and releases the pointer on the widget's centre, then runs one step.
    // False when the widget is absent or not laid out on screen.
    bool Click(GameObject* widget);
    // The active button whose label reads `label`, clicked as above.
    bool ClickButton(std::string_view label);
    // The pointer held at a screen point for `steps` steps, then released.
    void Hold(Vec2 point, int steps);

  private:
    Engine& engine_;
    HeadlessPlatform& platform_;
};

}  // namespace engine
