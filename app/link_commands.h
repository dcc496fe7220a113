// --link-code and --link: joining two machines' data folders to one player on the games server.
#pragma once

#include <string>

#include "app/options.h"

namespace app {

// Prints a new code (six characters, valid ten minutes, one use) for this folder's player.
// Returns the exit status: 0, 1 when the server refuses or cannot be reached, 2 without a
// server address.
int PrintLinkCode(const Options& options, const std::string& dataDir);

// Makes this folder's device one of the code's player. This folder's own progress is kept
// first as <dataDir>/progress-before-link-<time>.txt and then cleared, so the next start loads
// the linked player's cloud copy. Returns 0, or 1 with nothing changed.
int LinkThisMachine(const Options& options, const std::string& dataDir);

}  // namespace app
