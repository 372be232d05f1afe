/*
 * Readies the drive for writing one track, choosing the steps by the medium's table. CD and DVD
 * minus and plus set a speed and then edit the write parameters page, while the writer device
 * takes a configuration instead. DVD-RAM only waits for the drive and confirms the disc, and BD
 * only sets the speed. A page is read from the drive, changed in memory and sent back, so whatever
 * is not cleared or set here keeps the drive's value.
 */
#include "legacy/writer/TrackSetup.h"

#include <algorithm>

#include "legacy/scsi/ScsiDevice.h"
#include "legacy/writer/DriverMessages.h"
#include "legacy/writer/MmcCommand.h"
#include "legacy/writer/MmcFeatures.h"
#include "legacy/writer/MmcSpeeds.h"
#include "legacy/writer/ReadyWait.h"
#include "legacy/writer/WriteCapabilities.h"

namespace {

constexpr int32_t kSetSpeedFailed = -53;
constexpr int kFastestFactor = 99;
// Bytes of page 05h a reset clears (from byte 2).
constexpr size_t kResetBytes = 54;
// Both masks apply to byte 2 of the write parameters page.
constexpr uint8_t kBufe = 0x40;
constexpr uint8_t kTestWrite = 0x10;

// Buffer-underrun protection as the drive's capabilities page reports it.
bool underrunProtectionOffered(DriverContext& ctx) {
    std::vector<uint8_t> caps;
    // The size test must come before the read of byte 4; a page that is too short, or cannot be
    // had, counts as no protection.
    return getCachedCapabilitiesPage(ctx, caps) && caps.size() > 4 && (caps[4] & 0x80) != 0;
}

SpeedRequest speedOf(const WriteOptions& options) {
    return {static_cast<double>(options.speedX), static_cast<uint32_t>(options.speedKBs)};
}

// High byte first, as the page stores its numbers: a pause of 150 becomes 00 96 in bytes 14 and
// 15.
void setAudioPause(std::vector<uint8_t>& page, uint16_t pause) {
    page[14] = static_cast<uint8_t>(pause >> 8);
    page[15] = static_cast<uint8_t>(pause);
}

void setPacketSize(std::vector<uint8_t>& page, uint32_t size) {
    page[10] = static_cast<uint8_t>(size >> 24);
    page[11] = static_cast<uint8_t>(size >> 16);
    page[12] = static_cast<uint8_t>(size >> 8);
    page[13] = static_cast<uint8_t>(size);
}

// Clears bytes 2 to 55 (or the page's end) keeping underrun protection.
void clearKeepingBufe(std::vector<uint8_t>& page) {
    // Saved before the fill, which starts at byte 2 and would wipe the bit. The page must hold at
    // least three bytes.
    const uint8_t bufe = page[2] & kBufe;
    const size_t end = std::min(page.size(), size_t{2} + kResetBytes);
    std::fill(page.begin() + 2, page.begin() + static_cast<std::ptrdiff_t>(end), 0);
    page[2] = bufe;
}

// Without burnProof the protection bit stays as the page already has it; the test-write bit is set
// or cleared in either case.
void setBufeAndTest(std::vector<uint8_t>& page, bool burnProof, const WriteOptions& options) {
    if (burnProof) {
        page[2] =
            static_cast<uint8_t>(options.disableBurnProof ? page[2] & ~kBufe : page[2] | kBufe);
    }
    page[2] =
        static_cast<uint8_t>(options.testWrite ? page[2] | kTestWrite : page[2] & ~kTestWrite);
}

// The writer device's configuration (speed, test write, underrun protection).
bool cwConfiguration(MediumDriver& medium, const WriteOptions* options, bool burnProofControl) {
    DeviceContext& ctx = *medium.context;
    ctx.writeBlockMode = 0;
    if (options == nullptr) {
        return false;
    }
    WriteConfig config;
    // Read first, so that the fields not assigned below go back to the device unchanged.
    if (ctx.device->GetConfig(0, config) != 0) {
        postScsiErrorReport(ctx);
        return false;
    }
    config.testWrite = options->testWrite ? 1 : 0;
    config.speedCode = static_cast<int16_t>(writerSpeedCode(options->speedX));
    if (burnProofControl && underrunProtectionOffered(ctx)) {
        config.underrunProtection = options->disableBurnProof ? 0 : 1;
    }
    if (ctx.device->SetConfig(config, 0) != 0) {
        postScsiErrorReport(ctx);
        return false;
    }
    return true;
}

// Reads the page back after the drive accepted it.
bool readBackPage(DriverContext& ctx, std::vector<uint8_t>& page) {
    getWriteParametersPage(ctx, page);
    return true;
}

// Sets the speed, then offers the drive up to four versions of the page, stopping at the first it
// accepts. The changes add up: the last version has no pause, no packet size and a plain 5 in byte
// 3. False when there are no options, the speed fails, the page cannot be read or all four
// versions are refused.
bool dvdMinusCore(MediumDriver& medium, const WriteJob& job, const WriteOptions* options,
                  int method) {
    DeviceContext& ctx = *medium.context;
    if (options == nullptr || !setWriteSpeed(medium, speedOf(*options),
                                             static_cast<uint32_t>(job.endAddress()), method)) {
        return false;
    }
    std::vector<uint8_t> page;
    if (!getWriteParametersPage(ctx, page)) {
        return false;
    }
    // Has to precede the assignments below, since bytes 3, 4 and 10 to 15 lie in the cleared
    // range.
    clearKeepingBufe(page);
    page[4] = 8;
    page[3] = 0x20 | 5;
    setAudioPause(page, 150);
    setPacketSize(page, 16);
    setBufeAndTest(page, mediumOffersUnderrunProtection(medium), *options);
    // Drives that refuse the page get it without pause, then without link, then without
    // fixed packets.
    if (setWriteParametersPage(ctx, page)) {
        return readBackPage(ctx, page);
    }
    setAudioPause(page, 0);
    if (setWriteParametersPage(ctx, page)) {
        return readBackPage(ctx, page);
    }
    page[2] = static_cast<uint8_t>(page[2] & ~0x20);
    page[5] = 0;
    if (setWriteParametersPage(ctx, page)) {
        return readBackPage(ctx, page);
    }
    page[3] = static_cast<uint8_t>(page[3] & ~0x20);
    setPacketSize(page, 0);
    if (setWriteParametersPage(ctx, page)) {
        return readBackPage(ctx, page);
    }
    return false;
}

// Here the speed and reading the page are required, but the drive accepting the page is not: a
// refusal still answers true, and only an accepted page is read back.
bool dvdPlusCore(MediumDriver& medium, const WriteJob& job, const WriteOptions* options,
                 int method) {
    DeviceContext& ctx = *medium.context;
    if (options == nullptr || !setWriteSpeed(medium, speedOf(*options),
                                             static_cast<uint32_t>(job.endAddress()), method)) {
        return false;
    }
    std::vector<uint8_t> page;
    if (!getWriteParametersPage(ctx, page)) {
        return false;
    }
    clearKeepingBufe(page);
    page[4] = 8;
    page[3] = 5;
    setBufeAndTest(page, mediumOffersUnderrunProtection(medium), *options);
    if (setWriteParametersPage(ctx, page)) {
        getWriteParametersPage(ctx, page);
    }
    return true;
}

}  // namespace

