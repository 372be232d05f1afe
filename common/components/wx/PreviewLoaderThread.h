#pragma once

#include <wx/image.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "vanto/core/IURI.h"
#include "vanto/core/Mutex.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/Signal.h"
#include "vanto/core/String.h"
#include "vanto/core/Thread.h"
#include "vanto/data/FileSystem.h"
#include "vanto/data/Stream.h"

class wxBitmap;

namespace common::components::wx {

// Hears the previews of a CPreviewLoaderThread.
class IPreviewLoaderThreadListener {
public:
    virtual ~IPreviewLoaderThreadListener() = default;
    // On the GUI thread. The bitmap is valid only during the call; null when the selected
    // file has no preview.
    virtual void onPreviewLoaded(wxBitmap* bitmap) = 0;
    // On the loader's worker thread: a stream for a file object that neither its file system
    // nor the stream manager can open, or null.
    virtual vanto::P<vanto::IInStream> createPreviewStream(vanto::IFileObject* fileObject) = 0;
};

// Loads the preview picture of the file that a file dialog selects, without blocking the GUI.
// Requests are debounced by a one-shot timer of kDebounceMs: only the newest pending request
// is started, and at most one load runs at a time, on a framework thread. A load reads the
// file (or a thumbnail that its file object offers) into memory, files of kMaxFileSize bytes
// or more excepted, and the worker decodes it (deliverPreview, which subclasses replace); the
// GUI thread makes the bitmap and calls the listener. A cancelled load tells the listener
// nothing, also when its picture was already on its way.
//
// requestPreview, cancel and waitUntilIdle are called on the GUI thread, which runs a wx event
// loop (the timer and the deliveries are wx events). The listener is not owned and must stay
// until cancel and waitUntilIdle have run. A running load holds a reference to the loader.
// Raises nothing: every failure of a load ends in onPreviewLoaded(null).
class CPreviewLoaderThread : public vanto::CObject {
public:
    // How long a request rests before its load starts.
    static constexpr int kDebounceMs = 100;
    // Files of this size or more are never read for a preview (the whole file goes into
    // memory).
    static constexpr std::int64_t kMaxFileSize = 10485760;
    // The smallest thumbnail size asked of file objects.
    static constexpr std::int32_t kMinThumbnailSize = 50;

    CPreviewLoaderThread(IPreviewLoaderThreadListener* listener, std::int32_t thumbnailSize);
    ~CPreviewLoaderThread() override;

    CPreviewLoaderThread(const CPreviewLoaderThread&) = delete;
    CPreviewLoaderThread& operator=(const CPreviewLoaderThread&) = delete;

    // Adds an extension ("." put in front when missing) unless an entry equals it, ignoring
    // case.
    void addExtension(const vanto::String& extension);
    bool isSupportedExtension(const vanto::String& extension) const;
    // False for an empty or folder URI and for a name without a supported extension.
    bool canPreview(const vanto::IURI* uri) const;
    // Makes the location the pending request and restarts the debounce timer; cancelRunning
    // also cancels the load that runs. Ignored without listener or file system and for an
    // empty or folder URI.
    void requestPreview(const vanto::IURI* uri, vanto::IFileSystem* fileSystem, bool cancelRunning);
    // Stops the timer and makes the running load give up; its result is dropped.
    void cancel();
    // Waits, in steps of 100 ms, until no load runs.
    void waitUntilIdle();

    std::int32_t getThumbnailSize() const { return m_thumbnailSize; }
    bool isIdle() const { return m_idleSignal->isSet(); }

protected:
    // On the worker: decodes the loaded bytes (null when the load found nothing) and hands
    // the picture to postPreview. The default decodes with the framework's image manager.
    virtual void deliverPreview(vanto::IInStream* stream);
    // On the worker: sends the picture (an invalid image for "no preview") to the GUI thread,
    // which makes the bitmap and tells the listener unless the load was cancelled meanwhile.
    void postPreview(const wxImage& image);
    IPreviewLoaderThreadListener* getListener() const { return m_listener; }

private:
    class CDebounceTimer;

    // The timer's callback, on the GUI thread.
    void startPendingLoad();
    // The worker's entry.
    void load();
    void finishLoad();
    vanto::P<vanto::IInStream> openThumbnail(vanto::IFileObject& fileObject,
                                             vanto::IStreamFactory* factory,
                                             vanto::P<vanto::IURI>& location);
    vanto::P<vanto::IInStream> openFile(vanto::IFileObject& fileObject,
                                        vanto::IStreamFactory* factory);
    void showPreview(const wxImage& image, std::uint64_t generation);

    IPreviewLoaderThreadListener* m_listener;
    vanto::P<vanto::IFileSystem> m_currentFileSystem;
    vanto::P<vanto::IURI> m_currentUri;
    vanto::P<vanto::ISignal> m_cancelSignal;
    vanto::P<vanto::ISignal> m_idleSignal;
    vanto::P<vanto::IThread> m_worker;
    std::int32_t m_thumbnailSize;
    std::vector<vanto::String> m_extensions;
    vanto::P<vanto::IMutex> m_lock;
    vanto::P<vanto::IFileSystem> m_pendingFileSystem;
    vanto::P<vanto::IURI> m_pendingUri;
    std::unique_ptr<CDebounceTimer> m_timer;
    // Counts the cancellations; a delivery of an older count is dropped.
    std::atomic<std::uint64_t> m_generation{0};
    // The count the running load started under.
    std::uint64_t m_loadGeneration = 0;
};

}  // namespace common::components::wx
