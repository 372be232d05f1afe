/*
 * Merges the real drives the lister reports with the drives the program attaches into one range of
 * adapter numbers, and hands out transports to them. place() renumbers the attached drives after
 * each rescan() and attach(), so the adapter number of an attached drive can change when the real
 * hosts change. One mutex guards both lists; it is recursive because adapterFacts() and open()
 * call other locking methods while they hold it. driveAt() answers a pointer into these lists, so
 * it is to be used before the next rescan() or attach().
 */
#include "platform/scsi/ScsiBus.h"

#include <algorithm>
#include <fstream>

#include "platform/scsi/SgIoDevice.h"

namespace platform::scsi {

namespace {

// A drive behind a host adapter answers at targets 0 and 1 in the common case; a host with a
// drive further out gets that many targets, never more than 4.
constexpr int kMinTargets = 2;
constexpr int kMaxTargets = 4;
// No host adapter is trusted with less than this per command.
constexpr std::size_t kMinTransfer = 32000;

// Reads the driver's name from sysfs. A host without that file leaves the name empty, since
// getline on an unopened stream stores nothing.
std::string hostDriverName(int host) {
    std::ifstream in("/sys/class/scsi_host/host" + std::to_string(host) + "/proc_name");
    std::string name;
    std::getline(in, name);
    return name.substr(0, 16);
}

// A transport that forwards to a borrowed drive.
class CBorrowedTransport : public IScsiTransport {
public:
    explicit CBorrowedTransport(IScsiTransport& drive) : m_drive(drive) {}
    bool execute(const ScsiRequest& request, ScsiResult& result) override {
        return m_drive.execute(request, result);
    }
    bool lockExclusive(bool lock, std::string& problem) override {
        return m_drive.lockExclusive(lock, problem);
    }

private:
    IScsiTransport& m_drive;
};

}  // namespace

CScsiBus::CScsiBus(Lister lister) : m_lister(std::move(lister)) {
    rescan();
}

void CScsiBus::rescan() {
    std::lock_guard lock(m_mutex);
    // An empty lister is allowed and means no real drives; attached drives then start at adapter
    // 0.
    m_real = m_lister ? m_lister() : std::vector<OpticalDrive>{};
    place();
}

// m_realHosts is the highest host number plus one, not the number of drives: real drives on hosts
// 1 and 4 give 5, so the attached drives become adapters 5, 6 and so on. The caller holds the
// mutex.
void CScsiBus::place() {
    m_realHosts = 0;
    for (const OpticalDrive& drive : m_real) {
        m_realHosts = std::max(m_realHosts, drive.host + 1);
    }
    for (std::size_t i = 0; i < m_attached.size(); ++i) {
        m_attached[i].facts.host = m_realHosts + static_cast<int>(i);
    }
}

int CScsiBus::attach(IScsiTransport& drive, const std::string& vendor, const std::string& model,
                     const std::string& devicePath) {
    std::lock_guard lock(m_mutex);
    Attached attached{&drive, {}};
    attached.facts.name = "attached" + std::to_string(m_attached.size());
    attached.facts.devicePath = devicePath;
    attached.facts.vendor = vendor;
    attached.facts.model = model;
    attached.facts.maxTransfer = kMaxTransferLength;
    m_attached.push_back(attached);
    // Must follow the push_back, because the number comes from the entry's position in m_attached.
    place();
    return m_attached.back().facts.host;
}

int CScsiBus::adapterCount() const {
    std::lock_guard lock(m_mutex);
    return m_realHosts + static_cast<int>(m_attached.size());
}

bool CScsiBus::adapterFacts(int adapter, HostAdapterFacts& facts) const {
    std::lock_guard lock(m_mutex);
    if (adapter < 0 || adapter >= adapterCount()) {
        return false;
    }
    facts = HostAdapterFacts{};
    if (adapter >= m_realHosts) {
        facts.identifier = "tarnwell";
        facts.maxTransfer = kMaxTransferLength;
        return true;
    }
    facts.identifier = hostDriverName(adapter);
    // The smallest limit among the host's drives wins; a host without drives keeps the full buffer
    // size and two targets.
    std::size_t transfer = kMaxTransferLength;
    int targets = kMinTargets;
    for (const OpticalDrive& drive : m_real) {
        if (drive.host == adapter) {
            transfer = std::min(transfer, drive.maxTransfer);
            targets = std::max(targets, drive.target + 1);
        }
    }
    // The bounds come last: a drive reporting 16000 bytes still gives 32000, and a drive at target
    // 5 asks for 6 targets but gets 4.
    facts.maxTransfer = std::max(transfer, kMinTransfer);
    facts.targetCount = std::min(targets, kMaxTargets);
    return true;
}

const OpticalDrive* CScsiBus::driveAt(int adapter, int target) const {
    std::lock_guard lock(m_mutex);
    for (const Attached& attached : m_attached) {
        if (attached.facts.host == adapter && target == 0) {
            return &attached.facts;
        }
    }
    for (const OpticalDrive& drive : m_real) {
        if (drive.host == adapter && drive.target == target && drive.lun == 0) {
            return &drive;
        }
    }
    return nullptr;
}

std::shared_ptr<IScsiTransport> CScsiBus::open(int adapter, int target,
                                               std::string& problem) const {
    std::lock_guard lock(m_mutex);
    problem.clear();
    for (const Attached& attached : m_attached) {
        if (attached.facts.host == adapter && target == 0) {
            // The shared pointer owns only this forwarding wrapper; the attached drive stays with
            // whoever attached it.
            return std::make_shared<CBorrowedTransport>(*attached.drive);
        }
    }
    const OpticalDrive* drive = driveAt(adapter, target);
    // Null with an empty problem means no drive at the address; null with a text means the drive
    // is there but could not be opened.
    if (drive == nullptr) {
        return nullptr;
    }
    auto device = std::make_shared<CSgIoDevice>(drive->devicePath);
    if (!device->open()) {
        problem = device->lastErrorText();
        return nullptr;
    }
    return device;
}

CScsiBus& CScsiBus::system() {
    static CScsiBus bus;
    return bus;
}

}  // namespace platform::scsi
