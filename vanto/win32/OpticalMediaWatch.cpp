/*
 * Finds out by repeated sampling when a disc arrives in or leaves an optical drive. The probe
 * lists the drives and tells whether each holds a medium; COpticalMediaWatch notes that state when
 * constructed, and each call of sample compares it with the present one and returns the changes as
 * pairs of device node and presence. Removals are returned only for drives marked as told.
 */
#include "vanto/win32/OpticalMediaWatch.h"

#include <fcntl.h>
#include <linux/cdrom.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "vanto/win32/MountTable.h"

namespace vanto::win32 {
namespace {

class CSystemOpticalMediaProbe : public CObject, public IOpticalMediaProbe {
public:
    std::vector<std::string> drives() override {
        std::vector<std::string> nodes;
        std::error_code error;
        for (const auto& entry : std::filesystem::directory_iterator("/sys/block", error)) {
            const std::string name = entry.path().filename().string();
            if (name.starts_with("sr")) {
                nodes.push_back("/dev/" + name);
            }
        }
        // Directory order is unspecified; sorting gives callers a steady order.
        std::sort(nodes.begin(), nodes.end());
        return nodes;
    }

    bool hasMedium(const std::string& node) override {
        // O_NONBLOCK lets the drive be opened even when it holds no disc.
        const int drive = ::open(node.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (drive >= 0) {
            const int status = ::ioctl(drive, CDROM_DRIVE_STATUS, CDSL_CURRENT);
            ::close(drive);
            // A failed query or a drive that gives no information falls through to the size check
            // below.
            if (status >= 0 && status != CDS_NO_INFO) {
                return status == CDS_DISC_OK;
            }
        }
        // For "/dev/sr0" this reads "/sys/block/sr0/size"; a size above zero is taken as a medium.
        std::ifstream size("/sys/block/" + node.substr(node.rfind('/') + 1) + "/size");
        long long sectors = 0;
        return size >> sectors && sectors > 0;
    }

    bool isMounted(const std::string& node) override {
        const std::vector<MountEntry> table = readMountTable();
        return std::any_of(table.begin(), table.end(),
                           [&node](const MountEntry& entry) { return entry.source == node; });
    }
};

}  // namespace

P<IOpticalMediaProbe> systemOpticalMediaProbe() {
    return newObject<CSystemOpticalMediaProbe>();
}

COpticalMediaWatch::COpticalMediaWatch(P<IOpticalMediaProbe> probe) : m_probe(std::move(probe)) {
    if (!m_probe) {
        return;
    }
    for (const std::string& node : m_probe->drives()) {
        // Discs already present are only recorded here, so the first sample does not report them
        // as arrivals.
        m_drives[node].medium = m_probe->hasMedium(node);
    }
}

std::vector<std::pair<std::string, bool>> COpticalMediaWatch::sample() {
    std::vector<std::pair<std::string, bool>> changes;
    if (!m_probe) {
        return changes;
    }
    const std::vector<std::string> nodes = m_probe->drives();
    // Drives that went (a detached drive) take their told medium with them.
    for (auto drive = m_drives.begin(); drive != m_drives.end();) {
        if (std::find(nodes.begin(), nodes.end(), drive->first) == nodes.end()) {
            if (drive->second.told) {
                changes.emplace_back(drive->first, false);
            }
            // erase returns the following entry, which keeps the iteration valid.
            drive = m_drives.erase(drive);
        } else {
            ++drive;
        }
    }
    for (const std::string& node : nodes) {
        SDrive& drive = m_drives[node];
        const bool medium = m_probe->hasMedium(node);
        if (medium && !drive.medium) {
            // A disc that is already mounted when first noticed is not told, and its removal then
            // stays silent too.
            drive.told = !m_probe->isMounted(node);
            if (drive.told) {
                changes.emplace_back(node, true);
            }
        } else if (!medium && drive.medium && drive.told) {
            drive.told = false;
            changes.emplace_back(node, false);
        }
        // Stored on every pass after the comparison, so one change is handled once.
        drive.medium = medium;
    }
    return changes;
}

}  // namespace vanto::win32
