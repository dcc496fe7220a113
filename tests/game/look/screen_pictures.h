// The layout tests' one way to check a screen and picture it: every layout fault fails the
// test under the screen's name, and with FD_PICTURES_DIR naming a folder the picture is
// written there as <name>-<W>x<H>.png.
#pragma once

#include <memory>
#include <string>

#include "engine/backend/sdl/sdl_platform.h"
#include "engine/core/world.h"
#include "engine/ui/ui_system.h"

namespace looktest {

class ScreenPictures {
  public:
    // Opens an offscreen window of `size` only when pictures are asked for.
    explicit ScreenPictures(engine::Vec2 size);
    ~ScreenPictures();
    ScreenPictures(const ScreenPictures&) = delete;
    ScreenPictures& operator=(const ScreenPictures&) = delete;

    // Lays the screen out, fails on each fault, then writes its picture when asked.
    void Check(engine::World& world, engine::UiSystem& ui, const std::string& name);

  private:
    engine::Vec2 size_;
    std::string folder_;
    std::unique_ptr<engine::SdlPlatform> window_;
};

}  // namespace looktest
