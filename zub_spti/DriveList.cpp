/*
 * Keeps one process-wide list of optical drives and answers queries on it by index or display
 * name. The functions that use the list take the one mutex and reach it through filled(), which
 * reads the machine's drives if nothing has filled the list yet. Both forms of InitWmiDrives()
 * replace the whole list, which ends the life of the objects handed out before.
 */
#include "zub_spti/DriveList.h"

#include <deque>
#include <mutex>
#include <optional>

#include "platform/scsi/DriveListing.h"

namespace zubspti {

// The one list of the library. A deque keeps the objects where they are while it lives.
class CDriveListAccess {
public:
    static std::mutex& lock() {
        static std::mutex mutex;
        return mutex;
    }
    // An absent value means never read, while an empty deque means read without finding a drive;
    // so a machine without drives is not listed again on every call. Callers hold lock().
    static std::optional<std::deque<CWmiCDRom>>& list() {
        static std::optional<std::deque<CWmiCDRom>> drives;
        return drives;
    }
    static void fill(std::vector<SDriveEntry> entries) {
        std::deque<CWmiCDRom> drives;
        for (SDriveEntry& entry : entries) {
            // The size is taken before the element is added, so the index equals the position: 0
            // for the first drive.
            drives.emplace_back(drives.size(), std::move(entry));
        }
        list() = std::move(drives);
    }
    static std::deque<CWmiCDRom>& filled() {
        if (!list()) {
            fill(systemDrives());
        }
        return *list();
    }
    static std::vector<SDriveEntry> systemDrives() {
        std::vector<SDriveEntry> entries;
        for (const platform::scsi::OpticalDrive& drive : platform::scsi::listOpticalDrives()) {
            SDriveEntry entry;
            std::string model = drive.vendor;
            if (!drive.model.empty()) {
                // Vendor TARNWELL and model BD WRITER at /dev/sr0 give "TARNWELL BD WRITER
                // (/dev/sr0)"; without a vendor the separating space is left out too.
                model += (model.empty() ? "" : " ") + drive.model;
            }
            if (model.empty()) {
                entry.name.resourceId = kTextUnnamedDrive;
            } else {
                entry.name.text = model + " (" + drive.devicePath + ")";
            }
            entry.state = drive.accessProblem.empty() ? kStateUsable : kStateNoAccess;
            entry.device = drive.devicePath;
            entries.push_back(std::move(entry));
        }
        return entries;
    }
    // The flag is private to CWmiCDRom, which makes this class its friend; the caller holds the
    // lock.
    static void setIgnored(CWmiCDRom& drive, bool ignored) { drive.m_ignored = ignored; }
};

std::string loadLibraryString(std::uint32_t id) {
    switch (id) {
        case kTextUnnamedDrive:
            return "Optical drive";
        default:
            return {};
    }
}

std::string driveDisplayName(const SDriveName& name) {
    return name.resourceId != 0 ? loadLibraryString(name.resourceId) : name.text;
}

// Searches the whole list, whichever drive it is called on. With equal names, such as two unnamed
// drives, the lowest index is returned.
std::int32_t CWmiCDRom::FindDrive(const std::string& name) const {
    std::lock_guard guard(CDriveListAccess::lock());
    for (const CWmiCDRom& drive : CDriveListAccess::filled()) {
        if (driveDisplayName(drive.m_entry.name) == name) {
            return static_cast<std::int32_t>(drive.m_index);
        }
    }
    return -1;
}

bool CWmiCDRom::SetIgnored(std::int32_t flag, std::int32_t handle) const {
    std::lock_guard guard(CDriveListAccess::lock());
    std::deque<CWmiCDRom>& drives = CDriveListAccess::filled();
    if (handle < 0 || static_cast<std::size_t>(handle) >= drives.size()) {
        return false;
    }
    CDriveListAccess::setIgnored(drives[static_cast<std::size_t>(handle)], flag != 0);
    return true;
}

void InitWmiDrives() {
    // The system is asked before the lock is taken, so a slow listing does not hold up other
    // threads.
    std::vector<SDriveEntry> entries = CDriveListAccess::systemDrives();
    std::lock_guard guard(CDriveListAccess::lock());
    CDriveListAccess::fill(std::move(entries));
}

void InitWmiDrives(std::vector<SDriveEntry> drives) {
    std::lock_guard guard(CDriveListAccess::lock());
    CDriveListAccess::fill(std::move(drives));
}

std::int32_t GetWmiCDRomCount() {
    std::lock_guard guard(CDriveListAccess::lock());
    return static_cast<std::int32_t>(CDriveListAccess::filled().size());
}

CWmiCDRom* GetWmiCDRomObject(std::int32_t index) {
    std::lock_guard guard(CDriveListAccess::lock());
    std::deque<CWmiCDRom>& drives = CDriveListAccess::filled();
    if (index < 0 || static_cast<std::size_t>(index) >= drives.size()) {
        return nullptr;
    }
    // The pointer is used after the lock is released; it stays good until the list is filled
    // again.
    return &drives[static_cast<std::size_t>(index)];
}

}  // namespace zubspti
