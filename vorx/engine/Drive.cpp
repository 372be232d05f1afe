/*
 * Turns questions about one optical drive into device commands and packs the answers into byte
 * records with fixed offsets. Operations that reach the device hold the recursive lock, since they
 * call one another, and get the driver's context from context(), which opens it on first use.
 * Knowledge of the disc sits in m_lastMedium, m_hasMedium, m_changed and m_generation: GetStatus
 * notes a change, and readMedium settles it, stepping the generation unless it finds the same
 * disc. Disc objects are created with the generation of their read, which mediumChanged compares
 * with the current one.
 */
#include "vorx/engine/Drive.h"

#include <algorithm>
#include <cstring>

#include "legacy/writer/MmcCommand.h"
#include "legacy/writer/MmcModePages.h"
#include "legacy/writer/ReadCapabilities.h"
#include "legacy/writer/ReadMediumInfo.h"
#include "legacy/writer/TrayOperations.h"
#include "legacy/writer/WriteCapabilities.h"
#include "vorx/DiscTypes.h"
#include "vorx/Objects.h"
#include "vorx/engine/Disc.h"
#include "vorx/engine/DiscRecord.h"

namespace vorx::engine {
namespace {

// Everything the medium information can read: the disc, its sessions, TOC, tracks, sizes,
// full TOC, CD-Text and layers.
constexpr uint32_t kReadEverything = requestPma | requestSessions | requestToc | requestTracks |
                                     requestCapacities | requestFullToc | requestCdText |
                                     requestLayers;

// MECHANISM STATUS: the header's door-open bit.
constexpr uint32_t kMechanismHeader = 8;
constexpr uint8_t kDoorOpen = 0x10;

// Cuts the text to field - 1 bytes, so field counts the terminator and must be at least 1. Bytes
// behind the terminator are not touched; callers clear the record first.
void putText(uint8_t* record, uint32_t at, const std::string& text, uint32_t field) {
    const size_t length = std::min<size_t>(text.size(), field - 1);
    std::memcpy(record + at, text.data(), length);
    record[at + length] = 0;
}

// Stores the value low byte first, whatever the host's byte order: 258 becomes 02 01 00 00. Values
// outside 32 bits are clamped, so 3000000000 is stored as 2147483647.
void putInt32(uint8_t* record, uint32_t at, int64_t value) {
    const auto v = static_cast<uint32_t>(
        static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)));
    record[at] = static_cast<uint8_t>(v);
    record[at + 1] = static_cast<uint8_t>(v >> 8);
    record[at + 2] = static_cast<uint8_t>(v >> 16);
    record[at + 3] = static_cast<uint8_t>(v >> 24);
}

// Must pass before the type is used as an index into the context's media table; the -1 of an
// unrecognised disc fails here.
bool validType(int32_t discType) {
    return discType >= 0 && discType < kDiscTypeCount;
}

// Whether two reads of a drive found the same disc in the same state.
bool sameMedium(const MediumInfoRecord& a, const MediumInfoRecord& b) {
    // The free and last block counts let a disc that was written to since count as another state.
    // Two blank discs of one type can still compare equal, which is why readMedium also looks at
    // m_changed.
    return a.mediumIndex == b.mediumIndex && a.discInformation == b.discInformation &&
           a.sessionInformation == b.sessionInformation && a.toc == b.toc && a.tracks == b.tracks &&
           a.freeBlocks == b.freeBlocks && a.lastBlock == b.lastBlock;
}

}  // namespace

CEngineDrive* CEngineDrive::create(const DriveIdentity& identity, IManager* services) {
    return new CEngineDrive(identity, services);
}

CEngineDrive::CEngineDrive(const DriveIdentity& identity, IManager* services)
    : m_identity(identity), m_services(Ref<IManager>::share(services)) {}

CEngineDrive::~CEngineDrive() {
    // Locks this program still holds on the tray are given back with the drive.
    if (m_context && m_context->trayLockCount > 0) {
        // The members outlive this body, so the context can still send the unlock commands. The
        // loop ends only through lockTray lowering trayLockCount.
        while (m_context->trayLockCount > 0) {
            lockTray(*m_context, false);
        }
    }
}

