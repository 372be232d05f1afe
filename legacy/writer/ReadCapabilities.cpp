/*
 * Fills the records of a drive's read and tray abilities by combining drive answers with
 * configuration numbers. getReadCaps picks one of four fillers by the medium driver's table, then
 * adds the transfer length. In the fillers a setting, where one is consulted, wins over the probed
 * value. Order matters: the maximum speed must be settled before the speed list is chosen, and
 * stream accuracy before the jitter overlap, because each is derived from the other. getTrayCaps
 * stands on its own and also supplies the tray flag for CD and DVD.
 */
#include "legacy/writer/ReadCapabilities.h"

#include <algorithm>
#include <cmath>

#include "legacy/scsi/DriveHelpers.h"
#include "legacy/writer/MmcCapabilities.h"
#include "legacy/writer/MmcFeatures.h"
#include "legacy/writer/MmcSpeeds.h"

namespace {

// Fastest read factors the capabilities page can claim (its rate is a 16-bit kB/s value).
constexpr int32_t kFastestCdRead = 52;
constexpr int32_t kFastestDvdRead = 16;
constexpr int32_t kJitterOverlap = 4;

// Static, because the caps record keeps a pointer to the list after the call has returned.
const std::vector<uint32_t>& defaultReadSpeedList() {
    static const std::vector<uint32_t> empty;
    return empty;
}

// The result separates a setting that is absent from one that is set to 0, which the value alone
// could not show.
bool setting(vorx::IProperties* store, const char* name, double& value) {
    return configNumber(store, name, value);
}

// An absent setting leaves the field as it is, so the field's prior value acts as the default.
void flag(vorx::IProperties* store, const char* name, uint8_t& field) {
    double value = 0;
    if (setting(store, name, value)) {
        field = value != 0 ? 1 : 0;
    }
}

// The setting, else the page's bit.
uint8_t settingOr(vorx::IProperties* store, const char* name, uint8_t probed) {
    double value = 0;
    return setting(store, name, value) ? (value != 0 ? 1 : 0) : probed;
}

// Keeps the number twice: a setting of 2.4 gives 2 as the whole speed and 2.4 in
// maxReadSpeedSetting. False leaves both fields alone and tells the caller to probe instead.
bool maxSpeedSetting(vorx::IProperties* store, DriveReadCaps& caps) {
    double value = 0;
    if (!setting(store, "Caps_ReadMaxSpeed", value)) {
        return false;
    }
    caps.maxReadSpeed = static_cast<int32_t>(value);
    caps.maxReadSpeedSetting = value;
    return true;
}

uint8_t trayFlag(DeviceContext& ctx) {
    TrayCaps tray;
    return getTrayCaps(ctx, tray) ? tray.canCloseTray : 0;
}

// A known speed is taken as it is. Otherwise the disc is queried if the caller set bit 0 of its
// flags; without it the value stays 0 from the reset in getReadCaps.
void askMedium(DeviceContext& ctx, DriveReadCaps& caps, double value, int index) {
    if (value != 0) {
        caps.maxReadSpeedValue = value;
    } else if ((caps.callerFlags[0] & 0x01) != 0) {
        caps.maxReadSpeedValue = maximumSpeedOfMedium(ctx, index);
    }
}

void cdCaps(MediumDriver& medium, DriveReadCaps& caps) {
    DeviceContext& ctx = *medium.context;
    vorx::IProperties* store = medium.properties;
    caps.canRead = settingOr(store, "Caps_Read", 1);
    caps.kbsPerX = speedUnit(0);
    // Feature 001Eh is CD Read. Byte 12 is the first after the 8-byte answer header and the 4-byte
    // feature header, and its bit 0 reports CD-Text. The setting is looked up inside this branch,
    // so without the feature the field stays 0.
    const auto cdRead = getFeature(ctx, 0x001E, 12);
    if (!cdRead.empty()) {
        caps.canReadCdText =
            settingOr(store, "Caps_ReadCDText", cdRead.size() > 12 ? cdRead[12] & 0x01 : 0);
    }
    // These settings are applied before the page is asked for, so they hold even when the drive
    // has no such page. With a page they are looked up again, the page's bits being the fallback.
    flag(store, "Caps_ReadAudio", caps.canReadAudio);
    flag(store, "Caps_ReadAudioCorrect", caps.audioStreamAccurate);
    const bool speedSet = maxSpeedSetting(store, caps);
    flag(store, "Caps_ReadSubChannel", caps.canReadSubChannel);
    std::vector<uint8_t> page;
    // Ten bytes are needed because the read speed occupies bytes 8 and 9.
    if (getCachedCapabilitiesPage(ctx, page) && page.size() >= 10) {
        caps.canReadAudio = settingOr(store, "Caps_ReadAudio", page[5] & 0x01);
        caps.audioStreamAccurate = settingOr(store, "Caps_ReadAudioCorrect", (page[5] >> 1) & 1);
        if (!speedSet) {
            // For example 8448 kB/s gives 48, while the largest value of the field, 65535, would
            // give 372 and is cut to 52.
            caps.maxReadSpeed =
                std::min<int32_t>(readBigEndian16(page.data() + 8) / 176, kFastestCdRead);
        }
        caps.canReadSubChannel = settingOr(store, "Caps_ReadSubChannel", (page[5] >> 3) & 1);
    }
    caps.trayOperations = trayFlag(ctx);
    // Passes the settled speed, so a rate from the page is enough to keep the disc from being
    // queried.
    askMedium(ctx, caps, caps.maxReadSpeed, 0);
    const auto& lists = cdReadSpeedLists();
    // A maximum of 0 finds no list and the pointer stays null. Otherwise it points into the shared
    // table, and the record owns nothing.
    if (const auto list = closestSpeedList(lists, caps.maxReadSpeed)) {
        caps.readSpeedList = &lists[*list];
    }
    double jitter = 0;
    // Without a setting, a drive that streams audio accurately needs no overlap and gets 0; others
    // get 4. This has to follow the last change to audioStreamAccurate.
    caps.jitterCorrectionOverlap = setting(store, "Caps_JitterCorrectionOverlap", jitter)
                                       ? static_cast<int32_t>(jitter)
                                       : (caps.audioStreamAccurate != 0 ? 0 : kJitterOverlap);
}

void dvdCaps(MediumDriver& medium, DriveReadCaps& caps) {
    DeviceContext& ctx = *medium.context;
    caps.canRead = 1;
    caps.kbsPerX = speedUnit(3);
    std::vector<uint8_t> page;
    // The page is fetched if no speed is configured. A rate of 11080 kB/s gives 8; higher ones
    // stop at 16.
    if (!maxSpeedSetting(medium.properties, caps) && getCachedCapabilitiesPage(ctx, page) &&
        page.size() >= 10) {
        caps.maxReadSpeed =
            std::min<int32_t>(readBigEndian16(page.data() + 8) / 1385, kFastestDvdRead);
    }
    caps.trayOperations = trayFlag(ctx);
    // Unlike the CD case this passes the setting alone, so a speed taken from the page does not
    // stop the disc from being queried.
    askMedium(ctx, caps, caps.maxReadSpeedSetting, 3);
    const auto& lists = dvdReadSpeedLists();
    if (const auto list = closestSpeedList(lists, caps.maxReadSpeed)) {
        caps.readSpeedList = &lists[*list];
    }
}

// Readability comes from the drive's profile list. The capabilities page is not consulted:
// maxReadSpeed and the tray flag stay 0 unless configured, and no speed list is offered.
void highDensityCaps(MediumDriver& medium, DriveReadCaps& caps, uint16_t profile) {
    DeviceContext& ctx = *medium.context;
    const int index = mediumIndexOf(medium);
    caps.canRead = hasProfile(ctx, profile) ? 1 : 0;
    caps.kbsPerX = speedUnit(index);
    maxSpeedSetting(medium.properties, caps);
    flag(medium.properties, "Caps_TrayOperations", caps.trayOperations);
    askMedium(ctx, caps, caps.maxReadSpeedSetting, index);
}

// Sends the drive no command. Reading, audio and accurate streaming are assumed, and settings may
// switch the two audio flags off. The speed list is the empty one rather than null.
void scsiReaderCaps(MediumDriver& medium, DriveReadCaps& caps) {
    vorx::IProperties* store = medium.properties;
    caps.canRead = 1;
    caps.canReadAudio = 1;
    caps.audioStreamAccurate = 1;
    caps.readSpeedList = &defaultReadSpeedList();
    double value = 0;
    flag(store, "Caps_ReadAudio", caps.canReadAudio);
    flag(store, "Caps_ReadAudioCorrect", caps.audioStreamAccurate);
    if (setting(store, "Caps_ReadMaxSpeed", value)) {
        caps.maxReadSpeed = static_cast<int32_t>(value);
    }
    flag(store, "Caps_TrayOperations", caps.trayOperations);
    flag(store, "Caps_ReadSubChannel", caps.canReadSubChannel);
    caps.jitterCorrectionOverlap = setting(store, "Caps_JitterCorrectionOverlap", value)
                                       ? static_cast<int32_t>(value)
                                       : (caps.audioStreamAccurate != 0 ? 0 : kJitterOverlap);
}

}  // namespace

