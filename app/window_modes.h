// The modes that need the window backend: playing in a window and offscreen screenshots.
#pragma once

#include <string>

#include "app/options.h"

namespace app {

// Plays in a window; without a display or a GLES context it says why and plays headless.
int PlayWindowed(const Options& options, const std::string& dataDir);
// Renders options.scene (default "Game") offscreen after a second of play, writes the PNG.
int TakeScreenshot(const Options& options, const std::string& dataDir);
// The game's figure on the window's frame-time overlay: "N enemies" walking the field now.
std::string EnemiesOnTheField();
// The headless stand-in: steps the game for options.headlessSeconds and says so.
int PlayHeadless(const Options& options, const std::string& dataDir);

}  // namespace app