// A negative id yields a CEngineDrive pointer, so the caller must read it back as that type. out
// is written in every case and must not be null; only a successful answer adds a reference.
bool CEngineDrive::QueryInterface(int32_t id, void** out) {
    if (id == kIdInterface || id == kIdDrive) {
        *out = static_cast<IDrive*>(static_cast<IRecorder*>(this));
    } else if (id == kIdRecorder && writes()) {
        *out = static_cast<IRecorder*>(this);
    } else if (id == kIdDriveDevice) {
        *out = static_cast<IDriveDevice*>(this);
    } else if (id < 0) {
        *out = this;
    } else {
        *out = nullptr;
        return false;
    }
    AddRef();
    return true;
}

// Needs no lock, as the identity is const. Both conditions count: the drive lists a writable
// medium, and some medium table of its driver can write blocks; the table list may hold null
// entries.
bool CEngineDrive::writes() const {
    return m_identity.recorder &&
           std::any_of(m_identity.driver->mediumTables.begin(),
                       m_identity.driver->mediumTables.end(), [](const MediumTable* table) {
                           return table != nullptr && table->has(MediumSlot::writeBlocks);
                       });
}

// The drive owns the returned context. When createDevice yields null nothing is remembered, so the
// next call tries again.
DeviceContext* CEngineDrive::context() {
    std::lock_guard guard(m_lock);
    if (!m_context) {
        Ref<IProperties> configuration = Ref<IProperties>::adopt(makePropertyBag());
        configuration->SetFloat("Device", static_cast<float>(m_identity.model));
        m_context = createDevice(*m_identity.driver, m_identity.adapter, m_identity.target,
                                 m_services.get(), configuration.get());
    }
    return m_context.get();
}

bool CEngineDrive::GetInfo(uint8_t* record, uint32_t size) {
    return GetDeviceInfo(record, size);
}

// A null or short buffer is left untouched, while a drive that does not answer leaves the record
// zeroed.
bool CEngineDrive::GetDeviceInfo(uint8_t* record, uint32_t size) {
    if (!record || size < driveinfo::kSize) {
        return false;
    }
    std::memset(record, 0, size);
    std::lock_guard guard(m_lock);
    DeviceContext* ctx = context();
    DeviceInformation info;
    if (!ctx || !getDeviceInfo(*ctx, info)) {
        return false;
    }
    using namespace driveinfo;
    record[kPeripheralType] = info.peripheralType;
    // The widths include the terminator: 9, 17 and 5 hold the 8, 16 and 4 characters of the
    // INQUIRY vendor, product and revision fields.
    putText(record, kVendor, info.vendor, 9);
    putText(record, kProduct, info.product, 17);
    putText(record, kRevision, info.revision, 5);
    putText(record, kDriveName, info.vendorProduct, 25);
    record[kHostAdapter] = info.adapter;
    record[kTarget] = info.target;
    record[kLun] = info.lun;
    putText(record, kDisplayName, info.displayName, 32);
    record[kVersion] = info.version;
    record[kRemovable] = info.removable;
    putText(record, kPath, info.driveLetter, kPathField);
    putText(record, kAdapterName, info.adapterName, 17);
    putInt32(record, kMaxTransfer, info.maxTransfer);
    return true;
}

