#pragma once
// A test's monitor: one 1920 x 1080 screen at the DPI a test asks for (96 as the test display
// is), so that lengths scaled by the screen DPI and the work area are the same on every machine.

#include <cstdint>
#include <vector>

#include "vanto/core/Cast.h"
#include "vanto/core/SystemInformation.h"
#include "vanto/win32/SystemInformation.h"

namespace vanto::gui::win32::testing {

class CTestMonitor : public vanto::CObject, public vanto::win32::IDisplaySource {
public:
    explicit CTestMonitor(std::int32_t dpi = 96) : m_dpi(dpi) {}
    bool readMonitors(std::vector<vanto::win32::MonitorRecord>& monitors) override {
        monitors = {{0, 0, 1920, 1080, 24, m_dpi}};
        return true;
    }
    void getWorkArea(std::int32_t& x, std::int32_t& y, std::int32_t& width,
                     std::int32_t& height) override {
        x = 0;
        y = 0;
        width = 1920;
        height = 1080;
    }
    void showInformation(std::uint64_t, const vanto::String&, const vanto::String&) override {}

private:
    std::int32_t m_dpi;
};

// Makes the system information report the test monitor at the DPI.
inline void setTestMonitorDpi(std::int32_t dpi) {
    vanto::strictCast<vanto::win32::CSystemInformation>(vanto::getSystemInformation())
        ->setDisplaySource(vanto::newObject<CTestMonitor>(dpi));
}

}  // namespace vanto::gui::win32::testing
