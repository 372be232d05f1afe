/*
 * Finds drives by trying each target of each host adapter with a short-lived probe device. What
 * answers is filtered by its inquiry type, and chooseDriver picks a driver from the profiles it
 * lists. The result holds only addresses and choices, no open device.
 */
#include "vorx/engine/DriveList.h"

#include <string>

#include "legacy/scsi/AspiManager.h"
#include "legacy/scsi/ScsiBaseDevice.h"
#include "legacy/scsi/ScsiManager.h"
#include "legacy/writer/MmcFeatures.h"

namespace vorx::engine {
namespace {

// Inquiry peripheral device type of CD and DVD drives.
constexpr uint8_t kOpticalDevice = 0x05;
// The profile list feature: 8-byte header, 4-byte feature header, 4 bytes per profile.
constexpr uint32_t kProfileListFeature = 0x0000;
constexpr size_t kProfilesAt = 12;

// Covers the DVD range from 0x0010 and the BD range from 0x0040; CD profiles such as 0x0008 fall
// outside both.
bool isDvdOrBd(uint16_t profile) {
    return (profile >= 0x0010 && profile <= 0x002F) || (profile >= 0x0040 && profile <= 0x004F);
}

bool isCdWriter(uint16_t profile) {
    return profile == 0x0009 || profile == 0x000A;
}

// Profiles of media a drive writes: CD-R/RW, every recordable DVD, BD-R/RE, HD DVD-R/RW.
bool isWritable(uint16_t profile) {
    switch (profile) {
        case 0x0009:
        case 0x000A:
        case 0x0011:
        case 0x0012:
        case 0x0013:
        case 0x0014:
        case 0x0015:
        case 0x0016:
        case 0x001A:
        case 0x001B:
        case 0x002A:
        case 0x002B:
        case 0x0041:
        case 0x0042:
        case 0x0043:
        case 0x0051:
        case 0x0052:
        case 0x0053:
            return true;
        default:
            return false;
    }
}

}  // namespace

const DriverDescriptor& chooseDriver(DriverContext& ctx, bool& recorder) {
    recorder = false;
    const std::vector<uint8_t> list = getFeature(ctx, kProfileListFeature, kProfilesAt);
    // An answer too short for the headers means no usable profile list; recorder stays false.
    if (list.size() < kProfilesAt) {
        return kPlainDriver;
    }
    bool dvdOrBd = false;
    bool cdWriter = false;
    // The bound skips a cut-off last entry: 22 bytes hold two profiles, at 12 and 16. Exactly 12
    // bytes list none and lead to the reader driver.
    for (size_t at = kProfilesAt; at + 4 <= list.size(); at += 4) {
        // Profile numbers come high byte first, so 00 1B gives 0x001B. The flag for the current
        // profile is ignored: what counts is the drive's ability, not the inserted disc.
        const auto profile = static_cast<uint16_t>(list[at] << 8 | list[at + 1]);
        dvdOrBd = dvdOrBd || isDvdOrBd(profile);
        cdWriter = cdWriter || isCdWriter(profile);
        recorder = recorder || isWritable(profile);
    }
    // Tested before the CD writer case, since a DVD recorder usually lists CD-R and CD-RW as well.
    if (dvdOrBd) {
        return kMmcDvdDriver;
    }
    return cdWriter ? kMmcWriterDriver : kMmcReaderDriver;
}

std::vector<DriveIdentity> listDrives(bool extendedSearch) {
    std::vector<DriveIdentity> drives;
    if (!theScsiManager.countHostAdapters(extendedSearch)) {
        return drives;
    }
    const AspiManager& adapters = AspiManager::instance();
    for (int16_t adapter = 0; adapter < adapters.getAdapterCount(); ++adapter) {
        uint32_t targets = 0;
        uint32_t maxTransfer = 0;
        std::string name;
        if (!adapters.getAdapterInfo(adapter, &targets, &maxTransfer, &name)) {
            continue;
        }
        for (uint32_t target = 0; target < targets; ++target) {
            ScsiBaseDevice probe(theScsiManager);
            if (!probe.Open(adapter, static_cast<int16_t>(target))) {
                continue;
            }
            // The low five bits hold the device type, the upper three a qualifier: 0x25 still
            // gives 0x05.
            if (!extendedSearch && (probe.inquiryData()[0] & 0x1F) != kOpticalDevice) {
                continue;
            }
            DriverContext ctx;
            ctx.writer = &probe;
            ctx.reader = &probe;
            DriveIdentity identity;
            identity.adapter = adapter;
            identity.target = static_cast<int16_t>(target);
            // chooseDriver returns a reference, so the pointer is never null; the call also fills
            // recorder.
            identity.driver = &chooseDriver(ctx, identity.recorder);
            identity.model = probe.modelId();
            drives.push_back(identity);
        }
    }
    return drives;
}

}  // namespace vorx::engine