int writerSpeedCode(int32_t speedX) {
    switch (speedX) {
        case 1:
            return 0;
        case 2:
            return 1;
        case 4:
            return 2;
        default:
            // So 8 stays 8, while 0, 7 and 82 all give 99.
            return speedX >= 6 && speedX <= 80 && speedX % 2 == 0 ? speedX : kFastestFactor;
    }
}

bool setupWriteParameters(MediumDriver& medium, const WriteJob& job, const WriteOptions* options,
                          bool checkUnderrun, bool resetPage, bool tryPageSpeed,
                          bool tryStreamingSpeed) {
    DeviceContext& ctx = *medium.context;
    ctx.writeBlockMode = 0;
    if (options == nullptr) {
        return false;
    }
    const SpeedRequest speed = speedOf(*options);
    int factor = options->speedX;
    // The factor serves only the SetSpeed fallback below. It comes from the KB/s value when no
    // factor was given, and the cast drops any fraction.
    if (factor == 0 && options->speedKBs != 0) {
        factor = static_cast<int>(kbpsToFactor(options->speedKBs, mediumIndexOf(medium)));
    }
    // A negative end address would wrap to a huge unsigned one, -150 becoming 4294967146, so it is
    // raised to 0 first.
    const auto end = static_cast<uint32_t>(std::max<int64_t>(job.endAddress(), 0));
    bool speedSet = false;
    if (tryPageSpeed) {
        speedSet = setWriteSpeed(medium, speed, end, 3) || speedSet;
    }
    if (tryStreamingSpeed) {
        // The call stands left of the ||, so streaming is tried even when the page speed has
        // already succeeded.
        speedSet = setWriteSpeed(medium, speed, end, 2) || speedSet;
    }
    if (!speedSet) {
        // Reached when no method asked for has worked. A factor of 0 asks for 99, and if the
        // device refuses that too, method 2 gets a last try even if the caller did not choose it.
        if (!ctx.device->SetSpeed(factor != 0 ? factor : kFastestFactor)) {
            postScsiErrorReport(ctx);
            if (!setWriteSpeed(medium, speed, end, 2)) {
                reportDriverMessage(ctx.sink, areaWriting, classFailed, kSetSpeedFailed);
                return false;
            }
        }
    }
    std::vector<uint8_t> page;
    if (!getWriteParametersPage(ctx, page)) {
        return false;
    }
    if (resetPage) {
        const uint8_t bufe = page[2] & kBufe;
        // Byte 1 gives the number of bytes that follow the first two, so a value of 50 clears
        // bytes 2 to 51. The limit of 54 and the page's real size both cap the fill.
        const size_t count = std::min<size_t>(page.size() >= 2 ? page[1] : 0, kResetBytes);
        std::fill_n(page.begin() + 2, std::min(count, page.size() - 2), 0);
        setAudioPause(page, 150);
        // The fill has cleared byte 2, so it is rebuilt from the saved protection bit and write
        // type 1, track at once.
        page[2] = static_cast<uint8_t>(bufe | 0x01);
    }
    // Comes after the reset so that the options overrule the bit kept from the drive.
    if (checkUnderrun && underrunProtectionOffered(ctx)) {
        page[2] =
            static_cast<uint8_t>(options->disableBurnProof ? page[2] & ~kBufe : page[2] | kBufe);
    }
    page[2] =
        static_cast<uint8_t>(options->testWrite ? page[2] | kTestWrite : page[2] & ~kTestWrite);
    if (!setWriteParametersPage(ctx, page)) {
        return false;
    }
    getWriteParametersPage(ctx, page);
    return true;
}

