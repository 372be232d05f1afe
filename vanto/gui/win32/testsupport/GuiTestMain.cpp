#include <gtest/gtest.h>
#include <wx/wx.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>

#include "vanto/gui/Font.h"
#include "vanto/gui/win32/FontFactory.h"
#include "vanto/gui/win32/testsupport/GuiTest.h"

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
    // GTK reads the locale of the environment when it starts; numbers keep their point.
    wxApp::SetInstance(new wxApp);
    if (!wxEntryStart(argc, argv)) {
        std::fprintf(stderr, "wx could not start on the display.\n");
        return 1;
    }
    std::setlocale(LC_NUMERIC, "C");
    // Errors go to the test output, never to a message box that waits for a click.
    delete wxLog::SetActiveTarget(new wxLogStderr);
    wxImage::AddHandler(new wxPNGHandler);
    vanto::gui::setFontFactoryCreator(&vanto::gui::win32::createFontFactory);
    vanto::gui::win32::testing::pinTestDpi(vanto::gui::win32::testing::kTestDpi);
    const int result = RUN_ALL_TESTS();
    wxEntryCleanup();
    return result;
}
