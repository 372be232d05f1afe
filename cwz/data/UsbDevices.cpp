/*
 * Lists the removable volumes and relays volume changes to wx handlers. getDevices runs the lister
 * on each call, and the change event carries no details, so a handler has to ask for the list
 * again. Changes from the system layer arrive only after watch has succeeded.
 */
#include "cwz/data/UsbDevices.h"

#include <algorithm>

#include "vanto/core/Exception.h"
#include "vanto/win32/VolumeManager.h"

namespace cwz::data {

wxDEFINE_EVENT(EVT_CWZ_DEVICES_CHANGED, wxCommandEvent);

CUsbDeviceMonitor::CUsbDeviceMonitor() : m_lister(&CUsbDeviceMonitor::listRemovableVolumes) {}

CUsbDeviceMonitor::CUsbDeviceMonitor(Lister lister) : m_lister(std::move(lister)) {}

CUsbDeviceMonitor::~CUsbDeviceMonitor() {
    if (m_monitor) {
        // Leaves the monitor's listener list so that it does not call into a destroyed object.
        m_monitor->removeListener(this);
    }
}

std::vector<vanto::P<IUsbDevice>> CUsbDeviceMonitor::getDevices() {
    return m_lister();
}

void CUsbDeviceMonitor::registerHandler(wxEvtHandler* handler) {
    const std::lock_guard lock(m_lock);
    if (std::find(m_handlers.begin(), m_handlers.end(), handler) == m_handlers.end()) {
        m_handlers.push_back(handler);
    }
}

void CUsbDeviceMonitor::unregisterHandler(wxEvtHandler* handler) {
    const std::lock_guard lock(m_lock);
    std::erase(m_handlers, handler);
}

void CUsbDeviceMonitor::watch() {
    // Prevents a second registration. After a failure m_monitor is null again, so a later call
    // makes a new attempt.
    if (m_monitor) {
        return;
    }
    try {
        m_monitor = vanto::newObject<vanto::win32::CVolumeMonitor>();
        m_monitor->addListener(this);
    } catch (const vanto::CException&) {
        m_monitor = nullptr;
    }
}

void CUsbDeviceMonitor::notifyChanged() {
    const std::lock_guard lock(m_lock);
    for (wxEvtHandler* const handler : m_handlers) {
        // QueueEvent takes ownership of the event, hence a new one for each handler.
        handler->QueueEvent(new wxCommandEvent(EVT_CWZ_DEVICES_CHANGED));
    }
}

void CUsbDeviceMonitor::onVolumeChanged(const vanto::String& /*rootPath*/, bool /*added*/) {
    notifyChanged();
}

std::vector<vanto::P<IUsbDevice>> CUsbDeviceMonitor::listRemovableVolumes() {
    std::vector<vanto::P<IUsbDevice>> devices;
    vanto::win32::CVolumeManager volumes;
    for (const vanto::win32::MountEntry& mount : vanto::win32::CVolumeManager::getVolumeMounts()) {
        const vanto::String root = vanto::win32::CVolumeManager::withTrailingSeparator(
            vanto::String::fromUTF8Bytes(mount.mountPoint));
        try {
            // A drive must be removable and not optical, so a CD drive that also reports itself as
            // removable is left out.
            if (!volumes.isRemovableDrive(root) || volumes.isCdRomDrive(root)) {
                continue;
            }
            std::int64_t size = 0;
            // The inner try keeps a failed size query from reaching the outer catch, which would
            // drop the volume.
            try {
                volumes.getDiskFreeSpace(root, nullptr, nullptr, &size);
            } catch (const vanto::CException&) {
                size = 0;  // listed all the same, with no size
            }
            vanto::String label = volumes.getVolumeLabel(root);
            // Tells apart two media mounted in turn at the same place: serial "1234" with label
            // "MUSIC" gives "1234/MUSIC".
            const vanto::String identity =
                volumes.getStorageSerialNumber(root) + vanto::String(u"/") + label;
            devices.push_back(vanto::newObject<CUsbDevice>(
                root, label.isEmpty() ? vanto::String::fromUTF8Bytes(mount.source) : label,
                static_cast<std::uint64_t>(size), identity));
        } catch (const vanto::CException&) {
            // A volume whose facts cannot be read is no target.
        }
    }
    return devices;
}

}  // namespace cwz::data
