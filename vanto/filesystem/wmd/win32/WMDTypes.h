#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vanto::filesystem::wmd::win32 {

// Attribute bits of objects on a device.
inline constexpr std::uint32_t kAttrFolder = 0x8;
inline constexpr std::uint32_t kAttrFile = 0x20;
// A folder that holds files, or folders: a non-recursive delete refuses it.
inline constexpr std::uint32_t kAttrHasFiles = 0x02000000;
inline constexpr std::uint32_t kAttrHasFolders = 0x04000000;
// The two bits that stand for the framework's hidden and read-only attributes.
inline constexpr std::uint32_t kAttrHidden = 0x400000;
inline constexpr std::uint32_t kAttrReadOnly = 0x1000000;
// What an upload offers for the new object: a file that can be read, renamed, moved, deleted.
inline constexpr std::uint32_t kUploadAttributes = 0x78022;

// Transfer modes: blocking or on a transfer thread, with or without progress.
inline constexpr std::uint32_t kModeBlock = 0x1;
inline constexpr std::uint32_t kModeThread = 0x2;
inline constexpr std::uint32_t kModeProgress = 0x40;
inline constexpr std::uint32_t kModeRecursive = 0x1000;

// The parts of a storage path: "\" read as "/", one leading and one trailing "/" dropped,
// "//" made "/" once; empty for the device itself.
std::vector<std::string> splitStoragePath(const std::string& path);

// A path split at its last "/" into folder and name; without "/" the folder is "/" and the
// name empty.
struct FolderAndName {
    std::string folder;
    std::string name;
};
FolderAndName splitPath(const std::string& path);

// Whether the path names the device itself: empty, "/" or "\".
bool isDevicePath(const std::string& path);

// The object format code an upload of the name gets, from its extension and the MIME table.
std::uint16_t formatCodeForFileName(const std::string& name);

// The serial a canonical device name carries: "##" read as "#", split at "#"; with more than
// two parts the last-but-one, trimmed of spaces, "&", "\" and "/" made "-", leading zeros
// dropped. Empty otherwise.
std::string serialFromCanonicalName(const std::string& canonicalName);

// A date of an object's metadata: six 16-bit fields, UTC.
struct DateRecord {
    std::uint16_t year = 0;
    std::uint16_t month = 0;
    std::uint16_t day = 0;
    std::uint16_t hour = 0;
    std::uint16_t minute = 0;
    std::uint16_t second = 0;

    bool operator==(const DateRecord&) const = default;
};
// The record of a framework time (microseconds since 1900); a negative time stands for now.
DateRecord dateRecordOfMicros(std::int64_t micros);
// The framework time of a record; 0 for a record of year 0.
std::int64_t microsOfDateRecord(const DateRecord& record);

// Whether a name can stand as one segment of a device path: not empty, not "." or "..",
// without "/", "\" or NUL.
bool isSafeName(const std::string& name);

}  // namespace vanto::filesystem::wmd::win32
