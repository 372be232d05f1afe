#pragma once

#include "vanto/core/Object.h"
#include "vanto/win32/SystemInformation.h"

namespace vanto::gui::win32 {

// The system information's view of the desktop, from wx: the monitors as the display server
// reports them (geometry, colour depth, pixels per inch), the work area of the first one, and
// information messages as wx message boxes. GUI thread.
class CWxDisplaySource : public CObject, public vanto::win32::IDisplaySource {
public:
    bool readMonitors(std::vector<vanto::win32::MonitorRecord>& monitors) override;
    void getWorkArea(std::int32_t& x, std::int32_t& y, std::int32_t& width,
                     std::int32_t& height) override;
    void showInformation(std::uint64_t ownerWindow, const String& caption,
                         const String& text) override;
};

}  // namespace vanto::gui::win32
