// The signal handler only records the signal; the step loop acts on it.
#include "app/quit_signals.h"

#include <signal.h>

namespace app {

namespace {
volatile sig_atomic_t gSignal = 0;

void OnSignal(int sig) {
    gSignal = sig;
}
}  // namespace

void InstallQuitSignals() {
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

int QuitSignal() {
    return gSignal;
}

void ClearQuitSignal() {
    gSignal = 0;
}

}  // namespace app
