#include "vanto/gui/win32/testsupport/GuiTest.h"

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
    for (int round = 0; round < 20; ++round) {
        wxTheApp->ProcessPendingEvents();
        if (!wxTheApp->Yield(true)) {
            break;
        }
    }
}

bool waitFor(const std::function<bool()>& condition) {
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
    for (char& c : name) {
        if (c == ':' || c == '/' || c == '.') {
            c = '_';
        }
    }
    const std::string path =
        (std::filesystem::temp_directory_path() / ("tw-gui-input" + name + ".lock")).string();
    m_fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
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
    window.Refresh();
    window.Update();
    for (int round = 0; round < 10; ++round) {
        wxMilliSleep(30);
        yieldToEvents();
    }
    const wxSize size = window.GetClientSize();
    const wxPoint origin = window.ClientToScreen(wxPoint(0, 0));
    wxBitmap bitmap(size.x, size.y, 24);
    {
        wxScreenDC screen;
        wxMemoryDC memory(bitmap);
        memory.Blit(0, 0, size.x, size.y, &screen, origin.x, origin.y);
    }
    return bitmap.ConvertToImage();
}

}  // namespace vanto::gui::win32::testing
