// Screenshots: one frame of a world rendered and written as a PNG.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class SdlPlatform;
class World;

// Renders the world once (without presenting it) and writes the frame, top row first, as
// an RGB PNG. Works in the offscreen mode, with no display. False and *error on failure.
bool SaveScreenshot(SdlPlatform& platform, const World& world, const std::string& pngPath,
                    std::string* error);

// The frame in the default framebuffer as RGB bytes, top row first; empty when closed.
std::vector<uint8_t> ReadFrame(const SdlPlatform& platform, int* width, int* height);

}  // namespace engine
