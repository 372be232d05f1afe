/*
 * Gives the GUI tests their shared tools: a fixed DPI, event pumping, a lock on the display's
 * input, and pictures of windows. The waiting is layered: yieldToEvents runs what is pending,
 * waitFor repeats it until a condition holds, and captureWindow uses both before it reads pixels.
 * saveScreenshot needs the PNG handler that the test program registers at start.
 */
#include "vanto/gui/win32/testsupport/GuiTest.h"

#include <gtk/gtk.h>
#include <wx/wx.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>

#include "vanto/gui/DpiScaling.h"

namespace vanto::gui::win32::testing {

void pinTestDpi(std::int32_t dpi) {
    vanto::gui::setDpiSource([dpi] { return std::int64_t{dpi}; });
}

std::string saveScreenshot(const wxImage& image, const std::string& name) {
    const std::filesystem::path folder(TW_SCREENSHOT_DIR);
    std::filesystem::create_directories(folder);
    const std::string path = (folder / (name + ".png")).string();
    if (!image.SaveFile(path, wxBITMAP_TYPE_PNG)) {
        throw std::runtime_error("cannot write the screenshot " + path);
    }
    return path;
}

void yieldToEvents() {
    // The rounds are bounded, so handlers that keep posting new events cannot hold the caller here
    // forever.
    for (int round = 0; round < 20; ++round) {
        wxTheApp->ProcessPendingEvents();
        // With true, a call made from inside another yield returns false instead of asserting, and
        // the loop ends.
        if (!wxTheApp->Yield(true)) {
            break;
        }
    }
}

bool waitFor(const std::function<bool()>& condition) {
    // 100 rounds with 10 ms of sleep make the second; the time the events take comes on top.
    for (int round = 0; round < 100; ++round) {
        yieldToEvents();
        if (condition()) {
            return true;
        }
        wxMilliSleep(10);
    }
    return false;
}

CInputLock::CInputLock() {
    const char* display = std::getenv("DISPLAY");
    std::string name = display ? display : "none";
    // The display becomes part of a file name: ":99.0" turns into "_99_0", so each display has its
    // own lock file.
    for (char& c : name) {
        if (c == ':' || c == '/' || c == '.') {
            c = '_';
        }
    }
    const std::string path =
        (std::filesystem::temp_directory_path() / ("tw-gui-input" + name + ".lock")).string();
    m_fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    // Blocks until the process holding the lock lets go. The file itself stays behind; only the
    // lock on it counts.
    if (m_fd < 0 || ::flock(m_fd, LOCK_EX) != 0) {
        throw std::runtime_error("cannot lock the test display's input: " + path);
    }
}

CInputLock::~CInputLock() {
    if (m_fd >= 0) {
        ::flock(m_fd, LOCK_UN);
        ::close(m_fd);
    }
}

wxImage captureWindow(wxWindow& window) {
    // The X server shows the window some time after it was mapped; it is painted once shown.
    waitFor([&window] { return window.IsShownOnScreen(); });
    // Test programs share one display: a window another test shows meanwhile may lie on top.
    wxGetTopLevelParent(&window)->Raise();
    window.Refresh();
    window.Update();
    // Ten rounds of 30 ms give the X server and the toolkit at least 300 ms to bring the drawing
    // to the screen.
    for (int round = 0; round < 10; ++round) {
        wxMilliSleep(30);
        yieldToEvents();
    }
    const wxSize size = window.GetClientSize();
    const wxPoint origin = window.ClientToScreen(wxPoint(0, 0));
    // Read the root window's pixels afresh each time: a screen DC's blit can hand back what an
    // earlier capture in the same process read.
    GdkPixbuf* const pixbuf = gdk_pixbuf_get_from_window(gdk_get_default_root_window(), origin.x,
                                                         origin.y, size.x, size.y);
    if (pixbuf == nullptr) {
        throw std::runtime_error("cannot read the window's pixels from the display");
    }
    // False leaves the pixels uncleared, as the loop below writes each of them.
    wxImage image(size.x, size.y, false);
    const int channels = gdk_pixbuf_get_n_channels(pixbuf);
    const int stride = gdk_pixbuf_get_rowstride(pixbuf);
    const guchar* const pixels = gdk_pixbuf_get_pixels(pixbuf);
    unsigned char* const target = image.GetData();
    for (int y = 0; y < size.y; ++y) {
        for (int x = 0; x < size.x; ++x) {
            // Source rows may be padded, so they advance by the stride; the target is packed at 3
            // bytes a pixel. In a picture 100 wide, pixel (5, 2) starts at target byte (2 * 100 +
            // 5) * 3 = 615. A fourth source channel is skipped.
            const guchar* const source = pixels + y * stride + x * channels;
            unsigned char* const pixel = target + (y * size.x + x) * 3;
            pixel[0] = source[0];
            pixel[1] = source[1];
            pixel[2] = source[2];
        }
    }
    g_object_unref(pixbuf);
    return image;
}

}  // namespace vanto::gui::win32::testing
