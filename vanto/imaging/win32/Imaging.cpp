/*
 * Manages the connected portable devices and tells listeners when they come and go. Backend events
 * may arrive on any thread: CEventSink queues them and posts a message, and onMessage then handles
 * them on the thread of the manager's window. An arrival is announced at once or, when deferred,
 * kept in m_pendingArrivals until onTimer finds it old enough. Devices live in two lists, portable
 * ones and those that are really drives, and lookups by id search both before asking the backend.
 */
#include "vanto/imaging/win32/Imaging.h"

#include "vanto/core/ScopedLock.h"
#include "vanto/core/TimeManager.h"
#include "vanto/imaging/win32/WpdImagingError.h"
#include "vanto/imaging/win32/WpdStreams.h"
#include "vanto/win32/DebugOutput.h"

namespace vanto::imaging::win32 {

namespace {

// The message that tells the manager's thread of queued device events.
constexpr std::uint32_t kDeviceEventMessage = 537;
// Deferred arrivals: the timer's period and how old an arrival must be.
constexpr std::int32_t kArrivalTimerMs = 250;
// An arrival noted at 1,000,000 us is due once the clock reads 1,000,500; the first timer tick
// after that announces it.
constexpr std::int64_t kArrivalAgeUs = 500;

// Ids are matched without regard to case, here and in each search of the lists.
bool sameId(const String& a, const String& b) {
    return a->equalsIgnoreCase(*b, 0, -1);
}

}  // namespace

// Queues the backend's events, from any thread, for the manager's thread.
class CImaging::CEventSink : public CObject, public IDeviceEventSink {
public:
    explicit CEventSink(vanto::win32::WindowHandle window) : m_window(window) {}

    void onDeviceArrived(const std::string& id) override { queue(true, id); }
    void onDeviceRemoved(const std::string& id) override { queue(false, id); }

    // Empties the queue in one step, so one message may fetch the events of several; the messages
    // after it then find nothing to do.
    std::vector<std::pair<bool, std::string>> take() {
        const std::lock_guard lock(m_mutex);
        return std::exchange(m_events, {});
    }

private:
    void queue(bool arrived, const std::string& id) {
        {
            const std::lock_guard lock(m_mutex);
            m_events.emplace_back(arrived, id);
        }
        // The message carries no data, only the news that the queue has some. The event must be
        // queued first, or the receiver could look too early.
        vanto::win32::postMessage(m_window, kDeviceEventMessage, 0, 0);
    }

