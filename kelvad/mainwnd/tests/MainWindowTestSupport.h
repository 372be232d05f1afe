#pragma once
// Monitors of the tests' choosing for the system information, put back as they were when the
// test ends.

#include <vector>

#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/gui/win32/DisplaySource.h"
#include "vanto/win32/SystemInformation.h"

namespace mainwndtest {

class CFixedDisplaySource : public vanto::CObject, public vanto::win32::IDisplaySource {
public:
    explicit CFixedDisplaySource(std::vector<vanto::win32::MonitorRecord> monitors)
        : m_monitors(std::move(monitors)) {}
    bool readMonitors(std::vector<vanto::win32::MonitorRecord>& monitors) override {
        monitors = m_monitors;
        return true;
    }
    void getWorkArea(std::int32_t& x, std::int32_t& y, std::int32_t& width,
                     std::int32_t& height) override {
        x = m_monitors.front().x;
        y = m_monitors.front().y;
        width = m_monitors.front().width;
        height = m_monitors.front().height;
    }
    void showInformation(std::uint64_t, const vanto::String&, const vanto::String&) override {}

private:
    std::vector<vanto::win32::MonitorRecord> m_monitors;
};

inline vanto::win32::CSystemInformation& systemInformation() {
    return *dynamic_cast<vanto::win32::CSystemInformation*>(vanto::getSystemInformation().get());
}

// The monitors of the test display, as the program takes them once wx runs.
inline void useDesktopMonitors() {
    systemInformation().setDisplaySource(vanto::newObject<vanto::gui::win32::CWxDisplaySource>());
}

// The system information sees the monitors while the object lives; then the desktop's again.
class CPinnedMonitors {
public:
    explicit CPinnedMonitors(std::vector<vanto::win32::MonitorRecord> monitors) {
        systemInformation().setDisplaySource(
            vanto::newObject<CFixedDisplaySource>(std::move(monitors)));
    }
    ~CPinnedMonitors() { useDesktopMonitors(); }
    CPinnedMonitors(const CPinnedMonitors&) = delete;
    CPinnedMonitors& operator=(const CPinnedMonitors&) = delete;
};

}  // namespace mainwndtest
