// Crash reports: on a fatal signal, a short report in the data folder's crashes/ folder.
#pragma once

#include <string>

namespace app {

// Installs handlers for SIGSEGV, SIGBUS, SIGFPE and SIGABRT that write
// <crashDir>/<stamp>.txt (version, backtrace, the log's last lines), say where it is on
// stderr, and end the process with the signal's own status. Nothing is saved from the
// crashed state. Does nothing in sanitizer builds: the sanitizers own those signals.
void InstallCrashReports(const std::string& crashDir);

// Whether this build writes crash reports at all.
bool CrashReportsAvailable();

// Test-only fault injection (builds with test hooks): when the environment names a fault
// (segv, bus, fpe or abort), logs a line and raises it. Returns otherwise.
void InjectFaultIfAsked();

}  // namespace app