// A type out of range leaves a zeroed record whose disc type field also reads 0, so callers must
// go by the return value.
bool CEngineDrive::fillWriteCaps(int32_t discType, uint8_t* record, uint32_t size) {
    if (!record || size < writecaps::kSize) {
        return false;
    }
    std::memset(record, 0, size);
    if (!validType(discType)) {
        return false;
    }
    DeviceContext* ctx = context();
    if (!ctx) {
        return false;
    }
    DriveWriteCaps caps;
    getWriteCaps(ctx->media[static_cast<size_t>(discType)], caps);
    using namespace writecaps;
    putInt32(record, kDiscType, discType);
    // Adding 0.5 before the cast rounds to the nearest whole number: 7055.6 is stored as 7056,
    // where the cast alone would give 7055.
    putInt32(record, kMaxSpeedKBs,
             static_cast<int64_t>(caps.maxWriteSpeed * speedUnitKBs(discType) + 0.5));
    putInt32(record, kSpeedCount, static_cast<int64_t>(caps.writeSpeedList.size()));
    // The driver's answer alone is not enough: the disc type itself must be writeable too. The
    // mode flags further down come straight from caps and can be set even when this is false.
    const bool canWrite = caps.canWrite != 0 && isDiscTypeWriteable(discType);
    record[kWrites] = canWrite ? 1 : 0;
    record[kFinalizes] = canWrite && canDiscTypeBeFinalized(discType) ? 1 : 0;
    record[kTrackAtOnce] = caps.tao != 0 ? 1 : 0;
    record[kSessionAtOnce] = caps.sao != 0 || caps.dao != 0 ? 1 : 0;
    record[kDiscAtOnceRaw] = caps.daoRaw != 0 ? 1 : 0;
    record[kDiscAtOnceSubChannel] = caps.daoSubChannel != 0 ? 1 : 0;
    record[kMultisession] =
        caps.taoMultiSession != 0 || caps.daoMultiSession != 0 || caps.daoRawMultiSession != 0 ? 1
                                                                                               : 0;
    record[kSimulates] = caps.simulate != 0 || caps.simulateDao != 0 ? 1 : 0;
    record[kUnderrunProtection] = caps.burnProof != 0 ? 1 : 0;
    record[kRewritable] = isDiscTypeRewriteable(discType) ? 1 : 0;
    record[kQuickErase] = caps.quickErase != 0 ? 1 : 0;
    return true;
}

bool CEngineDrive::GetDiscTypeSupport(int32_t discType, uint8_t* record, uint32_t size) {
    std::lock_guard guard(m_lock);
    return fillWriteCaps(discType, record, size);
}

bool CEngineDrive::GetWriteCapability(int32_t discType, uint8_t* record, uint32_t size) {
    std::lock_guard guard(m_lock);
    return fillWriteCaps(discType, record, size);
}

// Unlike the write record, the speed is stored as the driver reports it, without conversion to
// KB/s.
bool CEngineDrive::GetReadCapability(int32_t discType, uint8_t* record, uint32_t size) {
    if (!record || size < readcaps::kSize) {
        return false;
    }
    std::memset(record, 0, size);
    if (!validType(discType)) {
        return false;
    }
    std::lock_guard guard(m_lock);
    DeviceContext* ctx = context();
    if (!ctx) {
        return false;
    }
    DriveReadCaps caps;
    getReadCaps(ctx->media[static_cast<size_t>(discType)], caps);
    using namespace readcaps;
    putInt32(record, kDiscType, discType);
    putInt32(record, kMaxSpeedX, caps.maxReadSpeed);
    record[kReadsAudio] = caps.canReadAudio != 0 ? 1 : 0;
    record[kReadsCdText] = caps.canReadCdText != 0 ? 1 : 0;
    record[kReadsSubChannel] = caps.canReadSubChannel != 0 ? 1 : 0;
    record[kAccurateAudio] = caps.audioStreamAccurate != 0 ? 1 : 0;
    record[kReads] = caps.canRead != 0 ? 1 : 0;
    return true;
}

