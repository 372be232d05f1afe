#pragma once
// Drives and the media in them as the component hands them to its host: a drive (and, for a
// drive that writes, its recorder face), the drive device the writer works through, the disc
// in a drive with its information, status, identity and file systems.
//
// One drive object answers IDrive, IDriveDevice and, when the drive writes, IRecorder (7). One
// disc object answers IMedium, IDisc and IDiscInfo (9); the objects it hands out (status,
// identity, file-system view, descriptors, write speeds) are objects of their own. Every
// pointer an operation answers carries one reference for the caller; records are filled by
// the callee into the caller's buffer (zeroed by the callee up to size first).

#include <cstdint>

#include "vorx/Interface.h"
#include "vorx/Text.h"

namespace vorx {

// Ids the host asks for (7, 9, 145, 159) and the suite's own ids of the other faces.
inline constexpr int32_t kIdRecorder = 7;
inline constexpr int32_t kIdDiscInfo = 9;
inline constexpr int32_t kIdDiscIdentity = 145;
inline constexpr int32_t kIdDiscFilesystemInfo = 159;
inline constexpr int32_t kIdDrive = 20310;
inline constexpr int32_t kIdDriveDevice = 20311;
inline constexpr int32_t kIdDisc = 20312;
inline constexpr int32_t kIdMedium = 20313;
inline constexpr int32_t kIdDiscStatus = 20314;
inline constexpr int32_t kIdFileSystemStatus = 20315;
inline constexpr int32_t kIdFilesystemDescriptor = 20316;

// The drive information record (GetInfo, GetDeviceInfo): narrow texts are 0-terminated within
// their field, numbers are bytes or 32-bit little-endian values.
namespace driveinfo {
inline constexpr uint32_t kSize = 375;
inline constexpr uint32_t kPeripheralType = 0;  // byte
inline constexpr uint32_t kVendor = 1;          // 8 characters
inline constexpr uint32_t kProduct = 10;        // 16 characters
inline constexpr uint32_t kRevision = 27;       // 4 characters
inline constexpr uint32_t kDriveName = 32;      // vendor and product, 24 characters
inline constexpr uint32_t kHostAdapter = 57;    // byte
inline constexpr uint32_t kTarget = 58;         // byte
inline constexpr uint32_t kLun = 59;            // byte
inline constexpr uint32_t kDisplayName = 60;    // driver and model, 31 characters
inline constexpr uint32_t kVersion = 92;        // byte: inquiry version
inline constexpr uint32_t kRemovable = 93;      // byte: inquiry byte 1
inline constexpr uint32_t kPath = 94;           // the device path, 259 characters
inline constexpr uint32_t kPathField = 260;
inline constexpr uint32_t kAdapterName = 354;  // 16 characters
inline constexpr uint32_t kMaxTransfer = 371;  // uint32
}  // namespace driveinfo

// The capability record of a drive for one disc type (IRecorder::GetWriteCapability,
// IDrive::GetDiscTypeSupport, IDriveDevice::FillMediumRecord kind 1 for the medium in the
// drive). Flags are bytes (0 or 1), numbers 32-bit little-endian.
namespace writecaps {
inline constexpr uint32_t kSize = 70;
inline constexpr uint32_t kDiscType = 0;         // int32, -1 when unknown
inline constexpr uint32_t kMaxSpeedKBs = 4;      // int32, fastest write speed
inline constexpr uint32_t kFreeBlocks = 8;       // int32, FillMediumRecord: blocks still free
inline constexpr uint32_t kCapacityBlocks = 12;  // int32, FillMediumRecord: the medium's blocks
inline constexpr uint32_t kSpeedCount = 16;      // int32, write speeds offered
inline constexpr uint32_t kTrackAtOnce = 20;
inline constexpr uint32_t kWrites = 21;
inline constexpr uint32_t kFinalizes = 22;
inline constexpr uint32_t kSessionAtOnce = 23;
inline constexpr uint32_t kDiscAtOnceRaw = 24;
inline constexpr uint32_t kDiscAtOnceSubChannel = 25;
inline constexpr uint32_t kMultisession = 26;
inline constexpr uint32_t kSimulates = 27;
inline constexpr uint32_t kUnderrunProtection = 28;
inline constexpr uint32_t kRewritable = 29;  // FillMediumRecord: the medium is rewritable
inline constexpr uint32_t kBlank = 30;       // FillMediumRecord: the medium is blank
inline constexpr uint32_t kAppendable = 31;  // FillMediumRecord: a session may follow
inline constexpr uint32_t kQuickErase = 57;
}  // namespace writecaps

// The read capability record of a drive for one disc type (IDrive::GetReadCapability).
namespace readcaps {
inline constexpr uint32_t kSize = 50;
inline constexpr uint32_t kDiscType = 0;   // int32
inline constexpr uint32_t kMaxSpeedX = 4;  // int32, fastest read speed in X
inline constexpr uint32_t kReadsAudio = 12;
inline constexpr uint32_t kReadsCdText = 13;
inline constexpr uint32_t kReadsSubChannel = 14;
inline constexpr uint32_t kAccurateAudio = 15;
inline constexpr uint32_t kReads = 17;
}  // namespace readcaps

// What IDrive::GetStatus answers; the detail of a drive that is not ready is a message id
// (-89: no medium).
enum DriveStatusKind : int32_t {
    kDriveReady = 0,
    kDriveNotReady = 1,
    kDriveBusy = 2,
};
inline constexpr int32_t kDetailNoMedium = -89;

// File systems of IFilesystemDescriptor::GetKind.
enum FilesystemKind : int32_t {
    kFilesystemIso9660 = 0,
    kFilesystemUdf = 1,
    kFilesystemFat = 2,
    kFilesystemHfs = 3,
    kFilesystemJoliet = 4,
};

// Kinds of IDisc::GetInfoObject and IMedium::GetFileSystemView.
inline constexpr int32_t kInfoIdentity = 4;
inline constexpr int32_t kInfoFilesystems = 8;
inline constexpr int32_t kInfoAudio = 16;

class IMedium;
class IDisc;

// A drive of the machine (or of a test). The drive object lives as long as the manager lists
// it; each operation works on the drive at once and blocks the calling thread.
class IDrive : public IInterface {
public:
    // The drive information record (driveinfo::kSize bytes); false when the drive does not
    // answer or the buffer is smaller.
    virtual bool GetInfo(uint8_t* record, uint32_t size) = 0;
    // The same record, read from the drive again.
    virtual bool GetDeviceInfo(uint8_t* record, uint32_t size) = 0;
    // The capability record (writecaps::kSize bytes) for the disc type; false outside 0-19.
    virtual bool GetDiscTypeSupport(int32_t discType, uint8_t* record, uint32_t size) = 0;
    // The read capability record (readcaps::kSize bytes) for the disc type.
    virtual bool GetReadCapability(int32_t discType, uint8_t* record, uint32_t size) = 0;
    // Whether a medium can be used now: kind (DriveStatusKind) and its detail. One question to
    // the drive, so the answer comes well within any timeoutMs a caller gives.
    virtual int32_t GetStatus(int32_t timeoutMs, int32_t* detail) = 0;
    // The medium in the drive, read now; none when there is none or it cannot be read (the
    // detail goes to the manager's sink). readError receives the copy-read code (0 none).
    virtual IMedium* GetMedium(int32_t* readError) = 0;
    virtual bool IsDiscRewritable() = 0;
    // False when the medium last read is still the one in the drive.
    virtual bool NeedsDiscRequest() = 0;
    // Whether the drive tells the state of its tray; GetTrayInfo answers it (open true).
    virtual bool HasTrayState() = 0;
    virtual bool GetTrayInfo(bool* open) = 0;
    virtual bool Eject() = 0;
    virtual bool Load() = 0;
    virtual bool OpenTray() = 0;
    // Locks (true) or unlocks the medium in the drive; locks are counted.
    virtual bool LockMedium(bool lock) = 0;
    // Gives back every lock this program holds on the drive.
    virtual bool Unlock() = 0;
};

// The writing face of a drive (id 7).
class IRecorder : public IDrive {
public:
    // The capability record (writecaps::kSize bytes) for the disc type.
    virtual bool GetWriteCapability(int32_t discType, uint8_t* record, uint32_t size) = 0;
};

// The drive as the writer works with it.
class IDriveDevice : public IInterface {
public:
    virtual bool CloseTray() = 0;
    virtual bool Eject() = 0;
    virtual bool LockTray(bool lock) = 0;
    // Kind 1: the capability record of the medium in the drive (writecaps::kSize bytes, with
    // the medium fields). False for another kind, a short buffer or no medium.
    virtual bool FillMediumRecord(int32_t kind, uint8_t* record, uint32_t size) = 0;
    // The disc in the drive (read now), none without one.
    virtual IDisc* GetDisc() = 0;
};

// Whether the disc can be written now.
class IDiscStatus : public IInterface {
public:
    virtual bool IsWritable() = 0;
    virtual bool IsBlank() = 0;
    // A session may still be added.
    virtual bool IsAppendable() = 0;
};

// Whether a disc's file systems can be read.
class IFileSystemStatus : public IInterface {
public:
    virtual bool IsReadable() = 0;
};

// What the disc's file systems say (id 159): their status, the UDF revision, a boot record.
class IDiscFilesystemInfo : public IInterface {
public:
    virtual IFileSystemStatus* GetStatus() = 0;
    // The UDF revision as a number (0x0102 -> 102, 0x0250 -> 250), -1 without UDF.
    virtual int32_t GetUdfRevision() = 0;
    // An El Torito boot record is present.
    virtual bool HasBootRecord() = 0;
};
// The host names the same view of a medium this way.
using IFileSystemView = IDiscFilesystemInfo;

// One file system found on a disc.
class IFilesystemDescriptor : public IInterface {
public:
    // FilesystemKind.
    virtual int32_t GetKind() = 0;
    // 1 present and readable, 0 absent, 2 present but unreadable.
    virtual int32_t GetState() = 0;
};

// Who made a blank disc (id 145).
class IDiscIdentity : public IInterface {
public:
    // Texts may be empty; never none.
    virtual IString* GetManufacturerName() = 0;
    virtual IString* GetManufacturerId() = 0;
    virtual IString* GetMediaId() = 0;
    virtual int64_t GetFreeBlocks() = 0;
};

// A session and a track of a disc as the disc information lists them (blocks of the track's
// block size; lengths in MSF as minute, second, frame).
struct DiscSessionFacts {
    bool valid = false;
    int64_t start = 0;
    int64_t length = 0;
    int32_t trackCount = 0;
};
struct DiscTrackFacts {
    bool valid = false;
    bool blank = false;
    int64_t start = 0;
    int64_t length = 0;
    int64_t blockSize = 2048;
    int32_t type = 0;  // the track mode (1 data mode 1, 2 data mode 2, 3 audio)
    bool audio = false;
    bool data = false;
    bool readOnly = false;
    int32_t startMsf[3] = {};
    int32_t lengthMsf[3] = {};
};

// The disc's facts (id 9). Capacities are 2048-byte blocks (frames on CD).
class IDiscInfo : public IInterface {
public:
    // 0-19, -1 when unknown.
    virtual int32_t GetDiscType() = 0;
    // What the disc holds when written from the start: its total blocks for a blank or
    // rewritable disc.
    virtual int64_t GetCapacity() = 0;
    // Blocks that can still be written.
    virtual int64_t GetFreeCapacity() = 0;
    // The medium's blocks, written or not.
    virtual int64_t GetTotalCapacity() = 0;
    // The write speeds for this disc as IWriteSpeedDescriptor (146), slowest first; none when
    // the drive cannot write it.
    virtual IEnum* GetWriteSpeeds() = 0;
    virtual bool IsEmpty() = 0;
    // The disc is written from its start (blank or rewritable), so its whole capacity counts;
    // with UsesTypeCapacity the disc type's default capacity stands for it.
    virtual bool UsesWholeCapacity() = 0;
    virtual bool UsesTypeCapacity() = 0;
    virtual bool IsErasable() = 0;
    virtual bool IsFinalized() = 0;
    virtual bool IsMultisession() = 0;
    virtual int32_t GetLayerCount() = 0;
    // Blocks recorded.
    virtual int64_t GetBlockCount() = 0;
    virtual int32_t GetSessionCount() = 0;
    // False outside the range (the facts are then left as they are).
    virtual bool GetSession(int32_t index, DiscSessionFacts* facts) = 0;
    virtual bool GetTrack(int32_t session, int32_t index, DiscTrackFacts* facts) = 0;
    // The blocks of layer index (from 0): the medium's blocks shared out evenly over its
    // layers, the last layer taking the rest; -1 outside the layers.
    virtual int64_t GetLayerBlocks(int32_t index) {
        const int32_t layers = GetLayerCount();
        if (index < 0 || index >= layers) {
            return -1;
        }
        const int64_t total = GetTotalCapacity();
        const int64_t each = total / layers;
        return index + 1 == layers ? total - each * (layers - 1) : each;
    }
};

// A disc in a drive.
class IDisc : public IInterface {
public:
    virtual int32_t GetDiscType() = 0;
    // Kind kInfoIdentity gives IDiscIdentity (145), kInfoFilesystems IDiscFilesystemInfo
    // (159), kInfoAudio the audio disc (IAudioDisc, vorx/AudioDisc.h); none when the disc has
    // no such object or id is not answered.
    virtual IInterface* GetInfoObject(int32_t kind, int32_t id) = 0;
    virtual IDiscStatus* GetStatus() = 0;
    // The file systems found as IFilesystemDescriptor.
    virtual IEnum* EnumFilesystems() = 0;
    // 1 when the first audio track has a pregap beyond two seconds (a hidden track may be
    // there), else 0.
    virtual int32_t GetHiddenTrackState() = 0;
    // The drive the disc was read in, none when it was not read in a drive.
    virtual IDrive* GetDrive() = 0;
    // Whether the disc is an M-Disc (a disc of that maker's archival media); a disc that does
    // not know answers false.
    virtual bool IsMDisc() { return false; }
};

// A medium as the host keeps it between reads.
class IMedium : public IInterface {
public:
    virtual int32_t GetDiscType() = 0;
    // As IDisc::GetInfoObject(kind, id) for the file-system view.
    virtual IInterface* GetFileSystemView(int32_t kind, int32_t id) = 0;
    // True when the drive holds another medium now (or none).
    virtual bool HasChanged() = 0;
};

}  // namespace vorx
