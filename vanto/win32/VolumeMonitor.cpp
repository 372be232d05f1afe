/*
 * Turns changes of the mount table and of unmounted optical media into listener calls on the
 * thread that owns the message window. The watching thread alone holds the previous roots; it
 * compares them with a fresh reading, or samples the optical drives when its wait times out, and
 * passes the differences to queue. From there a window message leads through onMessage to deliver.
 * The two threads share the pending changes and the posted flag, both kept under one lock.
 */
#include "vanto/win32/VolumeMonitor.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include "vanto/win32/SignalStack.h"

namespace vanto::win32 {
namespace {

constexpr const char* kMountTablePath = "/proc/self/mountinfo";
constexpr long kProcFileSystemMagic = 0x9fa0;

// The kernel's table flags its changes with POLLPRI. A table kept in an ordinary file (a
// test bed's) says it was rewritten when the file is closed after writing: an inotify watch
// on it stands in. -1 for the kernel's own table or when the file cannot be watched.
int watchPlainTable(int tableFile) {
    struct statfs fileSystem {};
    // The open descriptor is asked, so the answer concerns the very file that watch polls. Without
    // a separate watch, poll on that descriptor is the only source of table changes.
    if (::fstatfs(tableFile, &fileSystem) != 0 || fileSystem.f_type == kProcFileSystemMagic) {
        return -1;
    }
    // Non-blocking, because watch reads this descriptor until nothing is left and would otherwise
    // hang there.
    const int notify = ::inotify_init1(IN_CLOEXEC | IN_NONBLOCK);
    if (notify >= 0 && ::inotify_add_watch(notify, kMountTablePath, IN_CLOSE_WRITE) < 0) {
        ::close(notify);
        return -1;
    }
    return notify;
}

std::vector<std::string> volumeRoots() {
    std::vector<std::string> roots;
    for (const MountEntry& mount : volumeMounts(readMountTable())) {
        roots.push_back(mount.rootPath());
    }
    return roots;
}

}  // namespace

CVolumeMonitor::CVolumeMonitor()
    : CVolumeMonitor(systemOpticalMediaProbe(), std::chrono::seconds(1)) {}

CVolumeMonitor::CVolumeMonitor(P<IOpticalMediaProbe> media, std::chrono::milliseconds interval)
    : m_window(newObject<CMessageWindow>()), m_media(std::move(media)), m_interval(interval) {
    m_window->addMessageListener(this);
    // Opened before volumeRoots takes the starting list, so a mount that lands between the two
    // steps is still flagged on this descriptor.
    const int tableFile = ::open(kMountTablePath, O_RDONLY | O_CLOEXEC);
    m_stopEvent = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    // Without the table or the stop event no thread is started: isWatching stays false and
    // listeners hear nothing. The destructor closes a stop event that was made.
    if (tableFile < 0 || m_stopEvent < 0) {
        if (tableFile >= 0) {
            ::close(tableFile);
        }
        return;
    }
    // The table as it is now: what changes from here on is news.
    m_thread = std::thread(
        [this, tableFile, roots = volumeRoots()]() mutable { watch(tableFile, std::move(roots)); });
}

CVolumeMonitor::~CVolumeMonitor() {
    // The event stays readable once written, so a stop requested while the thread is busy is seen
    // at its next poll. The join comes before the close because the thread polls this descriptor
    // and posts to the window.
    if (m_thread.joinable()) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const ssize_t written = ::write(m_stopEvent, &one, sizeof one);
        m_thread.join();
    }
    if (m_stopEvent >= 0) {
        ::close(m_stopEvent);
    }
    m_window->removeMessageListener(this);
}

void CVolumeMonitor::addListener(IVolumeChangeListener* listener) {
    m_listeners.add(listener, false);
}

bool CVolumeMonitor::removeListener(IVolumeChangeListener* listener) {
    return m_listeners.remove(listener);
}

