// Screenshots with stb_image_write (its one implementation unit).
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include "engine/backend/sdl/screenshot.h"

#include <GLES3/gl3.h>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image_write.h>
#pragma GCC diagnostic pop

#include <algorithm>

#include "engine/backend/sdl/sdl_platform.h"

namespace engine {

// Turns the default framebuffer into tightly packed RGB rows and writes them as a PNG.
// SaveScreenshot renders the world, then reads the pixels back through this function before
// anything is presented, since a buffer swap may leave the back buffer undefined. The GL context
// must be current, and an empty vector signals that there was no frame to read.
std::vector<uint8_t> ReadFrame(const SdlPlatform& platform, int* width, int* height) {
    const int w = int(platform.ScreenSize().x), h = int(platform.ScreenSize().y);
    *width = w;
    *height = h;
    // Width and height are already stored here, so the caller gets them even with an empty result.
    if (!platform.isOpen() || w <= 0 || h <= 0) return {};
    std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL's rows run bottom-up; images run top-down.
    std::vector<uint8_t> rgb(size_t(w) * size_t(h) * 3);
    for (int y = 0; y < h; ++y) {
        // Flips the rows: with h = 3, output row 0 reads GL row 2.
        const uint8_t* src = rgba.data() + size_t(h - 1 - y) * size_t(w) * 4;
        uint8_t* dst = rgb.data() + size_t(y) * size_t(w) * 3;
        // Copies three of every four bytes, which drops alpha.
        for (int x = 0; x < w; ++x) std::copy_n(src + x * 4, 3, dst + x * 3);
    }
    return rgb;
}

bool SaveScreenshot(SdlPlatform& platform, const World& world, const std::string& pngPath,
                    std::string* error) {
    if (!platform.isOpen()) {
        if (error) *error = "no window to render a screenshot with";
        return false;
    }
    platform.Render(world);
    int w = 0, h = 0;
    const std::vector<uint8_t> rgb = ReadFrame(platform, &w, &h);
    // The last argument is the row stride in bytes, matching the unpadded rows ReadFrame returns.
    if (rgb.empty() || !stbi_write_png(pngPath.c_str(), w, h, 3, rgb.data(), w * 3)) {
        if (error) *error = "cannot write " + pngPath;
        return false;
    }
    return true;
}

}  // namespace engine