// The timeout is not used. detail may be null; it receives 0 when the drive is ready, and -91 both
// for a missing context and for sense data not told apart below.
int32_t CEngineDrive::GetStatus(int32_t, int32_t* detail) {
    int32_t ignored = 0;
    int32_t& out = detail ? *detail : ignored;
    out = 0;
    std::lock_guard guard(m_lock);
    DeviceContext* ctx = context();
    if (!ctx) {
        out = -91;
        return kDriveNotReady;
    }
    // A disc change is told once; the question is asked again to learn the state behind it.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const uint8_t cdb[6] = {};  // TEST UNIT READY
        if (ctx->writer->ExecCommand(6, cdb, 0, mmcNoData) == 0) {
            return kDriveReady;
        }
        const SenseInfo sense = getSenseData(*ctx);
        // Sense 06/28 reports a possible medium change and is cleared by being reported, so the
        // second round sees the real state. If it comes twice, the loop runs out and the drive
        // counts as not ready.
        if (sense.key == 0x06 && sense.asc == 0x28) {
            m_changed = true;
            continue;
        }
        // Sense 02/3A means no medium. Clearing m_hasMedium makes the next question read the disc
        // again.
        if (sense.key == 0x02 && sense.asc == 0x3A) {
            m_changed = true;
            m_hasMedium = false;
            out = kDetailNoMedium;
            return kDriveNotReady;
        }
        // Sense 02/04 means the unit is not ready yet, for example while a disc spins up. What is
        // known of the disc is kept.
        if (sense.key == 0x02 && sense.asc == 0x04) {
            out = -90;
            return kDriveBusy;
        }
        break;
    }
    out = -91;
    return kDriveNotReady;
}

bool CEngineDrive::readMedium(MediumInfoRecord& record) {
    std::lock_guard guard(m_lock);
    DeviceContext* ctx = context();
    if (!ctx) {
        return false;
    }
    record = MediumInfoRecord{};
    // A read that succeeds without recognising the medium leaves mediumIndex negative and counts
    // as no medium.
    const bool read = gatherMediumInfo(*ctx, kReadEverything, record) && record.mediumIndex >= 0;
    // Reading the disc again, by whoever asks, leaves the discs read before valid; another disc,
    // or the same one written to or reported changed, makes them out of date.
    const bool same =
        read && !m_changed && m_lastMedium.mediumIndex >= 0 && sameMedium(m_lastMedium, record);
    // A failed read lands here too, so discs read earlier go out of date when the tray is found
    // empty. m_changed starts true, hence the first read moves the generation from 0 to 1.
    if (!same) {
        ++m_generation;
    }
    // Cleared only after the comparison above has used it. After a failed read m_hasMedium stays
    // false, so NeedsDiscRequest still asks for a new read.
    m_changed = false;
    m_hasMedium = read;
    m_lastMedium = read ? record : MediumInfoRecord{};
    return read;
}

// m_lastMedium is kept, because readMedium needs it to recognise the same disc.
void CEngineDrive::forgetMedium() {
    std::lock_guard guard(m_lock);
    // The next question reads the disc again; the discs read before stay valid unless that
    // read finds another disc.
    m_hasMedium = false;
}

uint64_t CEngineDrive::mediumGeneration() {
    std::lock_guard guard(m_lock);
    return m_generation;
}

// Works mainly through GetStatus, which sets m_changed itself on a reported change. A drive that
// is merely busy does not make the known disc out of date.
void CEngineDrive::checkForChange() {
    int32_t detail = 0;
    if (GetStatus(0, &detail) != kDriveReady && detail == kDetailNoMedium) {
        m_changed = true;
    }
}

// m_changed covers a change noticed but not yet read, the generation one that another caller has
// already read: a disc from generation 3 is out of date once a read has moved the count to 4.
bool CEngineDrive::mediumChanged(uint64_t generation) {
    std::lock_guard guard(m_lock);
    checkForChange();
    return m_changed || generation != m_generation;
}

IMedium* CEngineDrive::GetMedium(int32_t* readError) {
    if (readError) {
        *readError = 0;
    }
    // The downcast holds because GetDisc creates nothing but CEngineDisc objects. A failed read
    // shows as null; readError stays 0.
    CEngineDisc* disc = static_cast<CEngineDisc*>(GetDisc());
    return disc ? static_cast<IMedium*>(disc) : nullptr;
}

// Reads the disc on each call. The lock spans the read and the creation, so m_generation belongs
// to this very record.
IDisc* CEngineDrive::GetDisc() {
    std::lock_guard guard(m_lock);
    MediumInfoRecord record;
    if (!readMedium(record)) {
        return nullptr;
    }
    return static_cast<IDisc*>(CEngineDisc::create(this, std::move(record), m_generation));
}

