/*
 * Turns mount and unmount notices into events and passes them to the registered listeners. Start
 * records the volumes already mounted and then attaches to the monitor; each notice reaches
 * OnVolumeChanged, which sorts it as medium or device, updates m_media and dispatches it. m_media
 * remembers what each root was, because a volume that has gone can no longer be looked up in the
 * mount table. Listeners are held as plain pointers and must be removed before they are destroyed.
 */
#include "kelvad/mainwnd/DriveEvents.h"

#include <algorithm>

#include "vanto/core/Exception.h"

void CDriveEventListeners::Add(IDriveEventListener* listener) {
    if (listener != nullptr && !Contains(listener)) {
        m_listeners.push_back(listener);
    }
}

void CDriveEventListeners::Remove(IDriveEventListener* listener) {
    std::erase(m_listeners, listener);
}

bool CDriveEventListeners::Contains(const IDriveEventListener* listener) const {
    return std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end();
}

void CDriveEventListeners::Dispatch(const SDriveEvent& event) {
    // Listeners may add or remove others while being called, so the walk goes over a copy. One
    // removed meanwhile is skipped by the Contains check, and one added meanwhile first hears the
    // next event.
    const std::vector<IDriveEventListener*> walk = m_listeners;
    for (IDriveEventListener* const listener : walk) {
        if (!Contains(listener)) {
            continue;
        }
        if (event.arrived) {
            event.medium ? listener->OnMediaArrived(event.root)
                         : listener->OnDeviceArrived(event.root);
        } else {
            event.medium ? listener->OnMediaRemoved(event.root)
                         : listener->OnDeviceRemoved(event.root);
        }
    }
}

bool isMediumMount(const vanto::win32::MountEntry& entry) {
    static constexpr std::string_view kOpticalDrive = "/dev/sr";
    // Either sign is enough: /dev/sr0 counts whatever its file system, and an image mounted from
    // elsewhere counts as iso9660 or udf.
    return entry.source.starts_with(kOpticalDrive) || entry.fsType == "iso9660" ||
           entry.fsType == "udf";
}

CDriveEventSource::CDriveEventSource(CDriveEventListeners& listeners) : m_listeners(listeners) {}

CDriveEventSource::~CDriveEventSource() {
    // The monitor holds a pointer to this object, which must be withdrawn before the object goes.
    Stop();
}

bool CDriveEventSource::Start() {
    if (m_monitor) {
        return m_monitor->isWatching();
    }
    try {
        for (const vanto::win32::MountEntry& entry :
             vanto::win32::volumeMounts(vanto::win32::readMountTable())) {
            // Recorded before watching begins, so that the removal of a volume mounted earlier can
            // still be told as medium or device.
            m_media[entry.rootPath()] = isMediumMount(entry);
        }
        m_monitor = vanto::newObject<vanto::win32::CVolumeMonitor>();
        m_monitor->addListener(this);
    } catch (const vanto::CException&) {
        // Dropping the monitor lets a later Start try again instead of returning the state of a
        // half-made one.
        m_monitor = nullptr;
        return false;
    }
    return m_monitor->isWatching();
}

void CDriveEventSource::Stop() {
    if (m_monitor) {
        m_monitor->removeListener(this);
        m_monitor = nullptr;
    }
}

void CDriveEventSource::onVolumeChanged(const vanto::String& rootPath, bool added) {
    // A removed volume needs no table: the empty one makes IsMedium fall back to m_media.
    OnVolumeChanged(
        rootPath.toStdString(), added,
        added ? vanto::win32::readMountTable() : std::vector<vanto::win32::MountEntry>());
}

void CDriveEventSource::OnVolumeChanged(const std::string& root, bool added,
                                        const std::vector<vanto::win32::MountEntry>& table) {
    SDriveEvent event;
    event.root = vanto::String::fromUTF8Bytes(root).toStdU16String();
    event.arrived = added;
    // This must come before the erase below, or a removed disc would be reported as a device.
    event.medium = IsMedium(root, table);
    if (added) {
        m_media[root] = event.medium;
    } else {
        m_media.erase(root);
    }
    m_listeners.Dispatch(event);
}

bool CDriveEventSource::IsMedium(const std::string& root,
                                 const std::vector<vanto::win32::MountEntry>& table) const {
    // An unmounted medium comes with its drive's device node.
    if (root.starts_with("/dev/")) {
        return true;
    }
    for (const vanto::win32::MountEntry& entry : vanto::win32::volumeMounts(table)) {
        if (entry.rootPath() == root) {
            return isMediumMount(entry);
        }
    }
    const auto known = m_media.find(root);
    // A root found neither in the table nor in m_media counts as a device.
    return known != m_media.end() && known->second;
}
