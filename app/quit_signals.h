// SIGTERM and SIGINT as a request to quit: the game then quits through its quit save.
#pragma once

namespace app {

// Replaces the default action of SIGTERM and SIGINT with a flag (before SDL starts, so SDL
// keeps ours). Safe to call more than once.
void InstallQuitSignals();
// The signal that asked to quit, or 0.
int QuitSignal();
// Tests: forget a signal seen.
void ClearQuitSignal();

}  // namespace app
