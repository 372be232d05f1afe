#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/scsi/DriveListing.h"
#include "platform/scsi/ScsiCommand.h"

namespace platform::scsi {

// One host adapter as the drive layer numbers them: the SCSI host number of its drives.
struct HostAdapterFacts {
    std::string identifier;  // the host's driver ("ahci", "usb-storage"), at most 16 characters
    std::size_t maxTransfer = 0;
    int targetCount = 2;
};

// The machine's optical drives addressed by host adapter and target, as the drive layer sees
// them. Real drives keep their SCSI host and target numbers; drives attached by the program
// (the fake drives of tests) get host numbers above the real ones. Adapters are numbered
// 0 .. adapterCount() - 1; a number without drives is an adapter with no devices. Target
// counts are 2, raised to cover the drives' targets, never above 4. Safe from several
// threads.
class CScsiBus {
public:
    using Lister = std::function<std::vector<OpticalDrive>()>;

    // Lists the real drives with the lister (default: listOpticalDrives).
    explicit CScsiBus(Lister lister = listOpticalDrives);

    // Lists the drives again; attached drives move above the new real hosts.
    void rescan();
    // Adds a drive of the program's own (borrowed; it must outlive its use through the bus) on
    // a host adapter of its own; answers that adapter number. devicePath is the path the drive
    // is known by (empty: it is known by its name, "attachedN").
    int attach(IScsiTransport& drive, const std::string& vendor, const std::string& model,
               const std::string& devicePath = {});

    int adapterCount() const;
    // False for a number without an adapter.
    bool adapterFacts(int adapter, HostAdapterFacts& facts) const;
    // The drive at the address; null when there is none.
    const OpticalDrive* driveAt(int adapter, int target) const;
    // A transport to the drive: the attached drive itself, or the SG_IO device of a real one
    // (opened; its refusal text in `problem` when it cannot be). Null without a drive there.
    std::shared_ptr<IScsiTransport> open(int adapter, int target, std::string& problem) const;

    // The process-wide bus over the machine's drives.
    static CScsiBus& system();

private:
    struct Attached {
        IScsiTransport* drive;
        OpticalDrive facts;
    };
    void place();

    Lister m_lister;
    mutable std::recursive_mutex m_mutex;
    std::vector<OpticalDrive> m_real;
    std::vector<Attached> m_attached;
    int m_realHosts = 0;
};

}  // namespace platform::scsi
