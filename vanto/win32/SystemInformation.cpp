/*
 * Answers queries about monitors and processes. Monitor data comes from a display source and is
 * read into one list, which the monitor getters share under m_lock until the source is replaced.
 * Work area and messages bypass that list and go straight to the source, and process queries take
 * a new snapshot per call. checkMinimumResolution measures the first monitor against minimums
 * scaled to its DPI and reports a miss through the source.
 */
#include "vanto/win32/SystemInformation.h"

#include <iostream>
#include <set>

#include "vanto/core/Exception.h"
#include "vanto/core/ScopedLock.h"
#include "vanto/core/StringLocalizer.h"
#include "vanto/win32/DisplayInformation.h"
#include "vanto/win32/ProcessInformation.h"

namespace vanto {

void TGlobalObjectCreator<ISystemInformation>::create(P<ISystemInformation>& out) {
    out = newObject<win32::CSystemInformation>();
}

}  // namespace vanto

namespace vanto::win32 {
namespace {

// The pixels at the monitor's DPI of a length counted at 96 DPI; 0 for a length below 1.
std::int32_t scaledLength(std::int32_t dpi, std::int32_t length) {
    // Dividing in floating point keeps the fraction until the final cast cuts it off: 150 at 144
    // DPI is 144 * 1.5625 = 225, where whole-number division would give 144.
    return length > 0 ? static_cast<std::int32_t>(dpi * (length / 96.0)) : 0;
}

}  // namespace

bool CKernelDisplaySource::readMonitors(std::vector<MonitorRecord>& monitors) {
    monitors.clear();
    for (const DisplayRecord& display : readConnectedDisplays()) {
        // A display without a current mode is left out, so if none has one the enumeration counts
        // as failed.
        if (!display.hasCurrent) {
            continue;
        }
        const DisplayMode& mode = display.current;
        monitors.push_back(MonitorRecord{mode.x, mode.y, mode.width, mode.height, mode.bitsPerPixel,
                                         mode.logPixels});
    }
    return !monitors.empty();
}

void CKernelDisplaySource::getWorkArea(std::int32_t& x, std::int32_t& y, std::int32_t& width,
                                       std::int32_t& height) {
    std::vector<MonitorRecord> monitors;
    const MonitorRecord first = readMonitors(monitors) ? monitors.front() : MonitorRecord{};
    x = first.x;
    y = first.y;
    width = first.width;
    height = first.height;
}

void CKernelDisplaySource::showInformation(std::uint64_t /*ownerWindow*/, const String& caption,
                                           const String& text) {
    std::cerr << caption.toStdString() << ": " << text.toStdString() << std::endl;
}

// A null source becomes the kernel's displays here and in setDisplaySource, so the other methods
// can call m_source without a null check.
CSystemInformation::CSystemInformation(const P<IDisplaySource>& source)
    : m_lock(createMutex()), m_source(source ? source : newObject<CKernelDisplaySource>()) {}

void CSystemInformation::setDisplaySource(const P<IDisplaySource>& source) {
    CScopedLock lock(m_lock);
    m_source = source ? source : newObject<CKernelDisplaySource>();
    m_monitorsRead = false;
    m_monitors.clear();
    // The index belongs to the old list; -1 makes getPrimaryMonitorDpi search the new one.
    m_primaryIndex = -1;
}

// Takes no lock itself, so the caller must hold m_lock. The source fills a local list, so a
// failure leaves the members and the flag as they were.
void CSystemInformation::readMonitorsIfNeeded() {
    if (m_monitorsRead) {
        return;
    }
    std::vector<MonitorRecord> monitors;
    if (!m_source->readMonitors(monitors)) {
        throw CError(lookupText(String("vanto.CSystemInformation.ErrorFetchingMonitorInfo"),
                                String("Error while fetching monitor information")));
    }
    m_monitors = std::move(monitors);
    m_monitorsRead = true;
}

// Returns a copy, so the record stays usable after the lock is released, even if setDisplaySource
// then empties the list.
MonitorRecord CSystemInformation::monitorAt(std::int32_t index) {
    CScopedLock lock(m_lock);
    readMonitorsIfNeeded();
    if (index < 0 || static_cast<std::size_t>(index) >= m_monitors.size()) {
        throw CInvalidArgError(String("index"), String("CSystemInformation::monitorAt"), this);
    }
    return m_monitors[static_cast<std::size_t>(index)];
}

std::int32_t CSystemInformation::getMonitorCount() {
    CScopedLock lock(m_lock);
    readMonitorsIfNeeded();
    return static_cast<std::int32_t>(m_monitors.size());
}

void CSystemInformation::getMonitorRect(std::int32_t index, std::int32_t& x, std::int32_t& y,
                                        std::int32_t& width, std::int32_t& height) {
    const MonitorRecord monitor = monitorAt(index);
    x = monitor.x;
    y = monitor.y;
    width = monitor.width;
    height = monitor.height;
}

void CSystemInformation::getWorkArea(std::int32_t& x, std::int32_t& y, std::int32_t& width,
                                     std::int32_t& height) {
    // Only the pointer is fetched under the lock. The local reference keeps the source alive if
    // another thread replaces it during the call.
    P<IDisplaySource> source;
    {
        CScopedLock lock(m_lock);
        source = m_source;
    }
    source->getWorkArea(x, y, width, height);
}

std::int32_t CSystemInformation::getMonitorColorDepth(std::int32_t index) {
    return monitorAt(index).bitsPerPixel;
}

std::int32_t CSystemInformation::getMonitorDpi(std::int32_t index) {
    return monitorAt(index).dpi;
}

std::int32_t CSystemInformation::getPrimaryMonitorDpi() {
    CScopedLock lock(m_lock);
    readMonitorsIfNeeded();
    if (m_primaryIndex < 0) {
        // The primary monitor is the first whose rectangle holds the point (0, 0). One at x =
        // -1920 that is 1920 wide ends at column -1 and is passed over. If none matches, index 0
        // stands, and the choice is kept until the source changes.
        m_primaryIndex = 0;
        for (std::size_t i = 0; i < m_monitors.size(); ++i) {
            const MonitorRecord& m = m_monitors[i];
            if (m.x <= 0 && m.y <= 0 && m.x + m.width - 1 >= 0 && m.y + m.height - 1 >= 0) {
                m_primaryIndex = static_cast<std::int32_t>(i);
                break;
            }
        }
    }
    return monitorAt(m_primaryIndex).dpi;
}

void CSystemInformation::getProcesses(P<IArray>& out) {
    out = CArray::create(10);
    for (const P<IProcessInformation>& process : snapshotProcesses()) {
        out->add(process.get());
    }
}

void CSystemInformation::getRootProcesses(P<IArray>& out) {
    const std::vector<P<IProcessInformation>> processes = snapshotProcesses();
    // The ids are gathered first because a parent may come after its child in the list. With
    // processes 1 (parent 0), 50 (parent 1) and 60 (parent 40), the roots are 1 and 60.
    std::set<std::int32_t> ids;
    for (const P<IProcessInformation>& process : processes) {
        ids.insert(process->getProcessId());
    }
    out = CArray::create(10);
    for (const P<IProcessInformation>& process : processes) {
        if (process->getProcessId() == 0 || !ids.contains(process->getParentProcessId())) {
            out->add(process.get());
        }
    }
}

bool CSystemInformation::checkMinimumResolution(std::int32_t minWidth, std::int32_t minHeight,
                                                const String& appName, bool showMessage,
                                                std::uint64_t ownerWindow) {
    // With no minimum to check, the monitors are not read, so no enumeration error can arise here.
    if (minWidth < 1 && minHeight < 1) {
        return true;
    }
    const MonitorRecord first = monitorAt(0);
    const std::int32_t scaledWidth = scaledLength(first.dpi, minWidth);
    const std::int32_t scaledHeight = scaledLength(first.dpi, minHeight);
    bool result = true;
    // A monitor 1280 pixels wide at 144 DPI misses a minimum of 960, which scales to 1440.
    if (minWidth > 0 && first.width < scaledWidth) {
        result = false;
    }
    if (minHeight > 0 && first.height < scaledHeight) {
        result = false;
    }
    if (showMessage && !result) {
        const String caption = lookupText(String("vanto.CDisplayInformation.MonitorSize.Caption"),
                                          String("Screen resolution not supported"));
        String text;
        // A negative minimum picks the text that names only the other dimension; the placeholder
        // missing from that text makes its replacement below do nothing.
        if (minWidth < 0) {
            text = lookupText(
                String("vanto.CDisplayInformation.MonitorHeight.Message"),
                String("%APPNAME% is designed for a minimum vertical screen resolution of "
                       "%YRES% pixels at a scaling of %DPISCALE% DPI. To avoid graphical "
                       "problems please switch to a higher resolution."));
        } else if (minHeight < 0) {
            text = lookupText(
                String("vanto.CDisplayInformation.MonitorWidth.Message"),
                String("%APPNAME% is designed for a minimum horizontal screen resolution of "
                       "%XRES% pixels at a scaling of %DPISCALE% DPI. To avoid graphical "
                       "problems please switch to a higher resolution."));
        } else {
            text = lookupText(
                String("vanto.CDisplayInformation.MonitorSize.Message"),
                String("%APPNAME% is designed for a minimum screen resolution of %XRES% x "
                       "%YRES% at a scaling of %DPISCALE% DPI. To avoid graphical problems "
                       "please switch to a higher resolution."));
        }
        text = text.replaceAll(String("%APPNAME%"), appName)
                   .replaceAll(String("%XRES%"), String::fromInt(scaledWidth))
                   .replaceAll(String("%YRES%"), String::fromInt(scaledHeight))
                   .replaceAll(String("%DPISCALE%"), String::fromInt(first.dpi));
        P<IDisplaySource> source;
        {
            CScopedLock lock(m_lock);
            source = m_source;
        }
        source->showInformation(ownerWindow, caption, text);
    }
    return result;
}

}  // namespace vanto::win32
