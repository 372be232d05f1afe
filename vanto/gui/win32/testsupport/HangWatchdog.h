#pragma once

#include <string>

namespace vanto::gui::win32::testing {

// Watches a GUI test program phase by phase: starting wx, each test, closing wx. When a phase
// runs longer than its limit, the stacks of every thread of the process are written to standard
// error, so a hang shows where it waits instead of ending silently at the test runner's
// time-out; then the process aborts, or, for a phase given an exit code, ends with that code
// (closing wx after the tests have decided the result). The watching thread is started by the
// first phase and lives until the process ends. Phases are entered from one thread.
void watchPhase(const std::string& name, int limitSeconds, int exitCodeOnHang = -1);
// Ends the phase being watched; nothing is watched until the next one.
void endPhase();
// Watches every test of the program as a phase of its own with the given limit.
void watchEveryTest(int limitSeconds);

}  // namespace vanto::gui::win32::testing
