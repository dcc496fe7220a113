// --seeds A-B: the same plan for each seed, each in a fresh data folder of its own, played
// by child processes (the game keeps process-wide state, so not threads), then a summary.
#pragma once

#include <ostream>
#include <string>

#include "app/options.h"

namespace app {

// Prints each seed's lines prefixed by "seed=K ", in seed order, then per mission index the
// min, median and max of died_at_wave and reward_bitcoin. Returns 0, or 1 when a seed failed.
int RunSweep(const Options& options, const std::string& dataDir, std::ostream& out);

}  // namespace app