    vanto::win32::WindowHandle m_window;
    std::mutex m_mutex;
    std::vector<std::pair<bool, std::string>> m_events;
};

// The order matters: the sink needs the window's handle, and the backend may report events as soon
// as it watches, so watching comes last. Devices found here are listed without an announcement, as
// no listener can be registered yet.
CImaging::CImaging(const P<IDeviceBackend>& backend)
    : m_backend(backend),
      m_window(newObject<vanto::win32::CMessageWindow>()),
      m_lock(createMutex()) {
    std::vector<std::string> ids;
    try {
        ids = m_backend->getDeviceIds();
    } catch (const CError&) {
        // Failing to list the devices fails the whole construction, reported in this layer's own
        // error type.
        throw CWpdImagingError(String("error fetching device count from device manager"),
                               String("CWpdImagingError"), kResultFail, __LINE__, __FILE__);
    }
    for (const std::string& id : ids) {
        addDevice(newObject<CWpdImagingDevice>(m_backend, id));
    }
    m_streamFactory = newObject<CWpdStreamFactory>(this);
    m_streamManager = getStreamManager();
    m_streamManager->addStreamFactory(m_streamFactory);
    m_window->addMessageListener(this);
    m_sink = newObject<CEventSink>(m_window->getHandle());
    m_backend->watch(m_sink.get());
}

CImaging::~CImaging() {
    // Comes first: once it returns, no backend thread calls the sink any more, and the rest can be
    // taken apart.
    m_backend->unwatch(m_sink.get());
    {
        CScopedLock lock(m_lock);
        if (m_arrivalTimer) {
            // The timer refers back to this object as its listener, so it is stopped and detached
            // before the manager goes away.
            m_arrivalTimer->stop();
            m_arrivalTimer->removeListener(this);
            m_arrivalTimer = nullptr;
        }
        m_pendingArrivals.clear();
    }
    m_window->removeMessageListener(this);
    m_streamManager->removeStreamFactory(m_streamFactory);
    m_portableDevices.clear();
    m_driveDevices.clear();
}

// Tells a drive by its id or name first, which needs no open connection, and only then by its
// contents.
bool CImaging::isDriveDevice(CWpdImagingDevice& device) {
    if (isDriveDeviceId(device.getBackendId()) || isDriveName(device.getName().toStdString())) {
        return true;
    }
    try {
        const std::vector<std::string> children =
            m_backend->open(device.getBackendId())->getChildren("DEVICE");
        // A single storage named like a drive marks a drive; a device with two storages stays
        // portable whatever they are called.
        return children.size() == 1 && isDriveName(children.front());
    } catch (const CError&) {
        // A device that cannot be opened now counts as portable.
        return false;
    }
}

void CImaging::addDevice(const P<CWpdImagingDevice>& device) {
    (isDriveDevice(*device) ? m_driveDevices : m_portableDevices).push_back(device);
}

std::vector<P<CWpdImagingDevice>> CImaging::visibleDevices() const {
    // Portable devices come first, in the same order in which getDevice counts.
    std::vector<P<CWpdImagingDevice>> devices = m_portableDevices;
    if (!m_hideDriveDevices) {
        devices.insert(devices.end(), m_driveDevices.begin(), m_driveDevices.end());
    }
    return devices;
}

std::int32_t CImaging::getDeviceCount() {
    return static_cast<std::int32_t>(visibleDevices().size());
}

P<IImagingDevice> CImaging::getDevice(std::int32_t index) {
    // Must be refused before the cast, which would turn -1 into a huge index.
    if (index < 0) {
        return nullptr;
    }
    const auto at = static_cast<std::size_t>(index);
    if (at < m_portableDevices.size()) {
        return m_portableDevices[at];
    }
    // The index runs on into the drive devices: with two portable and three drive devices, index 3
    // gives 3 - 2 = 1, the second drive.
    if (at - m_portableDevices.size() < m_driveDevices.size()) {
        return m_driveDevices[at - m_portableDevices.size()];
    }
    return nullptr;
}

// May lengthen one of the lists when the backend knows a device the manager does not, so do not
// call it while iterating over them. Gives null for an empty id, an unknown device or a backend
// that cannot list its devices.
P<CWpdImagingDevice> CImaging::findDevice(const String& id) {
    if (id.isNull() || id.isEmpty()) {
        return nullptr;
    }
    for (const auto* list : {&m_portableDevices, &m_driveDevices}) {
        for (const P<CWpdImagingDevice>& device : *list) {
            if (sameId(device->getId(), id)) {
                return device;
            }
        }
    }
    std::vector<std::string> ids;
    try {
        ids = m_backend->getDeviceIds();
    } catch (const CError&) {
        return nullptr;
    }
    for (const std::string& candidate : ids) {
        if (sameId(String::fromUTF8Bytes(candidate), id)) {
            // Built with the backend's own spelling of the id, which may differ in case from the
            // one asked for.
            const P<CWpdImagingDevice> device = newObject<CWpdImagingDevice>(m_backend, candidate);
            addDevice(device);
            return device;
        }
    }
    return nullptr;
}

// Gives an open connection or throws; an unknown device and a failed open end in the same error
// with the caller's message.
P<IDeviceConnection> CImaging::openDevice(const String& deviceId, const char* message) {
    const P<CWpdImagingDevice> device = findDevice(deviceId);
    try {
        if (device) {
            return m_backend->open(device->getBackendId());
        }
    } catch (const CWpdImagingError&) {
        // This error already has the layer's own type and keeps its details; other errors are
        // replaced by the general one below.
        throw;
    } catch (const CError&) {
    }
    throw CWpdImagingError(String(message), String("CWpdImagingError"), kResultFail, __LINE__,
                           __FILE__);
}

P<IFileObject> CImaging::findFileObject(const IURI& uri) {
    if (uri.isEmpty() || !uri.isScheme(String("wpd")) || uri.isRelative()) {
        return nullptr;
    }
    try {
        return createFileObject(uri);
    } catch (const CError&) {
        return nullptr;
    }
}

void CImaging::addImagingListener(IImagingEventListener* listener, bool owned) {
    m_imagingListeners.add(listener, owned);
}

bool CImaging::removeImagingListener(IImagingEventListener* listener) {
    return m_imagingListeners.remove(listener);
}

// Owned and unowned volume listeners share one list and differ only in the flag, so
// removeVolumeListener serves both.
void CImaging::addVolumeListener(IFileSystemVolumeListener* listener) {
    m_volumeListeners.add(listener, false);
}

void CImaging::addOwnedVolumeListener(IFileSystemVolumeListener* listener) {
    m_volumeListeners.add(listener, true);
}

void CImaging::removeVolumeListener(IFileSystemVolumeListener* listener) {
    m_volumeListeners.remove(listener);
}

void CImaging::onMessage(std::uint32_t message, std::uintptr_t, std::intptr_t) {
    // The constructor registers for messages before it makes the sink, hence the test for null.
    if (message != kDeviceEventMessage || !m_sink) {
        return;
    }
    // Events are handled in the order they were queued, so a device that left and came back ends
    // up listed. The queue's lock is already free here, and new events can be added meanwhile.
    for (const auto& [arrived, id] : m_sink->take()) {
        if (arrived) {
            handleArrival(id);
        } else {
            handleRemoval(id);
        }
    }
}

void CImaging::handleArrival(const std::string& backendId) {
    try {
        const String id = String::fromUTF8Bytes(backendId);
        for (const auto* list : {&m_portableDevices, &m_driveDevices}) {
            for (const P<CWpdImagingDevice>& known : *list) {
                if (sameId(known->getId(), id)) {
                    return;  // told twice
                }
            }
        }
        const P<CWpdImagingDevice> device = newObject<CWpdImagingDevice>(m_backend, backendId);
        if (isDriveDevice(*device)) {
            // A hidden drive is still listed, so it can be found by id and shows up when hiding is
            // turned off; only the announcement is left out.
            m_driveDevices.push_back(device);
            if (m_hideDriveDevices) {
                return;
            }
        } else {
            m_portableDevices.push_back(device);
        }
        // Guards the deferral flag, the waiting arrivals and the timer. Without deferral, the
        // listeners called below run while it is held.
        CScopedLock lock(m_lock);
        if (m_deferredArrival) {
            m_pendingArrivals.emplace(getTimeManager()->getCurrentTimeUs(), id);
            // The timer runs only while there is something to wait for; onTimer stops it again.
            if (m_arrivalTimer && !m_arrivalTimer->isRunning()) {
                m_arrivalTimer->start();
            }
        } else {
            fireDeviceConnected(id);
        }
    } catch (...) {
        // An arrival that cannot be handled is dropped: nothing may leave the message loop.
    }
}

void CImaging::handleRemoval(const std::string& backendId) {
    const String id = String::fromUTF8Bytes(backendId);
    try {
        // Keeps the device alive after it has left its list, so the listeners can still be handed
        // it.
        P<CWpdImagingDevice> removed;
        for (auto* list : {&m_portableDevices, &m_driveDevices}) {
            for (auto it = list->begin(); it != list->end(); ++it) {
                if (sameId((*it)->getId(), id)) {
                    removed = *it;
                    list->erase(it);
                    // The erase has made the iterator invalid, so the loop must end here.
                    break;
                }
            }
            if (removed) {
                break;
            }
        }
        {
            CScopedLock lock(m_lock);
            for (auto it = m_pendingArrivals.begin(); it != m_pendingArrivals.end();) {
                // An arrival still waiting is dropped, or the timer would later announce a device
                // that is gone. erase gives the next entry, so the loop does not step over one.
                it = sameId(it->second, id) ? m_pendingArrivals.erase(it) : std::next(it);
            }
        }
        // A device in neither list causes no event.
        if (removed) {
            fireDeviceDisconnected(*removed);
        }
    } catch (const CWpdImagingError& error) {
        String line("vanto::CImaging -> Error on remove device: ");
        line += error.getMessage();
        vanto::win32::outputDebugString(line);
    }
}

// Looks the device up again by id, because a deferred arrival may have left in the meantime; that
// case ends in an error the caller has to expect. Imaging listeners hear of the device before
// volume listeners do.
void CImaging::fireDeviceConnected(const String& id) {
    const P<CWpdImagingDevice> device = findDevice(id);
    if (!device) {
        String message("could not find device with id: ");
        message += id;
        throw CWpdImagingError(message, String("CImaging::fireDeviceConnected"));
    }
    const P<IURI> uri = device->getUri();
    // The count is read anew each round and empty entries are skipped, so a listener may shorten
    // the list during its call without a read past the end.
    for (std::int32_t i = 0; i < m_imagingListeners.getCount(); ++i) {
        if (const auto listener = m_imagingListeners.get(i)) {
            listener->deviceConnected(device.get());
        }
    }
    for (std::int32_t i = 0; i < m_volumeListeners.getCount(); ++i) {
        if (const auto listener = m_volumeListeners.get(i)) {
            listener->onVolumeAdded(this, *uri);
        }
    }
}

// Takes the device itself, not its id: it has already left the lists, and a lookup would fail.
void CImaging::fireDeviceDisconnected(IImagingDevice& device) {
    const P<IURI> uri = device.getUri();
    for (std::int32_t i = 0; i < m_imagingListeners.getCount(); ++i) {
        if (const auto listener = m_imagingListeners.get(i)) {
            listener->deviceDisconnected(&device);
        }
    }
    for (std::int32_t i = 0; i < m_volumeListeners.getCount(); ++i) {
        if (const auto listener = m_volumeListeners.get(i)) {
            listener->onVolumeRemoved(this, *uri);
        }
    }
}

// Switching deferral off announces the waiting arrivals at once, whatever their age; switching it
// on prepares the timer. Setting the current state again does nothing.
void CImaging::setDeferredArrival(bool deferred) {
    CScopedLock lock(m_lock);
    if (deferred == m_deferredArrival) {
        return;
    }
    m_deferredArrival = deferred;
    if (!deferred) {
        if (m_arrivalTimer) {
            m_arrivalTimer->stop();
            m_arrivalTimer->removeListener(this);
            m_arrivalTimer = nullptr;
        }
        // Moved out first, so the loop walks a container that nothing called from it can change.
        const auto pending = std::exchange(m_pendingArrivals, {});
        for (const auto& [time, id] : pending) {
            if (!id.isNull() && !id.isEmpty()) {
                fireDeviceConnected(id);
            }
        }
    } else if (!m_arrivalTimer) {
        m_arrivalTimer =
            newObject<vanto::win32::CWindowTimer>(m_window->getHandle(), kArrivalTimerMs);
        // The timer stays idle until handleArrival queues the first arrival.
        m_arrivalTimer->stop();
        m_arrivalTimer->addListener(this);
    }
}

void CImaging::onTimer(vanto::win32::CWindowTimer* timer) {
    CScopedLock lock(m_lock);
    // The tick that announces the last arrival leaves the timer running; the next one finds
    // nothing and stops it.
    if (m_pendingArrivals.empty()) {
        if (timer->isRunning()) {
            timer->stop();
        }
        return;
    }
    const std::int64_t now = getTimeManager()->getCurrentTimeUs();
    // The earliest arrival comes first, so the loop can end at the first one too young. With now
    // at 2,000,000, an arrival of 1,999,500 is announced and one of 1,999,600 waits for a later
    // tick.
    while (!m_pendingArrivals.empty() && m_pendingArrivals.begin()->first <= now - kArrivalAgeUs) {
        const String id = m_pendingArrivals.begin()->second;
        // Removed before the listeners are told, so an announcement that fails is not repeated at
        // the next tick.
        m_pendingArrivals.erase(m_pendingArrivals.begin());
        if (!id.isNull() && !id.isEmpty()) {
            try {
                fireDeviceConnected(id);
            } catch (const CError&) {
                // The device left meanwhile.
            }
        }
    }
}

}  // namespace vanto::imaging::win32
