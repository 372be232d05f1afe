#include "devices/MediaDetector.h"

#include <algorithm>
#include <exception>

#include "devices/MediaTrace.h"
#include "vanto/core/Exception.h"
#include "vanto/core/Pathes.h"
#include "vanto/core/URI.h"

namespace MediaDetectionLib {

using vanto::IURI;
using vanto::P;
using vanto::String;

namespace {

String textOf(const IURI& uri) {
    return uri.toUTF8String();
}

String unsignedText(std::uint32_t value) {
    return String::fromInt64(static_cast<std::int64_t>(value));
}

}  // namespace

P<IMediaDetector> createMediaDetector(std::int32_t options) {
    return vanto::newObject<CMediaDetector>(nullptr, false, options);
}

CMediaDetector::CMediaDetector(IMediaDetectorVolumeListener* listener, bool holdReference,
                               std::int32_t options, MediaIdentifierServices services)
    : m_services(std::move(services)), m_options(options) {
    const P<plinkhalt2::CAutoplayController> controller =
        vanto::newObject<plinkhalt2::CAutoplayController>();
    if (controller->createHandler()) {
        controller->addListener(this);
        m_autoPlayController = controller;
    }
    setVolumeListener(listener, holdReference);
}

CMediaDetector::~CMediaDetector() {
    const std::lock_guard control(m_controlLock);
    if (m_listening) {
        m_listening = false;
        if (m_autoPlayController) {
            m_autoPlayController->deregisterHandler();
        }
        if (m_services.fileSystems) {
            m_services.fileSystems->removeVolumeListener(this);
        }
        stopDeviceUriWorkers();
    }
    {
        const std::lock_guard lock(m_queueLock);
        m_disposed = true;
    }
    if (m_autoPlayController) {
        m_autoPlayController->removeListener(this);
        m_autoPlayController = nullptr;
    }
    {
        const std::lock_guard lock(m_detectorLock);
        m_connectedMedia->clear();
    }
    replaceListener(nullptr, false);
}

// --- Listener ------------------------------------------------------------------------------

bool CMediaDetector::hasListener() {
    const std::lock_guard lock(m_listenerLock);
    return m_listener != nullptr;
}

void CMediaDetector::replaceListener(IMediaDetectorVolumeListener* listener, bool holdReference) {
    IMediaDetectorVolumeListener* old = nullptr;
    bool oldHeld = false;
    {
        std::unique_lock lock(m_listenerLock);
        // A call on another thread ends first; one on this thread (a listener that replaces
        // itself) cannot be waited for.
        const std::thread::id self = std::this_thread::get_id();
        m_listenerIdle.wait(lock, [&] {
            return std::all_of(m_listenerCallers.begin(), m_listenerCallers.end(),
                               [&](const std::thread::id& caller) { return caller == self; });
        });
        if (listener && holdReference) {
            listener->addRef();
        }
        old = std::exchange(m_listener, listener);
        oldHeld = std::exchange(m_holdsListenerReference, listener && holdReference);
    }
    if (old && oldHeld) {
        old->release();
    }
}

bool CMediaDetector::callListener(const std::function<void(IMediaDetectorVolumeListener&)>& call) {
    IMediaDetectorVolumeListener* listener = nullptr;
    {
        const std::lock_guard lock(m_listenerLock);
        listener = m_listener;
        if (!listener) {
            return false;
        }
        m_listenerCallers.push_back(std::this_thread::get_id());
    }
    try {
        call(*listener);
    } catch (const std::exception& error) {
        traceMedia(String("CMediaDetector: listener EXCEPTION (std)\n") + exceptionText(error));
    } catch (...) {
        traceMedia(String("CMediaDetector: listener EXCEPTION"));
    }
    {
        const std::lock_guard lock(m_listenerLock);
        m_listenerCallers.erase(std::find(m_listenerCallers.begin(), m_listenerCallers.end(),
                                          std::this_thread::get_id()));
    }
    m_listenerIdle.notify_all();
    return true;
}

// --- IMediaDetector ------------------------------------------------------------------------

std::int32_t CMediaDetector::getOptions() {
    return m_options;
}

void CMediaDetector::setOptions(std::int32_t options) {
    m_options = options;
}

bool CMediaDetector::isAutoPlaySuppressed() {
    return m_suppressAutoPlay;
}

void CMediaDetector::setAutoPlaySuppressed(bool suppressed) {
    m_suppressAutoPlay = suppressed;
}

bool CMediaDetector::isDetectionPending() {
    const std::lock_guard lock(m_queueLock);
    return m_detectionPending;
}

void CMediaDetector::setVolumeListener(IMediaDetectorVolumeListener* listener, bool holdReference) {
    const std::lock_guard control(m_controlLock);
    if (!listener) {
        replaceListener(nullptr, false);
        if (m_listening) {
            if (m_services.fileSystems) {
                m_services.fileSystems->removeVolumeListener(this);
            }
            if (m_autoPlayController) {
                m_autoPlayController->deregisterHandler();
            }
            stopDeviceUriWorkers();
            {
                const std::lock_guard lock(m_detectorLock);
                m_connectedMedia->clear();
            }
            m_listening = false;
        }
        return;
    }
    replaceListener(listener, holdReference);
    P<vanto::IConstEnum> roots;
    if (m_services.fileSystems) {
        try {
            roots = m_services.fileSystems->getRootUris();
        } catch (const vanto::CError& error) {
            traceMedia(String("CMediaDetector::setVolumeListener -> no root URIs: ") +
                       error.getMessage());
        }
    }
    if (!m_listening) {
        if (m_services.fileSystems) {
            m_services.fileSystems->addVolumeListener(this);
        }
        if (m_autoPlayController) {
            m_autoPlayController->registerHandler();
        }
        startDeviceUriWorkers();
        m_listening = true;
    }
    bool queued = false;
    {
        const std::lock_guard lock(m_detectorLock);
        scanRoots(roots);
        scanDrives();
        queued = !m_initialUris.empty();
    }
    if (queued) {
        setAddedSignal();
    }
}

// --- Scans ---------------------------------------------------------------------------------

void CMediaDetector::scanRoots(const P<vanto::IConstEnum>& roots) {
    if (!roots) {
        return;
    }
    const std::int32_t options = m_options;
    while (roots->hasMore()) {
        const auto* uri = dynamic_cast<const IURI*>(roots->nextConst().get());
        if (!uri || isWin32Uri(uri) || ((options & ignoreWmdDevices) && isWmdUri(uri)) ||
            ((options & ignoreWpdDevices) && isWpdUri(uri))) {
            continue;
        }
        queuePendingAddedUri(*uri, false);
    }
}

bool CMediaDetector::isIgnoredDrive(CUriMediaIdentifier& identifier, std::int32_t options) {
    return ((options & ignoreRemovableDrives) &&
            identifier.isWin32RemovableDrive() == kDriveAnswerYes) ||
           ((options & ignoreCdDvdDrives) && identifier.isWin32CdDrive() == kDriveAnswerYes) ||
           ((options & ignoreNetworkDrives) &&
            identifier.isWin32NetworkDrive() == kDriveAnswerYes) ||
           ((options & ignoreHardDiscDrives) &&
            identifier.isWin32HardDiscDrive() == kDriveAnswerYes);
}

void CMediaDetector::scanDrives() {
    if (!m_services.fileSystems || !m_services.drivesFolder) {
        return;
    }
    try {
        const P<IURI> drives = m_services.drivesFolder();
        if (!drives) {
            return;
        }
        const P<vanto::IFileObjectCursor> cursor =
            m_services.fileSystems->createFolderContentsCursor(*drives);
        while (cursor && cursor->next()) {
            const P<IURI> uri = cursor->getUri();
            if (!uri || uri->isEmpty() || !isWin32Uri(uri.get())) {
                continue;
            }
            const P<CUriMediaIdentifier> identifier =
                vanto::newObject<CUriMediaIdentifier>(uri.get(), m_services);
            if (!isIgnoredDrive(*identifier, m_options)) {
                queuePendingAddedUri(*identifier->getUri(), false);
            }
        }
    } catch (const vanto::CError& error) {
        traceMedia(String("CMediaDetector::setVolumeListener -> drive scan failed: ") +
                   error.getMessage());
    }
}

void CMediaDetector::queuePendingAddedUri(const IURI& uri, bool fromNotification) {
    if (uri.isEmpty() || uri.isScheme(String("shellid"))) {
        return;
    }
    const P<IURI> copy = uri.clone();
    const std::lock_guard lock(m_queueLock);
    m_pendingAddedUris.push_back(copy);
    m_detectionPending = true;
    if (!fromNotification) {
        // Called by the scans, which hold m_detectorLock for m_initialUris.
        m_initialUris.push_back(textOf(*copy));
    }
}

void CMediaDetector::setAddedSignal() {
    {
        const std::lock_guard lock(m_queueLock);
        m_addedSignalled = true;
    }
    m_addedSignal.notify_all();
}

// --- Notices -------------------------------------------------------------------------------

void CMediaDetector::onVolumeAdded(vanto::IFileSystem*, const IURI& volumeUri) {
    if (!hasListener()) {
        return;
    }
    const P<IURI> copy = volumeUri.clone();
    traceMedia(String("CMediaDetector::onVolumeAdded: ") + textOf(*copy));
    queuePendingAddedUri(*copy, true);
    setAddedSignal();
}

void CMediaDetector::onVolumeRemoved(vanto::IFileSystem*, const IURI& volumeUri) {
    if (!hasListener()) {
        return;
    }
    if (volumeUri.isEmpty()) {
        traceMedia(String("CMediaDetector::onVolumeRemoved: empty uri"));
        return;
    }
    const P<IURI> copy = volumeUri.clone();
    if (!copy || copy->isEmpty()) {
        traceMedia(String("CMediaDetector::onVolumeRemoved: empty uri (clone)"));
        return;
    }
    traceMedia(String("CMediaDetector::onVolumeRemoved: ") + textOf(*copy));
    {
        const std::lock_guard lock(m_queueLock);
        m_pendingRemovedUris.push_back(copy);
        m_removedSignalled = true;
    }
    m_removedSignal.notify_all();
}

bool CMediaDetector::onAutoPlay(const String& path, std::uint32_t, const String& label,
                                std::uint32_t serialNumber) {
    traceMedia(String("CMediaDetector::onAutoPlay: ") + (path.isNull() ? String("") : path) + " (" +
               (label.isNull() ? String("") : label) + " / " + unsignedText(serialNumber) + ")");
    if (!hasListener() || serialNumber == 0) {
        traceMedia(String("CMediaDetector::onAutoPlay -> no listener or serial"));
        return true;
    }
    if (!m_suppressAutoPlay) {
        traceMedia(String("CMediaDetector::onAutoPlay -> should not suppress"));
        return true;
    }
    P<IURI> uri;
    if (!path.isNull() && !path.isEmpty()) {
        try {
            uri = vanto::globalObject<vanto::IPathes>()->pathToUri(path);
        } catch (const vanto::CError&) {
            uri = nullptr;
        }
    }
    if (!uri) {
        traceMedia(String("CMediaDetector::onAutoPlay -> No URI"));
        return true;
    }
    const String serial = unsignedText(serialNumber);
    const String uriText = textOf(*uri);
    std::unique_lock lock(m_detectorLock);
    if (isDeviceIgnored(serial)) {
        return true;
    }
    const String found = findConnectedMediumLocked(uriText, serial);
    if (!found.isNull() && !found.isEmpty()) {
        traceMedia(String("CMediaDetector::pendingAddedUriWorker: already connected -> ") +
                   uriText + " (SN: " + serial + ")");
        lock.unlock();
        if (!uriText->equalsIgnoreCase(*found, 0, -1)) {
            const P<IURI> known = vanto::newObject<vanto::CURI>(found);
            callListener([&](IMediaDetectorVolumeListener& listener) {
                listener.onAlternativeMediaUriDetected(*known, *uri, serial);
            });
        }
        return true;
    }
    queuePendingAddedUri(*uri, true);
    lock.unlock();
    setAddedSignal();
    return false;
}

// --- Known media ---------------------------------------------------------------------------

String CMediaDetector::findConnectedMedium(const String& keyText, const String& serial) {
    const std::lock_guard lock(m_detectorLock);
    return findConnectedMediumLocked(keyText, serial);
}

std::vector<std::pair<String, String>> CMediaDetector::getConnectedMedia() {
    const std::lock_guard lock(m_detectorLock);
    std::vector<std::pair<String, String>> media;
    for (const auto& entry : *m_connectedMedia) {
        media.emplace_back(entry.key, entry.value);
    }
    return media;
}

String CMediaDetector::findConnectedMediumLocked(const String& keyText, const String& serial) {
    if (keyText.isNull() || keyText.isEmpty()) {
        return String(vanto::null);
    }
    String alternative(vanto::null);
    if (keyText->startsWithIgnoreCase("wpd", 0)) {
        alternative = keyText.replaceAll("wpd://", "wmd://");
    }
    // Media without a serial all share the empty one: those are matched by their URI only.
    const bool bySerial = !serial.isNull() && !serial.isEmpty();
    for (const auto& entry : *m_connectedMedia) {
        if (entry.key == keyText || (bySerial && entry.value == serial) ||
            (!alternative.isNull() && entry.key == alternative)) {
            return entry.key;
        }
    }
    return String(vanto::null);
}

bool CMediaDetector::isDeviceIgnored(const String& serial) {
    if (serial.isNull() || serial.isEmpty()) {
        return false;
    }
    bool ignored = false;
    callListener([&](IMediaDetectorVolumeListener& listener) {
        ignored = listener.isDeviceIgnored(serial);
    });
    if (ignored) {
        traceMedia(String("CMediaDetector::isDeviceIgnored: TRUE (") + serial + ")");
    }
    return ignored;
}

}  // namespace MediaDetectionLib
