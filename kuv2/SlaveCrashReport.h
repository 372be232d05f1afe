#pragma once

#include <string>

namespace kuv2::common {

// The crash report of the child process kuv2_slave: a readable text in the crash log file
// that the host named on the command line. The host reads the file after its calls, deletes
// it and raises the text to its caller.
//
// installSlaveCrashReport fixes the path and installs handlers for the fatal signals (SIGSEGV,
// SIGBUS, SIGFPE, SIGILL, SIGABRT) on an alternate stack. A handler writes, with
// async-signal-safe calls only, the signal, the faulting address and the call stack, then
// lets the signal end the process with its default action (so the host sees the signal in the
// exit status). writeSlaveCrashReport writes the report of an error the child caught; it is
// called from ordinary code. Both replace an earlier report that the host has not read yet.
// Process-wide; install once, before serving.
void installSlaveCrashReport(const std::string& path);
void writeSlaveCrashReport(const std::string& text);

}  // namespace kuv2::common
