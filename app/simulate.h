// --simulate: a scripted player plays missions headless through the real scenes, pressing
// the real buttons, and one line per mission tells how it went.
#pragma once

#include <ostream>
#include <string>

#include "app/options.h"

namespace app {

// Plays options.missions missions; returns the exit status (0, or 1 when the game cannot
// boot). The mission lines go to stdout.
int RunSimulation(const Options& options, const std::string& dataDir);
// The same, with the mission lines written to `out`.
int RunSimulation(const Options& options, const std::string& dataDir, std::ostream& out);

}  // namespace app
