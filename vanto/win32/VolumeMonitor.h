#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "vanto/core/FrailArray.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"
#include "vanto/core/String.h"
#include "vanto/win32/MessageWindow.h"
#include "vanto/win32/MountTable.h"
#include "vanto/win32/OpticalMediaWatch.h"

namespace vanto::win32 {

// Hears local volumes come and go, on the thread of the monitor's message window.
class IVolumeChangeListener : public virtual IBase {
public:
    // The root is the volume's mount point with a trailing "/", or the device node of an
    // optical drive ("/dev/sr0") whose medium came or went without being mounted.
    virtual void onVolumeChanged(const String& rootPath, bool added) = 0;
};

// Watches the process's mount table for volumes that are mounted and unmounted, and tells
// its listeners on the thread that made it, through that thread's message loop.
//
// A thread of its own waits for the system to flag a change of /proc/self/mountinfo, reads
// the table again and compares its volume roots with the previous ones; each root that came
// or went is queued, and a message to the monitor's window makes the loop of the creating
// thread tell the listeners, in the order of the changes. The creating thread must pump its
// messages (the system's loop on the main thread does). Between the table's changes the thread
// samples the optical drives (every second) for media that come and go unmounted.
class CVolumeMonitor : public CObject, public CMessageWindow::IMessageListener {
public:
    // The message that carries the news to the window (the system's device-change number).
    static constexpr std::uint32_t kVolumeChangeMessage = 0x219;

    // Reads the current table and starts watching. Raises CError when the window cannot be
    // made on this thread.
    CVolumeMonitor();
    // The same with the optical drives read through the probe every interval.
    CVolumeMonitor(P<IOpticalMediaProbe> media, std::chrono::milliseconds interval);
    // Stops and joins the watching thread; changes not yet delivered are dropped.
    ~CVolumeMonitor() override;

    CVolumeMonitor(const CVolumeMonitor&) = delete;
    CVolumeMonitor& operator=(const CVolumeMonitor&) = delete;

    // Weak entries: a listener removes itself before it dies. Changed on the creating thread.
    void addListener(IVolumeChangeListener* listener);
    bool removeListener(IVolumeChangeListener* listener);

    // Whether the mount table can be watched (it can be read and flags its changes).
    bool isWatching() const { return m_thread.joinable(); }

    void onMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override;

    // The changes between two lists of volume roots: the roots that went, then the roots that
    // came, each in the order of its list.
    static std::vector<std::pair<std::string, bool>> compareRoots(
        const std::vector<std::string>& before, const std::vector<std::string>& after);

private:
    void watch(int tableFile, std::vector<std::string> roots);
    void deliver();
    // Queues the changes and has the window's thread tell the listeners (watching thread).
    void queue(const std::vector<std::pair<std::string, bool>>& changes);

    P<CMessageWindow> m_window;
    TFrailArray<IVolumeChangeListener> m_listeners;
    std::mutex m_pendingLock;
    std::deque<std::pair<std::string, bool>> m_pending;
    bool m_messagePosted = false;  // under m_pendingLock
    int m_stopEvent = -1;
    COpticalMediaWatch m_media;  // the watching thread's
    std::chrono::milliseconds m_interval;
    std::thread m_thread;
};

}  // namespace vanto::win32
