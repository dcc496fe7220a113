// --simulate: a scripted player plays missions headless through the real scenes, pressing
// the real buttons, and one line per mission tells how it went.
#pragma once

#include <ostream>
#include <string>

#include "app/options.h"

namespace app {

// Plays options.missions missions (for each seed of --seeds, when given); returns the exit
// status (0, or 1 when the game cannot boot). The lines go to stdout.
int RunSimulation(const Options& options, const std::string& dataDir);
// One run with the seed of `options`, its lines written to `out`; a progress bar on stderr
// when `progressBar`.
int RunSimulation(const Options& options, const std::string& dataDir, std::ostream& out,
                  bool progressBar = false);

}  // namespace app
