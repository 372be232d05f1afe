/*
 * Starts the drive layer once and answers questions about adapters, buffer sizes and drive paths
 * from AspiManager and the registry. The only state kept here is g_started. getHostAdapterName
 * starts the layer itself, while the other queries take the bus as they find it. The buffer size
 * is worked out from the adapter's transfer length unless the registry holds a usable value.
 */
#include "legacy/writer/BusConfiguration.h"

#include <algorithm>
#include <cstring>

#include "legacy/scsi/AspiManager.h"
#include "legacy/scsi/ScsiManager.h"
#include "platform/scsi/ScsiBus.h"
#include "vanto/win32/Registry.h"

namespace {

bool g_started = false;

constexpr uint32_t kSmallestTransfer = 32000;
constexpr uint32_t kLargestDefault = 65536;
constexpr uint32_t kUnusable = 0xFFFFFFFF;
constexpr int32_t kLastCdType = 2;

}  // namespace

bool startLegacyDriveLayer(bool extendedDriveSearch) {
    // Once started, the argument has no effect: a later call with another extendedDriveSearch does
    // not search again.
    if (g_started) {
        return true;
    }
    theScsiManager.setDriveLogging(false);
    if (!theScsiManager.countHostAdapters(extendedDriveSearch)) {
        return false;
    }
    g_started = true;
    return true;
}

void resetLegacyDriveLayer() {
    g_started = false;
}

bool getHostAdapterName(int16_t adapter, std::string& name) {
    if (!startLegacyDriveLayer(false)) {
        return false;
    }
    uint32_t targets = 0;
    uint32_t transfer = 0;
    return AspiManager::instance().getAdapterInfo(adapter, &targets, &transfer, &name);
}

uint32_t getAdapterMaxTransferLength(int16_t adapter) {
    uint32_t targets = 0;
    uint32_t transfer = 0;
    std::string name;
    if (!AspiManager::instance().getAdapterInfo(adapter, &targets, &transfer, &name)) {
        return 0;
    }
    return std::max(transfer, kSmallestTransfer);
}

uint32_t getBusBufferSize(int16_t adapter, int32_t discType, vanto::win32::CRegistry* registry) {
    using namespace vanto::win32;
    const uint32_t transfer = getAdapterMaxTransferLength(adapter);
    const bool cd = discType >= 0 && discType <= kLastCdType;
    // An unknown adapter arrives as 0 and gives 32000 for a CD type but 65536 for others; 131072
    // gives 65536 for both.
    const uint32_t fallback =
        cd ? std::clamp(transfer, kSmallestTransfer, kLargestDefault)
           : (transfer == 0 ? kLargestDefault : std::min(transfer, kLargestDefault));
    if (registry == nullptr) {
        return fallback;
    }
    const RegistryPath path =
        splitRegistryPath(vanto::String("SOFTWARE\\quilmont\\DRIVER2EXT\\BUSDRIVERCONFIG"));
    RegistryRoot root = RegistryRoot::kCurrentUser;
    // The root is chosen by the key, not the value: a user key without the value leads to the
    // fallback, and the machine key is not asked.
    if (!registry->keyExists(root, path)) {
        root = RegistryRoot::kLocalMachine;
        if (!registry->keyExists(root, path)) {
            return fallback;
        }
    }
    const auto value = registry->queryValue(
        root, path, vanto::String(cd ? "CDMaxBufferSize" : "DVDMaxBufferSize"));
    // The size is checked because exactly four bytes are copied below.
    if (!value || value->type != kRegDword || value->data.size() != 4) {
        return fallback;
    }
    uint32_t stored = 0;
    std::memcpy(&stored, value->data.data(), 4);  // little-endian, as stored
    if (stored == kUnusable) {
        return fallback;
    }
    // A stored size beyond the drive object's buffer would let a transfer run past it.
    return std::min(stored, kLargestBusBuffer);
}

int getDriveLetter(int16_t adapter, int16_t target, char* buffer, size_t size) {
    platform::scsi::CScsiBus* bus = AspiManager::instance().bus();
    const platform::scsi::OpticalDrive* drive =
        bus != nullptr ? bus->driveAt(adapter, target) : nullptr;
    if (drive == nullptr) {
        return 0;
    }
    const std::string& path = drive->devicePath.empty() ? drive->name : drive->devicePath;
    if (path.empty()) {
        return 0;
    }
    if (buffer == nullptr) {
        return static_cast<int>(path.size() + 1);
    }
    // For "/dev/sr0" a call without a buffer answers 9, while a buffer of 4 gets "/dev" and the
    // answer 4, so an answer equal to size can mean a cut path.
    const size_t copied = std::min(path.size(), size);
    std::memcpy(buffer, path.data(), copied);
    return static_cast<int>(copied);
}
