#include <gtest/gtest.h>
#include <wx/uiaction.h>
#include <wx/wx.h>

#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "vanto/gui/Font.h"
#include "vanto/gui/win32/FontFactory.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"
#include "vanto/gui/win32/testsupport/HangWatchdog.h"

namespace {

constexpr int kStartAttempts = 8;
// Limits well below the test runner's 300 s for one test, so a hang shows its stacks before
// the process is killed.
constexpr int kTestSeconds = 150;
constexpr int kStartSeconds = 60;
constexpr int kCloseSeconds = 30;

}  // namespace

// Runs the GUI tests of one library. Listing the tests needs no display; running them starts
// wx on the display of the environment (make test provides one through xvfb-run).
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests)) {
        return RUN_ALL_TESTS();
    }
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
        std::fprintf(stderr, "These tests need a display: run them under xvfb-run.\n");
        return 1;
    }
    // The test display has no session bus: GTK's accessibility bridge would start one through
    // dbus-launch, which writes its address into ~/.dbus. The tests need no assistive
    // technology.
    ::setenv("NO_AT_BRIDGE", "1", 0);
    // Nor does anything else start one (the desktop's notifications, the web view's
    // processes): without an address of the environment the session bus is the one of the
    // runtime folder, there only when a session runs it. A test's private bus sets its own.
    if (std::getenv("DBUS_SESSION_BUS_ADDRESS") == nullptr) {
        const char* const runtime = std::getenv("XDG_RUNTIME_DIR");
        const std::string address =
            std::string("unix:path=") + (runtime != nullptr ? runtime : "/nonexistent") + "/bus";
        ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);
    }
    // GTK reads the locale of the environment when it starts; numbers keep their point.
    // Many test processes connect to the one X server at once; a refused connection is tried
    // again after a pause.
    namespace watchdog = vanto::gui::win32::testing;
    watchdog::watchPhase("starting wx", kStartSeconds);
    bool started = false;
    for (int attempt = 0; attempt < kStartAttempts && !started; ++attempt) {
        if (attempt > 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(250));
        }
        wxApp::SetInstance(new wxApp);
        started = wxEntryStart(argc, argv);
    }
    watchdog::watchPhase("setting up the tests", kStartSeconds);
    if (!started) {
        std::fprintf(stderr, "wx could not start on the display.\n");
        return 1;
    }
    std::setlocale(LC_NUMERIC, "C");
    // Errors go to the test output, never to a message box that waits for a click.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    wxImage::AddHandler(new wxPNGHandler);
    vanto::gui::setFontFactoryCreator(&vanto::gui::win32::createFontFactory);
    vanto::gui::win32::testing::pinTestDpi(vanto::gui::win32::testing::kTestDpi);
    // The pointer starts in the display's far corner, away from the windows the tests show,
    // wherever an earlier test process on this display left it: a window shown under it would
    // be entered (and hovered) without the test asking for it.
    const wxSize screen = wxGetDisplaySize();
    wxUIActionSimulator().MouseMove(screen.x - 1, screen.y - 1);
    vanto::gui::win32::testing::yieldToEvents();
    watchdog::watchEveryTest(kTestSeconds);
    const int result = RUN_ALL_TESTS();
    // The tests have decided; a tear-down that hangs shows its stacks and ends with their result.
    watchdog::watchPhase("closing wx", kCloseSeconds, result);
    wxEntryCleanup();
    return result;
}