bool mediumOffersUnderrunProtection(MediumDriver& medium) {
    DriveWriteCaps caps;
    // A failed query counts as not offered.
    return getWriteCaps(medium, caps) && caps.burnProof != 0;
}

bool prepareTrackWrite(MediumDriver& medium, const WriteJob& job, const WriteOptions* options) {
    DeviceContext& ctx = *medium.context;
    const MediumTable* t = medium.table;
    if (t == &kMmcCdWriteTable || t == &kDvdDriveCdWriteTable) {
        // Protection check, cleared page and page speeds are on; streaming is left as the last
        // resort.
        return setupWriteParameters(medium, job, options, true, true, true, false);
    }
    if (t == &kCwCdWriteTable) {
        // With false, the underrun setting read from the device is kept and disableBurnProof has
        // no effect.
        return cwConfiguration(medium, options, false);
    }
    if (t == &kDvdMinusRTable || t == &kDvdMinusRDlTable || t == &kDvdMinusRwTable ||
        t == &kDvdMinusRwRoTable) {
        return dvdMinusCore(medium, job, options, 2);
    }
    if (t == &kDvdPlusRTable || t == &kDvdPlusRDlTable || t == &kDvdPlusRwTable) {
        return dvdPlusCore(medium, job, options, 2);
    }
    // The options are not looked at here, so null is accepted.
    if (t == &kDvdRamTable) {
        if (!waitForCompletion(ctx, 240000, 200)) {
            postScsiErrorReport(ctx);
            return false;
        }
        return confirmDiscInformation(ctx, 4);
    }
    if (t == &kBdRTable || t == &kBdReTable) {
        return options != nullptr &&
               setWriteSpeed(medium, speedOf(*options), static_cast<uint32_t>(job.endAddress()), 2);
    }
    // A table not listed above cannot be prepared, and nothing has been sent to the drive.
    return false;
}