// Compares by presence, not by count. From {"/", "/a/"} to {"/", "/b/"} the result is ("/a/",
// false), ("/b/", true). A root listed twice before and once after gives no change; a new root
// listed twice gives two entries.
std::vector<std::pair<std::string, bool>> CVolumeMonitor::compareRoots(
    const std::vector<std::string>& before, const std::vector<std::string>& after) {
    std::vector<std::pair<std::string, bool>> changes;
    for (const std::string& root : before) {
        if (std::find(after.begin(), after.end(), root) == after.end()) {
            changes.emplace_back(root, false);
        }
    }
    for (const std::string& root : after) {
        if (std::find(before.begin(), before.end(), root) == before.end()) {
            changes.emplace_back(root, true);
        }
    }
    return changes;
}

// The thread: the mount table flags a change with POLLPRI (and POLLERR) until it is read
// again from its start.
void CVolumeMonitor::watch(int tableFile, std::vector<std::string> roots) {
    ensureSignalStack();
    const int plainTableWatch = watchPlainTable(tableFile);
    for (;;) {
        pollfd waits[3] = {
            {tableFile, POLLPRI, 0}, {m_stopEvent, POLLIN, 0}, {plainTableWatch, POLLIN, 0}};
        const int ready =
            ::poll(waits, plainTableWatch >= 0 ? 3 : 2, static_cast<int>(m_interval.count()));
        if (ready < 0) {
            if (errno == EINTR) {
                continue;
            }
            break;
        }
        // Media are sampled only when a whole interval passes without an event; a table change or
        // an interrupted wait starts the interval again.
        if (ready == 0) {
            queue(m_media.sample());
            continue;
        }
        if (waits[1].revents != 0) {
            break;
        }
        // The events' contents do not matter, only that the table was rewritten, so they are read
        // away and several rewrites lead to one comparison.
        if (plainTableWatch >= 0 && (waits[2].revents & POLLIN) != 0) {
            char events[4096];
            while (::read(plainTableWatch, events, sizeof events) > 0) {
            }
        } else if ((waits[0].revents & (POLLPRI | POLLERR)) == 0) {
            continue;
        }
        // Reading the table to its end takes the change flag down.
        char buffer[4096];
        ::lseek(tableFile, 0, SEEK_SET);
        while (::read(tableFile, buffer, sizeof buffer) > 0) {
        }
        // Read after the flag is taken down: a change arriving later raises it again, and at worst
        // that round finds no difference and queues nothing.
        std::vector<std::string> now = volumeRoots();
        const auto changes = compareRoots(roots, now);
        roots = std::move(now);
        queue(changes);
    }
    if (plainTableWatch >= 0) {
        ::close(plainTableWatch);
    }
    ::close(tableFile);
}

void CVolumeMonitor::queue(const std::vector<std::pair<std::string, bool>>& changes) {
    if (changes.empty()) {
        return;
    }
    bool post = false;
    {
        std::lock_guard lock(m_pendingLock);
        m_pending.insert(m_pending.end(), changes.begin(), changes.end());
        // One message serves all changes queued until it is handled: two batches before the loop
        // runs give one post and one deliver.
        post = !m_messagePosted;
        m_messagePosted = true;
    }
    if (post) {
        m_window->postMessage(kVolumeChangeMessage, 0, 0);
    }
}

void CVolumeMonitor::onMessage(std::uint32_t message, std::uintptr_t, std::intptr_t) {
    if (message == kVolumeChangeMessage) {
        deliver();
    }
}

void CVolumeMonitor::deliver() {
    std::deque<std::pair<std::string, bool>> changes;
    {
        // Taking the changes and clearing the flag under one lock means a later batch posts its
        // own message. Listeners then run without the lock, so a slow one does not hold up the
        // watching thread.
        std::lock_guard lock(m_pendingLock);
        changes.swap(m_pending);
        m_messagePosted = false;
    }
    // The monitor stays alive while a listener lets go of it.
    const P<CVolumeMonitor> self(this);
    for (const auto& [root, added] : changes) {
        const String rootPath = String::fromUTF8Bytes(root);
        m_listeners.notify([&rootPath, added = added](IVolumeChangeListener& listener) {
            listener.onVolumeChanged(rootPath, added);
        });
    }
}

}  // namespace vanto::win32
