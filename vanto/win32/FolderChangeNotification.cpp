/*
 * Turns the inotify events of one folder into a single flag that stays set. Both isSignalled and
 * rearm empty the event queue through drain: the first records in m_signalled that something came,
 * the second discards it. The events themselves are never interpreted.
 */
#include "vanto/win32/FolderChangeNotification.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cerrno>

namespace vanto::win32 {

namespace {

// Names (create, delete, rename), sizes (writes) and the folder itself going away.
constexpr std::uint32_t kWatchedEvents = IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO |
                                         IN_MODIFY | IN_CLOSE_WRITE | IN_DELETE_SELF |
                                         IN_MOVE_SELF | IN_ONLYDIR;

}  // namespace

CFolderChangeNotification::CFolderChangeNotification(const std::string& folderPath) {
    CUniqueFd notify(::inotify_init1(IN_CLOEXEC | IN_NONBLOCK));
    // The descriptor moves into m_notify only once the watch exists, so a failed setup leaves the
    // notification invalid.
    if (notify && ::inotify_add_watch(notify.get(), folderPath.c_str(), kWatchedEvents) >= 0) {
        m_notify = std::move(notify);
    }
}

bool CFolderChangeNotification::drain() {
    bool any = false;
    alignas(inotify_event) char buffer[4096];
    for (;;) {
        const ssize_t read = ::read(m_notify.get(), buffer, sizeof buffer);
        if (read > 0) {
            any = true;
            continue;
        }
        // A signal can break off the read before it takes anything; trying again keeps waiting
        // events from being overlooked.
        if (read < 0 && errno == EINTR) {
            continue;
        }
        // EAGAIN: nothing more is waiting.
        return any;
    }
}

bool CFolderChangeNotification::isSignalled() {
    if (m_notify && drain()) {
        m_signalled = true;
    }
    return m_signalled;
}

void CFolderChangeNotification::rearm() {
    if (m_notify) {
        drain();
    }
    // Cleared after draining, so changes queued before the call cannot signal again.
    m_signalled = false;
}

}  // namespace vanto::win32
