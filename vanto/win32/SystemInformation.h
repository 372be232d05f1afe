#pragma once

#include <cstdint>
#include <vector>

#include "vanto/core/Mutex.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/core/SystemInformation.h"

namespace vanto::win32 {

// One monitor: its top-left corner on the virtual screen, its size, colour depth and DPI.
struct MonitorRecord {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t bitsPerPixel = 0;
    std::int32_t dpi = 0;
};

// Where the system information learns about the screen. The GUI back end, which knows the
// desktop's monitors, hands its own source to the system information; without one the
// displays of the kernel are used.
class IDisplaySource : public virtual IBase {
public:
    // False when the monitors cannot be enumerated.
    virtual bool readMonitors(std::vector<MonitorRecord>& monitors) = 0;
    // The part of the desktop that windows may use.
    virtual void getWorkArea(std::int32_t& x, std::int32_t& y, std::int32_t& width,
                             std::int32_t& height) = 0;
    // Shows an information message over the owner window (0 for none).
    virtual void showInformation(std::uint64_t ownerWindow, const String& caption,
                                 const String& text) = 0;
};

// The source without a desktop: the displays connected to the kernel's graphics cards
// (DisplayInformation.h), each at its preferred mode with 32 bits per pixel and 96 DPI, side
// by side; no display is an enumeration that failed. The work area is the first display;
// messages go to the standard error output.
class CKernelDisplaySource : public CObject, public IDisplaySource {
public:
    bool readMonitors(std::vector<MonitorRecord>& monitors) override;
    void getWorkArea(std::int32_t& x, std::int32_t& y, std::int32_t& width,
                     std::int32_t& height) override;
    void showInformation(std::uint64_t ownerWindow, const String& caption,
                         const String& text) override;
};

// The system information of the process (getSystemInformation()).
//
// The monitor list is read from the display source on the first call that needs it and kept
// until the source is replaced. A source that cannot enumerate the monitors raises CError
// "Error while fetching monitor information" (key
// "vanto.CSystemInformation.ErrorFetchingMonitorInfo"), and the next call tries again. A
// monitor index outside 0 .. count - 1 raises CInvalidArgError. The process list comes from
// /proc at every call.
class CSystemInformation : public CObject, public ISystemInformation {
public:
    // The kernel's displays unless a source is given.
    explicit CSystemInformation(const P<IDisplaySource>& source = nullptr);

    // Replaces the display source; the monitors are read again from it.
    void setDisplaySource(const P<IDisplaySource>& source);

    std::int32_t getMonitorCount() override;
    void getMonitorRect(std::int32_t index, std::int32_t& x, std::int32_t& y, std::int32_t& width,
                        std::int32_t& height) override;
    void getWorkArea(std::int32_t& x, std::int32_t& y, std::int32_t& width,
                     std::int32_t& height) override;
    std::int32_t getMonitorColorDepth(std::int32_t index) override;
    std::int32_t getMonitorDpi(std::int32_t index) override;
    std::int32_t getPrimaryMonitorDpi() override;
    void getProcesses(P<IArray>& out) override;
    void getRootProcesses(P<IArray>& out) override;
    // The message, when shown, says which minimum the first monitor misses at its DPI (keys
    // "vanto.CDisplayInformation.MonitorSize.Caption" and ".MonitorWidth.Message",
    // ".MonitorHeight.Message" or ".MonitorSize.Message").
    bool checkMinimumResolution(std::int32_t minWidth, std::int32_t minHeight,
                                const String& appName, bool showMessage,
                                std::uint64_t ownerWindow) override;

private:
    // The monitor record of an index, the list read first when needed; under the lock.
    MonitorRecord monitorAt(std::int32_t index);
    void readMonitorsIfNeeded();

    P<IMutex> m_lock;
    P<IDisplaySource> m_source;
    bool m_monitorsRead = false;
    std::vector<MonitorRecord> m_monitors;
    std::int32_t m_primaryIndex = -1;
};

}  // namespace vanto::win32
