#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "devices/AutoPlay.h"
#include "devices/MediaDetection.h"
#include "devices/UriMediaIdentifier.h"
#include "vanto/core/HashTable.h"
#include "vanto/core/Object.h"
#include "vanto/data/FileSystem.h"
#include "vanto/data/FileSystemManager.h"

namespace MediaDetectionLib {

// Watches for storage media and portable devices that come and go: local drives ("file"),
// portable devices ("wpd") and media players ("wmd"). It hears of them from the file-system
// manager's volume notices, from the AutoPlay question and from a scan of what is present
// each time a listener is set; it identifies each medium (CUriMediaIdentifier), filters it by
// its options, keeps a table of the media it reported (URI text to serial text) and reports
// to one listener.
//
// The notices only queue a copy of the URI and wake a worker: one worker thread examines
// added URIs, one removed URIs. Locks: m_detectorLock guards the table of reported media and
// the URIs of the scan and makes the decision about one medium atomic; m_queueLock guards the
// queues (taken after m_detectorLock, never before it); m_listenerLock guards the listener,
// whose calls are counted so that clearing the listener waits for a call in progress on
// another thread. No listener call but isDeviceIgnored happens with a detector lock held.
//
// Owned through P. The owner stops the detection (setVolumeListener with null, or release)
// before the listener goes away unless the detector holds a reference to it.
class CMediaDetector : public vanto::CObject,
                       public IMediaDetector,
                       public vanto::IFileSystemVolumeListener,
                       public plinkhalt2::IAutoPlayListener {
public:
    // Each wait of a worker ends after this long even without news, so that a lost wake-up
    // delays a URI by this much at most.
    static constexpr std::chrono::milliseconds kWaitTimeout{10000};
    // The added-URI worker pauses this long between the URIs of one wake-up, so that the
    // drive queries of a burst (the scan at setVolumeListener) do not run back to back.
    static constexpr std::chrono::milliseconds kPauseBetweenAddedUris{100};

    CMediaDetector(IMediaDetectorVolumeListener* listener, bool holdReference, std::int32_t options,
                   MediaIdentifierServices services = MediaIdentifierServices::system());
    ~CMediaDetector() override;

    CMediaDetector(const CMediaDetector&) = delete;
    CMediaDetector& operator=(const CMediaDetector&) = delete;

    // IMediaDetector
    std::int32_t getOptions() override;
    void setOptions(std::int32_t options) override;
    void setVolumeListener(IMediaDetectorVolumeListener* listener, bool holdReference) override;
    bool isAutoPlaySuppressed() override;
    void setAutoPlaySuppressed(bool suppressed) override;
    bool isDetectionPending() override;

    // IFileSystemVolumeListener: queue the URI for a worker.
    void onVolumeAdded(vanto::IFileSystem* fileSystem, const vanto::IURI& volumeUri) override;
    void onVolumeRemoved(vanto::IFileSystem* fileSystem, const vanto::IURI& volumeUri) override;

    // IAutoPlayListener: false (cancel AutoPlay) for a new medium while suppression is on.
    bool onAutoPlay(const vanto::String& path, std::uint32_t contentType,
                    const vanto::String& label, std::uint32_t serialNumber) override;

    // The key of the reported medium that is the same as the one named by the key text and
    // serial: the same key, the same non-empty serial, or for a "wpd" key its "wmd" form. The
    // null text when none is. Takes m_detectorLock.
    vanto::String findConnectedMedium(const vanto::String& keyText, const vanto::String& serial);
    // The reported media: key and serial text, in the table's order.
    std::vector<std::pair<vanto::String, vanto::String>> getConnectedMedia();
    // The AutoPlay controller (null when its handler could not be made); the AutoPlay
    // question enters through its handler.
    plinkhalt2::CAutoplayController* getAutoplayController() const {
        return m_autoPlayController.get();
    }

private:
    // Table of reported media, key = URI text, value = serial text (never null).
    using MediaTable = vanto::TSimpleHashTable<vanto::String, vanto::String>;

    // Listener access.
    bool hasListener();
    void replaceListener(IMediaDetectorVolumeListener* listener, bool holdReference);
    // Runs call (listener&) unless the listener is cleared; false without a listener. An
    // exception of the listener is traced and dropped.
    bool callListener(const std::function<void(IMediaDetectorVolumeListener&)>& call);

    // Both called with m_detectorLock held.
    vanto::String findConnectedMediumLocked(const vanto::String& keyText,
                                            const vanto::String& serial);
    bool isDeviceIgnored(const vanto::String& serial);

    void queuePendingAddedUri(const vanto::IURI& uri, bool fromNotification);
    void setAddedSignal();
    void scanRoots(const vanto::P<vanto::IConstEnum>& roots);
    void scanDrives();
    bool isIgnoredDrive(CUriMediaIdentifier& identifier, std::int32_t options);

    // The workers (MediaDetectorWorkers.cpp).
    void startDeviceUriWorkers();
    void stopDeviceUriWorkers();
    void pendingAddedUriWorker();
    void pendingRemovedUriWorker();
    void examineAddedUri(const vanto::P<vanto::IURI>& uri);
    void examineRemovedUri(const vanto::P<vanto::IURI>& uri);

    const MediaIdentifierServices m_services;
    vanto::P<plinkhalt2::CAutoplayController> m_autoPlayController;

    // Serialises setVolumeListener and the destructor.
    std::recursive_mutex m_controlLock;
    bool m_listening = false;

    std::mutex m_listenerLock;
    std::condition_variable m_listenerIdle;
    IMediaDetectorVolumeListener* m_listener = nullptr;
    bool m_holdsListenerReference = false;
    // The threads in a listener call, one entry per call.
    std::vector<std::thread::id> m_listenerCallers;

    std::atomic<std::int32_t> m_options;
    std::atomic<bool> m_suppressAutoPlay{true};
    std::atomic<bool> m_stopRequested{false};

    std::mutex m_detectorLock;
    vanto::P<MediaTable> m_connectedMedia = vanto::newObject<MediaTable>();
    std::vector<vanto::String> m_initialUris;

    std::mutex m_queueLock;
    std::deque<vanto::P<vanto::IURI>> m_pendingAddedUris;
    std::deque<vanto::P<vanto::IURI>> m_pendingRemovedUris;
    bool m_detectionPending = false;
    bool m_addedSignalled = false;
    bool m_removedSignalled = false;
    // After the destructor began: no worker starts again.
    bool m_disposed = false;
    std::condition_variable m_addedSignal;
    std::condition_variable m_removedSignal;

    std::thread m_addedWorker;
    std::thread m_removedWorker;
};

}  // namespace MediaDetectionLib
