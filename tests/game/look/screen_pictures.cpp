// Screen checks and their pictures, shared by the layout tests.
#ifdef FD_HAVE_SDL_BACKEND
#include "tests/game/look/screen_pictures.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/backend/sdl/screenshot.h"
#include "tests/game/look/layout_check.h"

namespace looktest {

// Whether pictures are wanted is settled once here: window_ stays null unless FD_PICTURES_DIR is
// set and not empty, and Check tests the layout either way.
ScreenPictures::ScreenPictures(engine::Vec2 size, LayoutRules rules) : size_(size), rules_(rules) {
    const char* dir = std::getenv("FD_PICTURES_DIR");
    if (!dir || !*dir) return;
    folder_ = dir;
    std::filesystem::create_directories(folder_);
    window_ = std::make_unique<engine::SdlPlatform>();
    engine::SdlPlatformOptions o;
    o.offscreen = true;
    o.audio = false;
    o.width = int(size.x);
    o.height = int(size.y);
    o.deviceScale = rules.deviceScale;
    std::string error;
    // When the window does not open, the error text is dropped and Check goes on without pictures.
    if (!window_->Open(o, &error)) window_.reset();
}

ScreenPictures::~ScreenPictures() {
    if (window_) window_->Close();
}

void ScreenPictures::Check(engine::World& world, engine::UiSystem& ui, const std::string& name) {
    const engine::FontAtlas* font = GameFont();
    ASSERT_NE(font, nullptr) << "the game's font is missing";
    const float scale = rules_.deviceScale;
    // Adding 0.5 rounds to the nearest whole number, as int() alone cuts down: 1170x2532 pixels at
    // scale 3 gives "-390x844", then "@3x".
    std::string shot = name + "-" + std::to_string(int(size_.x / scale + 0.5f)) + "x" +
                       std::to_string(int(size_.y / scale + 0.5f));
    if (scale != 1) shot += "@" + std::to_string(int(scale)) + "x";
    // ADD_FAILURE does not return, so each fault is reported and a faulty screen still gets its
    // picture.
    for (const std::string& fault : CheckLayout(world, ui, size_, *font, rules_))
        ADD_FAILURE() << shot << ": " << fault;
    if (!window_) return;
    std::string error;
    EXPECT_TRUE(engine::SaveScreenshot(*window_, world, folder_ + "/" + shot + ".png", &error))
        << error;
}

}  // namespace looktest
#endif
