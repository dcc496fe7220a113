// The layout tests' one way to check a screen and picture it: every layout fault fails the
// test under the screen's name, and with FD_PICTURES_DIR naming a folder the picture is
// written there as <name>-<W>x<H>.png (W and H in logical pixels, "@<scale>x" added for a
// device scale above 1).
#pragma once

#include <memory>
#include <string>

#include "engine/backend/sdl/sdl_platform.h"
#include "engine/core/world.h"
#include "engine/ui/ui_system.h"
#include "tests/game/look/layout_check.h"

namespace looktest {

class ScreenPictures {
  public:
    // Opens an offscreen window of `size` (pixels) only when pictures are asked for; the
    // rules' device scale goes to the window too.
    explicit ScreenPictures(engine::Vec2 size, LayoutRules rules = {});
    ~ScreenPictures();
    ScreenPictures(const ScreenPictures&) = delete;
    ScreenPictures& operator=(const ScreenPictures&) = delete;

    // Lays the screen out, fails on each fault, then writes its picture when asked.
    void Check(engine::World& world, engine::UiSystem& ui, const std::string& name);

  private:
    engine::Vec2 size_;
    LayoutRules rules_;
    std::string folder_;
    std::unique_ptr<engine::SdlPlatform> window_;
};

}  // namespace looktest
