#pragma once

#include <string>

#include "vanto/win32/UniqueFd.h"

namespace vanto::win32 {

// A change notification of one folder, without its subfolders: it becomes signalled when a
// file or folder is created, deleted, renamed or moved in or out, or when a file's content
// (and so possibly its size) is written, and when the folder itself is deleted or moved. It
// stays signalled until rearm. Never waits: the owner polls it (an inotify watch read without
// blocking). One thread at a time.
class CFolderChangeNotification {
public:
    // Watches the folder at the path; a notification that cannot be set up (no such folder,
    // no watches left) is invalid and never signalled.
    explicit CFolderChangeNotification(const std::string& folderPath);
    CFolderChangeNotification(const CFolderChangeNotification&) = delete;
    CFolderChangeNotification& operator=(const CFolderChangeNotification&) = delete;

    bool isValid() const { return m_notify.isValid(); }
    // Whether a change came since the watch began or since the last rearm.
    bool isSignalled();
    // Takes what came so far as seen: unsignalled until the next change.
    void rearm();

private:
    // Reads every event that is waiting; true when there was one.
    bool drain();

    CUniqueFd m_notify;
    bool m_signalled = false;
};

}  // namespace vanto::win32
