#include "vanto/win32/WmiVolumeManager.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

#include "vanto/core/Exception.h"
#include "vanto/win32/DeviceManager.h"
#include "vanto/win32/VolumeManager.h"

namespace vanto::win32 {
namespace {

std::string lowerCase(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

std::string hexDigitsOf(std::string_view text) {
    std::string digits;
    for (const char c : text) {
        if (std::isxdigit(static_cast<unsigned char>(c))) {
            digits += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
    }
    return digits;
}

std::string trimmed(const std::string& text) {
    const std::size_t begin = text.find_first_not_of(' ');
    if (begin == std::string::npos) {
        return {};
    }
    return text.substr(begin, text.find_last_not_of(' ') - begin + 1);
}

// The first non-empty of a property of the volume's own device and of its disk.
std::string propertyOf(const CDevice* volume, const CDevice* disk, const char* name) {
    std::string value = volume ? volume->getProperty(name) : std::string();
    if (value.empty() && disk) {
        value = disk->getProperty(name);
    }
    return value;
}

}  // namespace

std::string volumeSerialOfFileSystem(std::string_view fileSystemType, std::string_view uuid) {
    const std::string type = lowerCase(fileSystemType);
    const std::string digits = hexDigitsOf(uuid);
    if (type == "ntfs") {
        return digits.size() >= 8 ? digits.substr(digits.size() - 8) : std::string();
    }
    // FAT and exFAT give exactly their eight digits; the others their first eight.
    return digits.size() >= 8 ? digits.substr(0, 8) : std::string();
}

std::string mediaTypeOfDisk(bool diskFound, bool removable) {
    if (!diskFound) {
        return "Unknown";
    }
    return removable ? "Removable Media" : "Fixed hard disk media";
}

std::int32_t externalDriveType(std::int32_t driveType, std::string_view mediaType,
                               std::string_view interfaceType) {
    if (driveType != static_cast<std::int32_t>(kDriveFixed)) {
        return driveType;
    }
    const std::string media = lowerCase(mediaType);
    if (media.find("fixed") == std::string::npos && media.find("unknown") == std::string::npos) {
        return kDriveExternalDisk;
    }
    return lowerCase(interfaceType).find("usb") != std::string::npos
               ? kDriveExternalDisk
               : static_cast<std::int32_t>(kDriveFixed);
}

String serialNumberToDecimal(const String& serial) {
    if (serial.isNull() || serial.isEmpty()) {
        return String(null);
    }
    const std::string text = serial.toStdString();
    const bool wholeHex =
        text.size() <= 16 && std::all_of(text.begin(), text.end(),
                                         [](unsigned char c) { return std::isxdigit(c) != 0; });
    if (!wholeHex) {
        // A disk's own serial is often no number: it is the medium's serial as it stands.
        return serial;
    }
    const auto value = static_cast<std::int64_t>(std::stoull(text, nullptr, 16));
    return String::fromInt64(value);
}

std::optional<VolumeFacts> CWmiVolumeManager::queryVolume(const String& drive) {
    const std::optional<MountEntry> mount = CVolumeManager::mountOfPath(drive);
    if (!mount) {
        return std::nullopt;
    }
    const P<CVolumeManager> volumes = newObject<CVolumeManager>();
    VolumeFacts facts;
    facts.driveType = static_cast<std::int32_t>(volumes->getDriveType(drive));
    facts.fileSystemType = mount->fsType;
    try {
        std::int64_t totalFree = 0;
        volumes->getDiskFreeSpace(String::fromUTF8Bytes(mount->rootPath()), nullptr, &totalFree);
        facts.freeSpace = totalFree;
    } catch (const CError&) {
        facts.freeSpace = -1;
    }
    const auto number = blockDeviceOf(*mount);
    if (!number) {
        return facts;
    }
    CDeviceManager devices;
    const P<CDevice> volume = devices.findDeviceByNumber(number->first, number->second);
    const P<CDevice> disk = volume ? devices.getDisk(*volume) : nullptr;
    facts.label = propertyOf(volume.get(), nullptr, "ID_FS_LABEL");
    facts.fileSystemUuid = propertyOf(volume.get(), nullptr, "ID_FS_UUID");
    if (const std::string type = propertyOf(volume.get(), nullptr, "ID_FS_TYPE"); !type.empty()) {
        facts.fileSystemType = type;
    }
    facts.bus = propertyOf(volume.get(), disk.get(), "ID_BUS");
    facts.diskSerial = propertyOf(volume.get(), disk.get(), "ID_SERIAL_SHORT");
    if (disk) {
        facts.diskFound = true;
        facts.diskRemovable = disk->getSystemAttribute("removable") == "1";
    }
    return facts;
}

std::optional<VolumeFacts> CWmiVolumeManager::facts(const String& drive) {
    if (drive.isNull() || drive.isEmpty() || trimmed(drive.toStdString()).empty()) {
        m_lastResult = kResultInvalidArgument;
        return std::nullopt;
    }
    std::optional<VolumeFacts> answer = queryVolume(drive);
    m_lastResult = kResultOk;
    return answer;
}

String CWmiVolumeManager::getVolumeLabel(const String& drive) {
    const std::optional<VolumeFacts> volume = facts(drive);
    if (volume && !volume->label.empty()) {
        return String::fromUTF8Bytes(volume->label);
    }
    return drive.isNull() ? drive : String::fromUTF8Bytes(trimmed(drive.toStdString()));
}

std::int64_t CWmiVolumeManager::getFreeSpace(const String& drive) {
    const std::optional<VolumeFacts> volume = facts(drive);
    return volume ? volume->freeSpace : -1;
}

String CWmiVolumeManager::getVolumeSerialNumber(const String& drive) {
    const std::optional<VolumeFacts> volume = facts(drive);
    if (!volume) {
        return String(null);
    }
    const std::string serial =
        volumeSerialOfFileSystem(volume->fileSystemType, volume->fileSystemUuid);
    if (!serial.empty()) {
        return String::fromUTF8Bytes(serial);
    }
    return volume->diskSerial.empty() ? String(null) : String::fromUTF8Bytes(volume->diskSerial);
}

String CWmiVolumeManager::getVolumeSerialNumberDecimal(const String& drive) {
    return serialNumberToDecimal(getVolumeSerialNumber(drive));
}

std::int32_t CWmiVolumeManager::getDriveType(const String& drive) {
    const std::optional<VolumeFacts> volume = facts(drive);
    if (!volume) {
        return 0;
    }
    return externalDriveType(
        volume->driveType, mediaTypeOfDisk(volume->diskFound, volume->diskRemovable), volume->bus);
}

}  // namespace vanto::win32
