// --replay FILE: a recorded mission played back in a window, or headless with --simulate
// (printing the mission line the recording printed, if the game still plays it the same).
#pragma once

#include <ostream>

#include "app/options.h"

namespace app {

// Returns the exit status: 0, 1 when the file cannot be read or comes from another version.
int RunReplay(const Options& options);
// Headless, the mission line written to `out`.
int RunReplayHeadless(const Options& options, std::ostream& out);

}  // namespace app
