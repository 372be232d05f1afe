#pragma once

namespace vanto::gui::win32::testing {

// Watches the running test of a GUI test program: when one test runs longer than the limit, the
// stacks of every thread of the process are written to standard error and the process aborts,
// so a hang shows where it waits instead of ending silently at the test runner's time-out.
// Installed once by the GUI test main before the tests run; the watching thread lives until the
// process ends.
void installHangWatchdog(int limitSeconds);

}  // namespace vanto::gui::win32::testing
