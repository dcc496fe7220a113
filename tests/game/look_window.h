// Offscreen pictures for a person to look at. The *Look tests run only when their environment
// variable names a PNG, and only in a build with the window backend.
#pragma once

#ifdef FD_HAVE_SDL_BACKEND
#include <string>

#include "engine/backend/sdl/screenshot.h"
#include "engine/backend/sdl/sdl_platform.h"

namespace gametest {

// An offscreen window of `width` x `height` pixels, silent; false with the reason.
inline bool OpenLookWindow(engine::SdlPlatform& platform, int width, int height,
                           std::string* error) {
    engine::SdlPlatformOptions o;
    o.offscreen = true;
    o.audio = false;
    o.width = width;
    o.height = height;
    return platform.Open(o, error);
}

}  // namespace gametest
#endif
