#pragma once

#include <cstdint>
#include <functional>
#include <string>

class wxImage;
class wxWindow;

namespace vanto::gui::win32::testing {

// The DPI every GUI test starts with, and the font family the tests draw with (installed by
// fonts-dejavu-core), so that pictures and measures are the same on every machine.
inline constexpr std::int32_t kTestDpi = 96;
inline constexpr const char* kTestFontFamily = "DejaVu Sans";

// Makes the display report dpi pixels per inch to the DPI scaling of the GUI model, from a
// display source of the tests' own. Takes effect for lengths scaled afterwards.
void pinTestDpi(std::int32_t dpi);

// Writes the picture to build/screenshots/NAME.png and returns the file's path.
std::string saveScreenshot(const wxImage& image, const std::string& name);

// The picture of top-level window contents as the display shows them now (read back from the
// X server), after the pending paint events have run.
wxImage captureWindow(wxWindow& window);

// Runs the pending events of the GUI thread until there are none left.
void yieldToEvents();

// Runs events until the condition holds (true) or about a second has passed (false).
bool waitFor(const std::function<bool()>& condition);

// The pointer and the keyboard focus of the test display belong to one test at a time: a test
// that drives them (wxUIActionSimulator) holds this lock, which every test process of the
// display shares (a file lock), for as long as it drives them.
class CInputLock {
public:
    CInputLock();
    ~CInputLock();
    CInputLock(const CInputLock&) = delete;
    CInputLock& operator=(const CInputLock&) = delete;

private:
    int m_fd = -1;
};

}  // namespace vanto::gui::win32::testing
