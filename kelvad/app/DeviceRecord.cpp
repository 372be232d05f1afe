/*
 * Reads a drive's raw information record into a plain value, from which display texts and identity
 * tests are then made. Two drives are compared by host and target, a command-line text by the
 * device path it leads to. Records are compared only when valid, since a failed read otherwise
 * looks like a drive at host 0, target 0.
 */
#include "kelvad/app/DeviceRecord.h"

#include <strings.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "vorx/Drive.h"

namespace {

std::string fieldText(const std::uint8_t* record, std::uint32_t offset, std::uint32_t limit) {
    const char* const start = reinterpret_cast<const char*>(record + offset);
    // A text that fills its field has no terminator, so the length is bounded by the field width.
    return std::string(start, ::strnlen(start, limit));
}

// The path without trailing separators and, when it exists, with its links resolved.
std::string normalised(std::string path) {
    // The root "/" keeps its one character.
    while (path.size() > 1 && path.back() == '/') {
        path.pop_back();
    }
    std::error_code error;
    const std::filesystem::path resolved = std::filesystem::canonical(path, error);
    return error ? path : resolved.string();
}

bool equalNoCase(const std::string& a, const std::string& b) {
    return a.size() == b.size() && ::strcasecmp(a.c_str(), b.c_str()) == 0;
}

}  // namespace

SDeviceRecord readDeviceRecord(vorx::IDrive* drive) {
    SDeviceRecord out;
    std::array<std::uint8_t, vorx::driveinfo::kSize> record{};
    if (drive == nullptr || !drive->GetDeviceInfo(record.data(), record.size())) {
        return out;
    }
    using namespace vorx::driveinfo;
    out.valid = true;
    out.deviceName = fieldText(record.data(), kDriveName, kHostAdapter - kDriveName);
    out.host = static_cast<std::int8_t>(record[kHostAdapter]);
    out.target = static_cast<std::int8_t>(record[kTarget]);
    out.path = fieldText(record.data(), kPath, kPathField);
    return out;
}

std::string trimmedDeviceName(const SDeviceRecord& record) {
    const std::string& name = record.deviceName;
    const std::size_t first = name.find_first_not_of(" \t");
    if (first == std::string::npos) {
        return {};
    }
    return name.substr(first, name.find_last_not_of(" \t") - first + 1);
}

std::string driveBoxText(const SDeviceRecord& record) {
    char numbers[32];
    // Even two 11-character numbers such as -2147483648 need only 2 + 11 + 1 + 11 + 2 = 27
    // characters and the terminator, so 32 are enough.
    std::snprintf(numbers, sizeof numbers, " [%d:%d] ", record.host, record.target);
    return record.path + numbers + record.deviceName;
}

bool isSameDrive(vorx::IDrive* first, vorx::IDrive* second) {
    if (first == nullptr || second == nullptr) {
        return false;
    }
    if (first == second) {
        return true;
    }
    const SDeviceRecord a = readDeviceRecord(first);
    const SDeviceRecord b = readDeviceRecord(second);
    // Without the valid tests two drives that both failed to answer would match as 0:0.
    return a.valid && b.valid && a.host == b.host && a.target == b.target;
}

bool namesDrive(std::string_view selected, const SDeviceRecord& record,
                const std::vector<vanto::win32::MountEntry>& mounts) {
    if (!record.valid || record.path.empty() || selected.empty()) {
        return false;
    }
    std::string wanted(selected);
    while (wanted.size() > 1 && wanted.back() == '/') {
        wanted.pop_back();
    }
    // A mount point stands for the device mounted there (the last mount on it is the one seen).
    for (auto mount = mounts.rbegin(); mount != mounts.rend(); ++mount) {
        // Exact match, case included; the device paths below ignore case.
        if (mount->mountPoint == wanted) {
            wanted = mount->source;
            break;
        }
    }
    // Both sides are resolved, so a link "/dev/cdrom" to "/dev/sr0" matches a record that holds
    // "/dev/sr0".
    return equalNoCase(normalised(wanted), normalised(record.path));
}
