// The two worker threads of the media detector: one examines the URIs of arriving volumes,
// the other those of vanished ones.

#include <algorithm>
#include <exception>
#include <string>

#include "devices/MediaDetector.h"
#include "devices/MediaTrace.h"
#include "vanto/core/Exception.h"
#include "vanto/core/URI.h"

namespace MediaDetectionLib {

using vanto::IURI;
using vanto::P;
using vanto::String;

namespace {

// The URIs that one removal reports: a few at most, as a rule.
constexpr std::size_t kRemovalListCapacity = 10;

String textOf(const IURI& uri) {
    return uri.toUTF8String();
}

String withUri(const char* before, const String& uriText, const char* after) {
    return String(before) + uriText + after;
}

bool isDeviceKey(const String& key) {
    return key->startsWithIgnoreCase("wpd", 0) || key->startsWithIgnoreCase("wmd", 0);
}

// The storage volume of a removable device as the portable-device file systems name it; the
// same medium may be known under its drive URI.
bool isDeviceStorageUri(const String& text) {
    if (!isDeviceKey(text)) {
        return false;
    }
    const std::string plain = text.toStdString();
    return plain.find("STORAGE") != std::string::npos &&
           (plain.find("VOLUME") != std::string::npos ||
            plain.find("RemovableMedia") != std::string::npos);
}

}  // namespace

void CMediaDetector::startDeviceUriWorkers() {
    if (m_addedWorker.joinable() || m_removedWorker.joinable()) {
        return;
    }
    {
        const std::lock_guard lock(m_queueLock);
        if (m_disposed) {
            traceMedia(String("CMediaDetector::startDeviceUriWorkers -> Disposed!"));
            return;
        }
        m_stopRequested = false;
        m_addedSignalled = false;
        m_removedSignalled = false;
    }
    m_addedWorker = std::thread([this] { pendingAddedUriWorker(); });
    m_removedWorker = std::thread([this] { pendingRemovedUriWorker(); });
}

void CMediaDetector::stopDeviceUriWorkers() {
    {
        const std::lock_guard lock(m_queueLock);
        m_stopRequested = true;
        m_addedSignalled = true;
        m_removedSignalled = true;
    }
    m_addedSignal.notify_all();
    m_removedSignal.notify_all();
    for (std::thread* worker : {&m_addedWorker, &m_removedWorker}) {
        if (!worker->joinable()) {
            continue;
        }
        // A listener that stops the detection from inside its call runs on the worker: that
        // worker ends by itself at its next look at the stop flag.
        if (worker->get_id() == std::this_thread::get_id()) {
            worker->detach();
        } else {
            worker->join();
        }
    }
    {
        const std::lock_guard lock(m_queueLock);
        m_pendingAddedUris.clear();
        m_pendingRemovedUris.clear();
        m_detectionPending = false;
    }
    const std::lock_guard lock(m_detectorLock);
    m_initialUris.clear();
}

void CMediaDetector::pendingAddedUriWorker() {
    traceMedia(String("CMediaDetector::pendingAddedUriWorker -> start"));
    const String end("CMediaDetector::pendingAddedUriWorker -> end");
    for (;;) {
        std::size_t queued = 0;
        {
            std::unique_lock lock(m_queueLock);
            m_addedSignal.wait_for(lock, kWaitTimeout,
                                   [this] { return m_addedSignalled || m_stopRequested; });
            m_addedSignalled = false;
            queued = m_pendingAddedUris.size();
        }
        bool taken = false;
        for (;;) {
            if (m_stopRequested) {
                traceMedia(end);
                return;
            }
            if (queued < 1) {
                const std::lock_guard lock(m_queueLock);
                m_detectionPending = !m_pendingAddedUris.empty();
                break;
            }
            if (taken) {
                std::unique_lock lock(m_queueLock);
                if (m_addedSignal.wait_for(lock, kPauseBetweenAddedUris,
                                           [this] { return m_stopRequested.load(); })) {
                    lock.unlock();
                    traceMedia(end);
                    return;
                }
            }
            P<IURI> uri;
            {
                const std::lock_guard lock(m_queueLock);
                if (!m_pendingAddedUris.empty()) {
                    uri = m_pendingAddedUris.front()->clone();
                    m_pendingAddedUris.pop_front();
                }
                queued = m_pendingAddedUris.size();
            }
            taken = true;
            try {
                examineAddedUri(uri);
            } catch (const std::exception& error) {
                traceMedia(String("CMediaDetector::pendingAddedUriWorker -> EXCEPTION (std)\n") +
                           exceptionText(error) + "\n");
            } catch (...) {
                traceMedia(String("CMediaDetector::pendingAddedUriWorker -> EXCEPTION"));
            }
        }
    }
}

void CMediaDetector::examineAddedUri(const P<IURI>& uri) {
    if (!hasListener() || !uri || uri->isEmpty()) {
        traceMedia(String("CMediaDetector::pendingAddedUriWorker -> no URI or listener"));
        return;
    }
    const String text = textOf(*uri);
    const P<CUriMediaIdentifier> identifier =
        vanto::newObject<CUriMediaIdentifier>(uri.get(), m_services);
    if (!identifier->hasUsableVolume(true)) {
        traceMedia(withUri("CMediaDetector::pendingAddedUriWorker (", text, ") -> no volume"));
        return;
    }
    std::unique_lock lock(m_detectorLock);
    const std::int32_t options = m_options;
    if (options != 0) {
        const char* ignored = nullptr;
        if ((options & ignoreWpdDevices) && isWpdUri(uri.get())) {
            ignored = ") -> ignore WPD";
        } else if ((options & ignoreWmdDevices) && isWmdUri(uri.get())) {
            ignored = ") -> ignore WMD";
        } else if (isWin32Uri(uri.get())) {
            if ((options & ignoreRemovableDrives) &&
                identifier->isWin32RemovableDrive() == kDriveAnswerYes) {
                ignored = ") -> ignore removable win32 drives";
            } else if ((options & ignoreCdDvdDrives) &&
                       identifier->isWin32CdDrive() == kDriveAnswerYes) {
                ignored = ") -> ignore win32 cd/dvd drives";
            } else if ((options & ignoreNetworkDrives) &&
                       identifier->isWin32NetworkDrive() == kDriveAnswerYes) {
                ignored = ") -> ignore win32 network drives";
            } else if ((options & ignoreHardDiscDrives) &&
                       identifier->isWin32HardDiscDrive() == kDriveAnswerYes) {
                ignored = ") -> ignore win32 HDD drives";
            }
        }
        if (ignored) {
            traceMedia(withUri("CMediaDetector::pendingAddedUriWorker (", text, ignored));
            return;
        }
    }
    bool newlyInserted = true;
    if (const auto initial = std::find(m_initialUris.begin(), m_initialUris.end(), text);
        initial != m_initialUris.end()) {
        m_initialUris.erase(initial);
        newlyInserted = false;
    }
    traceMedia(String("CMediaDetector::pendingAddedUriWorker -> ") +
               (newlyInserted ? "new" : "old") + " / " + text);
    const bool requireSerial = (options & requireSerialNumber) != 0;
    String serial(vanto::null);
    if (!uri->hasScheme() || uri->isScheme(String("file"))) {
        try {
            serial = identifier->getWin32VolumeSerialNumber();
        } catch (const std::exception& error) {
            traceMedia(String("CMediaDetector::pendingAddedUriWorker -> EXCEPTION (std) during "
                              "WMI stuff\n") +
                       exceptionText(error) + "\n");
            return;
        } catch (...) {
            traceMedia(
                String("CMediaDetector::pendingAddedUriWorker -> EXCEPTION during WMI stuff"));
            return;
        }
        if (serial.isEmpty()) {
            traceMedia(String("CMediaDetector::pendingAddedUriWorker -> NO WMI Serial"));
            if (requireSerial) {
                return;
            }
        }
    }
    serial = identifier->getMediumId(serial);
    if (serial.isNull() || serial.isEmpty()) {
        serial = String("");
        traceMedia(String("CMediaDetector::pendingAddedUriWorker -> missing SN"));
        if (requireSerial) {
            return;
        }
    }
    const String key = textOf(*uri);
    const String found = findConnectedMediumLocked(key, serial);
    if (!found.isNull() && !found.isEmpty()) {
        traceMedia(String("CMediaDetector::pendingAddedUriWorker: already connected -> ") + key +
                   " (SN: " + serial + ")");
        lock.unlock();
        if (!key->equalsIgnoreCase(*found, 0, -1)) {
            const P<IURI> known = vanto::newObject<vanto::CURI>(found);
            callListener([&](IMediaDetectorVolumeListener& listener) {
                listener.onAlternativeMediaUriDetected(*known, *uri, serial);
            });
        }
        return;
    }
    if (isDeviceIgnored(serial)) {
        return;
    }
    const String name = identifier->getDisplayName();
    m_connectedMedia->put(key, serial);
    {
        const std::lock_guard queueLock(m_queueLock);
        m_detectionPending = !m_pendingAddedUris.empty();
    }
    traceMedia(String("CMediaDetector::pendingAddedUriWorker -> call listener"));
    lock.unlock();
    callListener([&](IMediaDetectorVolumeListener& listener) {
        listener.onMediaAdded(*uri, name, serial, newlyInserted);
    });
}

void CMediaDetector::pendingRemovedUriWorker() {
    traceMedia(String("CMediaDetector::pendingRemovedUriWorker -> start"));
    for (;;) {
        {
            std::unique_lock lock(m_queueLock);
            m_removedSignal.wait_for(lock, kWaitTimeout,
                                     [this] { return m_removedSignalled || m_stopRequested; });
            m_removedSignalled = false;
        }
        for (;;) {
            if (m_stopRequested) {
                traceMedia(String("CMediaDetector::pendingRemovedUriWorker -> end"));
                return;
            }
            P<IURI> uri;
            {
                const std::lock_guard lock(m_queueLock);
                if (m_pendingRemovedUris.empty()) {
                    break;
                }
                uri = m_pendingRemovedUris.front()->clone();
                m_pendingRemovedUris.pop_front();
            }
            if (!hasListener() || !uri || uri->isEmpty()) {
                traceMedia(String("CMediaDetector::pendingRemovedUriWorker -> no URI or listener"));
                continue;
            }
            try {
                examineRemovedUri(uri);
            } catch (const std::exception& error) {
                traceMedia(String("CMediaDetector::pendingRemovedUriWorker -> EXCEPTION (std)\n") +
                           exceptionText(error) + "\n");
            } catch (...) {
                traceMedia(String("CMediaDetector::pendingRemovedUriWorker -> EXCEPTION"));
            }
        }
    }
}

void CMediaDetector::examineRemovedUri(const P<IURI>& uri) {
    std::vector<P<IURI>> removed;
    removed.reserve(kRemovalListCapacity);
    const String text = textOf(*uri);
    {
        const std::lock_guard lock(m_detectorLock);
        traceMedia(String("CMediaDetector::pendingRemovedUriWorker -> ") + text);
        if (m_connectedMedia->remove(text)) {
            removed.push_back(uri);
        } else if (isDeviceStorageUri(text)) {
            traceMedia(String("CMediaDetector::pendingRemovedUriWorker -> additional check"));
            std::vector<String> goneKeys;
            for (const auto& entry : *m_connectedMedia) {
                if (isDeviceKey(entry.key)) {
                    continue;
                }
                const P<IURI> drive = vanto::newObject<vanto::CURI>(entry.key);
                if (drive->isEmpty()) {
                    continue;
                }
                bool gone = false;
                try {
                    if (!m_services.fileSystems->folderExists(*drive)) {
                        gone = true;
                    } else {
                        const P<vanto::IFileSystemVolume> volume =
                            m_services.fileSystems->getVolume(*drive);
                        gone = !volume || volume->getFreeSpace() < 0;
                    }
                } catch (...) {
                    traceMedia(String("CMediaDetector::pendingRemovedUriWorker -> Exception on "
                                      "existance check: ") +
                               entry.key);
                    gone = true;
                }
                if (gone) {
                    goneKeys.push_back(entry.key);
                    removed.push_back(drive);
                }
            }
            for (const String& key : goneKeys) {
                m_connectedMedia->remove(key);
            }
        }
    }
    for (const P<IURI>& medium : removed) {
        traceMedia(String("CMediaDetector::pendingRemovedUriWorker -> Notify: ") + text);
        callListener(
            [&](IMediaDetectorVolumeListener& listener) { listener.onMediaRemoved(*medium); });
    }
}

}  // namespace MediaDetectionLib
