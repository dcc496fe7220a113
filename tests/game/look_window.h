// Offscreen pictures for a person to look at. A look test runs only when its environment
// variable names a PNG, and only in a build with the window backend; otherwise it skips.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/runtime/platform.h"

#ifdef FD_HAVE_SDL_BACKEND
#include "engine/backend/sdl/screenshot.h"
#include "engine/backend/sdl/sdl_platform.h"
#include "tests/ci_skip.h"
#endif

namespace gametest {

// Writes the world as the window draws it to `file`.
using LookShot = std::function<void(const engine::World& world, const std::string& file)>;
// Builds an engine on `platform` and takes pictures; `path` is the PNG the variable names.
using LookBody =
    std::function<void(engine::Platform& platform, const std::string& path, const LookShot& shot)>;

inline void RunLook(const char* variable, int width, int height, const LookBody& body) {
    const char* path = std::getenv(variable);
    if (!path || !*path) GTEST_SKIP() << "set " << variable << " to a PNG path to draw this";
#ifndef FD_HAVE_SDL_BACKEND
    (void)width;
    (void)height;
    (void)body;
    FD_SKIP_OR_FAIL_UNDER_CI() << "no window backend in this build";
#else
    engine::SdlPlatform platform;
    engine::SdlPlatformOptions o;
    o.offscreen = true;
    o.audio = false;
    o.width = width;
    o.height = height;
    std::string error;
    if (!platform.Open(o, &error)) FD_SKIP_OR_FAIL_UNDER_CI() << "no offscreen context: " << error;
    const LookShot shot = [&platform](const engine::World& world, const std::string& file) {
        std::string why;
        ASSERT_TRUE(engine::SaveScreenshot(platform, world, file, &why)) << why;
    };
    engine::Log::SetQuiet(true);
    body(platform, path, shot);  // the body's engine is gone before the window closes
    engine::Log::SetQuiet(false);
    platform.Close();
#endif
}

}  // namespace gametest