// Three sources in order: the Removable Medium feature, byte 6 of the capabilities page, then the
// settings alone.
bool getTrayCaps(DeviceContext& ctx, TrayCaps& caps) {
    caps = {};
    vorx::IProperties* store = ctx.configuration.get();
    const auto removable = getFeature(ctx, 0x0003, 16);
    std::vector<uint8_t> page;
    // -1 means that neither source answered; 0 is a legitimate flags byte.
    int flags = -1;
    if (removable.size() > 12) {
        flags = removable[12];
    } else if (getCachedCapabilitiesPage(ctx, page) && page.size() > 6) {
        flags = page[6];
    }
    if (flags >= 0) {
        // Bit 3 is the eject bit in both sources, so one shift serves either: 29h gives 1.
        caps.canEject = (flags >> 3) & 0x01;
        // Closing the tray is not derived from the drive's flags: it is 0 unless the setting says
        // otherwise.
        caps.canCloseTray = settingOr(store, "Caps_CloseTray", 0);
        caps.loadingMechanism = 0;
        return true;
    }
    double value = 0;
    bool found = false;
    if (setting(store, "Caps_Eject", value)) {
        caps.canEject = value != 0 ? 1 : 0;
        found = true;
    }
    if (setting(store, "Caps_CloseTray", value)) {
        caps.canCloseTray = value != 0 ? 1 : 0;
        found = true;
    }
    if (setting(store, "Caps_LoadingMechanism", value)) {
        caps.loadingMechanism = static_cast<int32_t>(value);
        return true;
    }
    return found;
}

