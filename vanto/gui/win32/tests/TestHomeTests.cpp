// What a GUI test process leaves in its home folder: the toolkit's start and a shown window
// write nothing there (the test launcher's homes are removed, a user's own is not).
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <unistd.h>
#include <wx/frame.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "vanto/gui/win32/testsupport/GuiTest.h"

namespace {

namespace fs = std::filesystem;

// Run in the child below: the session bus asked for as the desktop's services ask for it,
// and a window shown and closed.
TEST(TestHome, AWindowIsShown) {
    GError* error = nullptr;
    if (GDBusConnection* const bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &error)) {
        g_object_unref(bus);
    }
    g_clear_error(&error);
    auto* const frame = new wxFrame(nullptr, wxID_ANY, "Home", wxPoint(20, 20), wxSize(200, 100));
    frame->Show();
    EXPECT_TRUE(vanto::gui::win32::testing::waitFor([frame] { return frame->IsShownOnScreen(); }));
    frame->Destroy();
    vanto::gui::win32::testing::yieldToEvents();
}

// This test program again, with a fresh home, no session bus and a display of its own (on a
// display where another process already started a bus, a new one would find that one): its
// home stays empty.
TEST(TestHome, AGuiTestProcessWritesNothingIntoItsHome) {
    if (std::getenv("TW_TEST_HOME_CHILD") != nullptr) {
        GTEST_SKIP() << "the child process itself";
    }
    std::string pattern = ::testing::TempDir() + "test-home-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    const fs::path root = pattern;
    fs::create_directories(root / "home");
    const std::string self = fs::read_symlink("/proc/self/exe").string();
    if (std::system("command -v Xvfb > /dev/null") != 0) {
        GTEST_SKIP() << "Xvfb is not installed";
    }
    // The server picks a display number nobody listens on (the test pool's servers keep no
    // lock files, so a number chosen from the lock files could be one of theirs). $1 is the
    // folder, $2 this program.
    static constexpr const char* script = R"sh(
        Xvfb -displayfd 3 -nolock -nolisten tcp -nolisten unix -screen 0 640x480x24 \
            3> "$1/display" 2> "$1/Xvfb.log" &
        server=$!
        for i in $(seq 100); do [ -s "$1/display" ] && break; sleep 0.1; done
        DISPLAY=":$(cat "$1/display")" env -u DBUS_SESSION_BUS_ADDRESS -u NO_AT_BRIDGE \
            -u XAUTHORITY TW_TEST_HOME_CHILD=1 HOME="$1/home" XDG_RUNTIME_DIR="$1" \
            "$2" --gtest_filter=TestHome.AWindowIsShown > "$1/child.log" 2>&1
        status=$?
        kill $server
        wait $server
        exit $status)sh";
    const std::string command =
        "sh -c '" + std::string(script) + "' sh '" + root.string() + "' '" + self + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    std::vector<std::string> left;
    for (const auto& entry : fs::recursive_directory_iterator(root / "home")) {
        left.push_back(fs::relative(entry.path(), root / "home").string());
    }
    EXPECT_TRUE(left.empty()) << ::testing::PrintToString(left);
    fs::remove_all(root);
}

}  // namespace
