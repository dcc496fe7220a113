// The page's step benchmark (?bench-step): the mission at wave 100 with 50 and 1,000 enemies,
// as bench/game_step_bench.cpp runs it natively, timed in the page.
#pragma once

namespace app {

// Prints one line per field size to stdout:
//   fd: bench step enemies=N steps=S min_us=... median_us=... worst_us=...
// (microseconds per step over five rounds), then "fd: bench done".
int RunPageStepBench();

}  // namespace app