bool getReadCaps(MediumDriver& medium, DriveReadCaps& caps) {
    const MediumTable* table = medium.table;
    // Resets the caller's flags too and returns before the transfer length is asked for.
    if (table == &kDefaultMediumTable || table == nullptr) {
        caps = {};
        return true;
    }
    // askMedium reads these flags later, so they have to survive the reset.
    const auto callerFlags = caps.callerFlags;
    caps = {};
    caps.callerFlags = callerFlags;
    // Tables are told apart by address, not content. A table that no branch names is handled as
    // DVD, so a new non-DVD driver needs a branch here.
    if (table == &kMmcCdReadTable || table == &kMmcCdWriteTable || table == &kCwCdWriteTable ||
        table == &kDvdDriveCdWriteTable) {
        cdCaps(medium, caps);
    } else if (table == &kMmcBdReadTable || table == &kBdRTable || table == &kBdReTable) {
        // 0040h is the BD-ROM profile; drivers for recordable BD are judged by it as well.
        highDensityCaps(medium, caps, 0x0040);
    } else if (table == &kMmcHdDvdReadTable) {
        highDensityCaps(medium, caps, 0x0050);
    } else if (table == &kScsiCdReadTable) {
        scsiReaderCaps(medium, caps);
    } else {
        dvdCaps(medium, caps);
    }
    caps.maxTransferLength = static_cast<int32_t>(getMaxTransferLength(medium));
    return true;
}
