#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "vanto/core/Object.h"
#include "vanto/core/String.h"

namespace vanto::win32 {

// Result codes of the volume manager's steps, in the system's HRESULT numbering.
inline constexpr std::int32_t kResultOk = 0;
inline constexpr std::int32_t kResultInvalidArgument = static_cast<std::int32_t>(0x80070057u);

// The drive type of a local disk that sits on an external drive (a disk on USB, or one whose
// medium is not fixed). The other numbers are the kDrive* ones of VolumeManager.h.
inline constexpr std::int32_t kDriveExternalDisk = 7;

// What the system tells of one mounted volume and the disk behind it, as the management
// queries of the volume manager see it. Texts are empty where the system has none.
struct VolumeFacts {
    // A kDrive* number of CVolumeManager::getDriveType.
    std::int32_t driveType = 0;
    std::string label;
    std::string fileSystemType;
    std::string fileSystemUuid;
    // -1 when statvfs cannot tell.
    std::int64_t freeSpace = -1;
    // The disk behind the volume; false for volumes without one (memory, network, mapped).
    bool diskFound = false;
    bool diskRemovable = false;
    // The bus of the disk as the device database names it ("usb", "ata", "scsi").
    std::string bus;
    std::string diskSerial;
};

// The volume serial number of a file system as eight upper-case hexadecimal digits, from its
// type and the UUID the device database gives: FAT and exFAT carry it as their UUID
// ("1A2B-3C4D"), NTFS as the low 32 bits of its 64-bit number, every other file system gives
// the first eight hexadecimal digits of its UUID. Empty when the UUID holds too few digits.
std::string volumeSerialOfFileSystem(std::string_view fileSystemType, std::string_view uuid);

// The text of the disk's media type as the management queries report it: "Removable Media",
// "Fixed hard disk media", or "Unknown" for a volume without a disk of its own.
std::string mediaTypeOfDisk(bool diskFound, bool removable);

// The drive type of a logical disk: a local disk (3) counts as an external one (7) when its
// media type names neither a fixed nor an unknown medium, or when its interface is USB; every
// other type stays. The texts are compared without regard to case.
std::int32_t externalDriveType(std::int32_t driveType, std::string_view mediaType,
                               std::string_view interfaceType);

// A serial number text in decimal: a whole hexadecimal number of up to 16 digits becomes its
// signed 64-bit value in decimal; any other text (such as a disk's serial that is no number)
// is given back as it is. The null text for a null or empty text.
String serialNumberToDecimal(const String& serial);

// Answers questions about a local volume: its label, free space, volume serial number and a
// drive type that tells an external disk from an internal one. A drive is any absolute path
// (normally a mount point, such as the unescaped path of a volume's URI); the question goes
// to the mounted volume that holds it. The facts come from the mount table, statvfs and the
// device database, asked afresh for each question; nothing is parsed from query texts.
//
// Owned through P; used by one thread at a time. Questions never throw for a missing volume or
// device: they give no value and record kResultInvalidArgument (an empty drive) in the last
// result.
class CWmiVolumeManager : public CObject {
public:
    CWmiVolumeManager() = default;

    // The label of the volume; without one, the drive argument trimmed of spaces.
    virtual String getVolumeLabel(const String& drive);
    // The free bytes of the volume; -1 when unknown.
    virtual std::int64_t getFreeSpace(const String& drive);
    // The volume serial number as eight hexadecimal digits; without one, the serial number of
    // the disk; the null text when neither is known.
    virtual String getVolumeSerialNumber(const String& drive);
    // getVolumeSerialNumber in decimal (serialNumberToDecimal); the null text without one.
    virtual String getVolumeSerialNumberDecimal(const String& drive);
    // 0 when unknown, else a kDrive* number or kDriveExternalDisk.
    virtual std::int32_t getDriveType(const String& drive);
    virtual std::int32_t getLastResult() { return m_lastResult; }

protected:
    // The facts of the volume that holds the drive; none for an empty drive or a path on no
    // volume. Virtual so that tests can put in facts of their own.
    virtual std::optional<VolumeFacts> queryVolume(const String& drive);

private:
    std::optional<VolumeFacts> facts(const String& drive);

    std::int32_t m_lastResult = kResultOk;
};

}  // namespace vanto::win32