bool CEngineDrive::IsDiscRewritable() {
    std::lock_guard guard(m_lock);
    // The result of the read is not checked here, since readMedium updates m_hasMedium and
    // m_lastMedium, which decide the answer.
    if (NeedsDiscRequest()) {
        MediumInfoRecord record;
        readMedium(record);
    }
    return m_hasMedium && isDiscTypeRewriteable(m_lastMedium.mediumIndex);
}

// Without a known medium it answers at once; otherwise it sends a command to the drive to look for
// a change.
bool CEngineDrive::NeedsDiscRequest() {
    std::lock_guard guard(m_lock);
    if (!m_hasMedium) {
        return true;
    }
    checkForChange();
    return m_changed;
}

bool CEngineDrive::HasTrayState() {
    bool open = false;
    return GetTrayInfo(&open);
}

bool CEngineDrive::GetTrayInfo(bool* open) {
    if (open) {
        *open = false;
    }
    std::lock_guard guard(m_lock);
    DeviceContext* ctx = context();
    uint8_t status[kMechanismHeader] = {};
    // The slot is checked first, because not every driver has the mechanism status command.
    if (!ctx || !m_identity.driver->has(DriverSlot::getMechanismStatus) ||
        !getMechanismStatus(*ctx, status, sizeof status)) {
        return false;
    }
    if (open) {
        *open = (status[1] & kDoorOpen) != 0;
    }
    return true;
}

bool CEngineDrive::Eject() {
    std::lock_guard guard(m_lock);
    DeviceContext* ctx = context();
    if (!ctx) {
        return false;
    }
    // Set before the command, so that even a failed eject makes the next question read the disc
    // again.
    m_changed = true;
    return openTray(*ctx);
}

bool CEngineDrive::OpenTray() {
    return Eject();
}

bool CEngineDrive::Load() {
    return CloseTray();
}

bool CEngineDrive::CloseTray() {
    std::lock_guard guard(m_lock);
    DeviceContext* ctx = context();
    if (!ctx) {
        return false;
    }
    m_changed = true;
    return closeTray(*ctx);
}

bool CEngineDrive::LockMedium(bool lock) {
    return LockTray(lock);
}

bool CEngineDrive::LockTray(bool lock) {
    std::lock_guard guard(m_lock);
    DeviceContext* ctx = context();
    return ctx && lockTray(*ctx, lock);
}

// Gives back all counted locks, not just one, and succeeds when none is held.
bool CEngineDrive::Unlock() {
    std::lock_guard guard(m_lock);
    DeviceContext* ctx = context();
    if (!ctx) {
        return false;
    }
    bool unlocked = true;
    while (ctx->trayLockCount > 0) {
        // lockTray stands first in the condition so that it still runs after an earlier failure;
        // the other order would skip it and the count would never fall.
        unlocked = lockTray(*ctx, false) && unlocked;
    }
    return unlocked;
}

bool CEngineDrive::FillMediumRecord(int32_t kind, uint8_t* record, uint32_t size) {
    constexpr int32_t kMediumCapabilities = 1;
    if (kind != kMediumCapabilities || !record || size < writecaps::kSize) {
        return false;
    }
    std::lock_guard guard(m_lock);
    MediumInfoRecord medium;
    if (NeedsDiscRequest()) {
        if (!readMedium(medium)) {
            std::memset(record, 0, size);
            // The -1 marks a record without a disc, as 0 passes for a valid type.
            putInt32(record, writecaps::kDiscType, -1);
            return false;
        }
    } else {
        medium = m_lastMedium;
    }
    // This clears the whole record, so the facts of the inserted disc have to be added after it.
    if (!fillWriteCaps(medium.mediumIndex, record, size)) {
        return false;
    }
    const DiscFacts facts = discFactsOf(medium);
    using namespace writecaps;
    putInt32(record, kFreeBlocks, facts.freeBlocks);
    putInt32(record, kCapacityBlocks, facts.capacityBlocks);
    record[kBlank] = facts.blank ? 1 : 0;
    record[kAppendable] = facts.appendable ? 1 : 0;
    return true;
}

}  // namespace vorx::engine
