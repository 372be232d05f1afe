#pragma once
// Copies the target volume tree onto a mounted USB stick or memory card on a thread of its
// own: it checks the target (a mounted folder that can be written, a tree with files), asks
// its listeners before the medium's present contents go, formats it (a new FAT file system
// with the volume label through the system layer's steps, when the target holds anything or
// is not FAT yet; a target that is a folder and not a device's mount point is emptied), then
// copies the tree with the generated names, playlists written into temporary files first.
// A failed step ends the copy with its cause before anything is copied. It reports 2 (checking),
// 8 (formatting), 16 (copying) and at the end 32 (done), 4 (failed) or 64 (cancelled, also
// when a listener refuses the clearing). Listener calls come on the copy thread.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "cwz/data/VolumeTree.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/win32/FatFormat.h"

namespace cwz::data {

// Copy states.
enum CopyState : std::int16_t {
    kCopyWaiting = 1,
    kCopyChecking = 2,
    kCopyFailed = 4,
    kCopyFormatting = 8,
    kCopyCopying = 16,
    kCopyDone = 32,
    kCopyCancelled = 64,
};

class ICopyToUsbListener {
public:
    virtual ~ICopyToUsbListener() = default;
    // text: null or an error text; copiedFiles: files copied so far.
    virtual void onCopyStateChanged(std::int16_t state, const vanto::String* text,
                                    std::int32_t copiedFiles) = 0;
    // Whether the present contents of the target may be removed; false cancels the copy.
    // The thread waits for the answer.
    virtual bool confirmFormat(const vanto::String& driveLetter) = 0;
};

class CCopyToUsbThread {
public:
    explicit CCopyToUsbThread(std::int32_t mode = 1);
    ~CCopyToUsbThread();
    CCopyToUsbThread(const CCopyToUsbThread&) = delete;
    CCopyToUsbThread& operator=(const CCopyToUsbThread&) = delete;

    void addListener(ICopyToUsbListener* listener);
    void removeListener(ICopyToUsbListener* listener);
    // Clears the cancel flag and starts the thread (a running one is stopped first). The root
    // must be a folder node (else vanto::CCastError); tempFolder takes the playlist files.
    void start(const vanto::String& driveLetter, const vanto::String& volumeLabel,
               const vanto::P<CVolumeNode>& volumeRoot, const std::filesystem::path& tempFolder);
    // The steps of a format (the system's by default); set before start.
    void setFormatSteps(std::shared_ptr<vanto::win32::IVolumeFormatSteps> steps);
    void requestCancel() { m_cancel.store(true); }
    // Sets the cancel flag, waits for the thread and drops the volume root.
    void stop();
    bool isRunning() const { return m_thread.joinable() && !m_finished.load(); }

private:
    void run();
    void report(std::int16_t state, const vanto::String* text);
    bool clearTarget(const std::filesystem::path& target);
    // The target after its format (it may be mounted elsewhere then).
    std::filesystem::path formatTarget(const std::filesystem::path& target, bool holdsData);
    void copyFolder(const CVolumeDirectory& folder, const std::filesystem::path& target);

    std::mutex m_listenerLock;
    std::vector<ICopyToUsbListener*> m_listeners;
    std::thread m_thread;
    std::atomic<bool> m_cancel{false};
    std::atomic<bool> m_finished{false};
    vanto::String m_driveLetter;
    vanto::String m_volumeLabel;
    vanto::P<CVolumeDirectory> m_root;
    std::filesystem::path m_tempFolder;
    std::int32_t m_copied = 0;
    std::shared_ptr<vanto::win32::IVolumeFormatSteps> m_formatSteps;
};

}  // namespace cwz::data
