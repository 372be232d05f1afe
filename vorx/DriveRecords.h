#pragma once
// The drive records of the component as values with named fields: the drive information
// record (driveinfo, 375 bytes), a recorder's write capability record for one disc type
// (writecaps, 70 bytes) and a drive's read capability record (readcaps, 50 bytes). A record the
// drive does not give reads as the zeroed record (valid false). Any thread; the read functions
// block on the drive.

#include <cstdint>
#include <string>

namespace vorx {

class IDrive;
class IRecorder;

struct DriveInfoRecord {
    bool valid = false;
    std::string vendor;
    std::string product;
    std::string revision;
    // Vendor and product as the drive lists them (may end in blanks): the product text.
    std::string driveName;
    std::int32_t host = 0;
    std::int32_t target = 0;
    std::int32_t lun = 0;
    std::string displayName;
    // The drive text: the device path ("/dev/sr0").
    std::string driveText;
    std::string adapterName;
    std::uint32_t maxTransfer = 0;
};

struct WriteCapabilityRecord {
    bool valid = false;
    std::int32_t discType = -1;
    std::int32_t maxSpeedKBs = 0;
    std::int32_t speedCount = 0;
    bool trackAtOnce = false;
    bool writes = false;
    bool finalizes = false;
    bool sessionAtOnce = false;
    bool multisession = false;
    bool simulates = false;
    bool underrunProtection = false;
    bool quickErase = false;
};

struct ReadCapabilityRecord {
    bool valid = false;
    std::int32_t discType = -1;
    std::int32_t maxSpeedX = 0;
    bool readsAudio = false;
    bool readsCdText = false;
    bool reads = false;
};

// The fields of a record's bytes (size: the bytes there are; a short record reads as zeroed).
DriveInfoRecord parseDriveInfo(const std::uint8_t* record, std::uint32_t size);
WriteCapabilityRecord parseWriteCapability(const std::uint8_t* record, std::uint32_t size);
ReadCapabilityRecord parseReadCapability(const std::uint8_t* record, std::uint32_t size);

// The records asked of the drive now (IDrive::GetInfo, IRecorder::GetWriteCapability,
// IDrive::GetReadCapability); none or a refusal gives the zeroed record.
DriveInfoRecord readDriveInfo(IDrive* drive);
WriteCapabilityRecord readWriteCapability(IRecorder* recorder, std::int32_t discType);
ReadCapabilityRecord readReadCapability(IDrive* drive, std::int32_t discType);

}  // namespace vorx
