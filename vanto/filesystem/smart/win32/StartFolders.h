#pragma once

#include <cstdint>
#include <vector>

#include "vanto/core/IBase.h"
#include "vanto/core/IURI.h"
#include "vanto/core/Object.h"
#include "vanto/core/Ptr.h"

namespace vanto::filesystem::smart::win32 {

// Where the folder finders start and what they never judge. Every answer is asked afresh.
class IStartFolderSource : public virtual IBase {
public:
    // The user's home folder; null when unknown.
    virtual P<IURI> getProfileFolder() = 0;
    // A user folder: 0 and 4 documents, 1 music, 2 videos, 3 pictures, 6-8 the folders shared
    // by all users; null when the user has no such folder.
    virtual P<IURI> getUserFolder(std::int32_t kind) = 0;
    virtual P<IURI> getDesktopFolder() = 0;
    // The root folders of the local drives, in the volume manager's order.
    virtual std::vector<P<IURI>> getLocalDriveRoots() = 0;
    // Texts of folder URIs below which nothing is judged (compared as prefixes ignoring case).
    virtual std::vector<String> getExcludedFolders() = 0;
};

// The computer's own places: the home folder, the XDG user folders and desktop, and the
// mounted volumes of the local file system that exist as folders. There are no folders shared
// by all users. Never judged: the program's folder, the system trees (/proc, /sys, /dev, /run,
// /usr, /etc, /var, /boot, /opt, /snap, /lib*, /bin, /sbin).
class CSystemStartFolders : public CObject, public IStartFolderSource {
public:
    P<IURI> getProfileFolder() override;
    P<IURI> getUserFolder(std::int32_t kind) override;
    P<IURI> getDesktopFolder() override;
    std::vector<P<IURI>> getLocalDriveRoots() override;
    std::vector<String> getExcludedFolders() override;
};

}  // namespace vanto::filesystem::smart::win32
