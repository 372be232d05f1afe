/*
 * Readies a drive to write a whole session or disc in one go, by the procedure that belongs to the
 * medium's table. prepareDiscAtOnce picks the path: CDs get a cue sheet or a layout handed to the
 * drive object, while DVD and BD media go through write parameters, calibration, track reservation
 * and a query for the next writable address as their kind requires. DVD+RW is formatted instead.
 * The results stay in the DeviceContext, chiefly writePrepared, writeBlockMode, blocksToDrop and
 * the cue sheet copy. A false answer can come after the drive's settings have already changed.
 */
#include "legacy/writer/DiscAtOnceSetup.h"

#include <algorithm>
#include <cstring>

#include "legacy/scsi/DiscLayout.h"
#include "legacy/scsi/ScsiDevice.h"
#include "legacy/writer/CueSheet.h"
#include "legacy/writer/DriverMessages.h"
#include "legacy/writer/MmcCommand.h"
#include "legacy/writer/MmcDiscCommands.h"
#include "legacy/writer/MmcFeatures.h"
#include "legacy/writer/MmcTocReading.h"
#include "legacy/writer/ReadyWait.h"
#include "legacy/writer/RecordableFormats.h"
#include "legacy/writer/TrackSetup.h"
#include "legacy/writer/WriteBlocks.h"

namespace {

constexpr uint8_t kSendCueSheet = 0x5D;
constexpr size_t kPageDumpBytes = 56;
// Disc structure format codes, each used both to read the present layer boundary and to send the
// new one.
constexpr uint8_t kLayerBoundaryMinus = 0x21;
constexpr uint8_t kLayerBoundaryPlus = 0x20;
// Layer 0 sizes are rounded up to whole groups of 16 blocks, the size of a DVD error correction
// block.
constexpr int64_t kLayerAlignment = 16;
constexpr uint32_t kConfirmSpacing = 4;

// Calibration before a write: none, when the drive keeps OPC tables, always.
enum class Calibration { none, notForced, forced };

// The defaults are what kMmcCdWriteTable uses. kDvdDriveCdWriteTable sets the fields by position
// in a braced list, so their order here matters.
struct CdSessionOptions {
    bool leadInControlFromTrack = true;
    int leadInForm = 0x01;
    int leadOutForm = 0x01;
    // Uses block mode 4 instead of the code derived from the job's write mode.
    bool raw = false;
    Calibration calibration = Calibration::none;
};

// Each of these setters changes its own bits and leaves the others as the drive reported them.
// Here a byte of 0x61 with type 2 becomes 0x62.
void setWriteType(std::vector<uint8_t>& page, int type) {
    page[2] = static_cast<uint8_t>((page[2] & 0xF0) | type);
}
void setTrackMode(std::vector<uint8_t>& page, int mode) {
    page[3] = static_cast<uint8_t>((page[3] & 0xF0) | mode);
}
// The top two bits say whether another session may follow: 0xC5 becomes 0x05 for the last session,
// and 0x05 becomes 0xC5 otherwise.
void setMultisession(std::vector<uint8_t>& page, bool lastSession) {
    page[3] = static_cast<uint8_t>((page[3] & 0x3F) | (lastSession ? 0x00 : 0xC0));
}
void setDataBlockType(std::vector<uint8_t>& page, int type) {
    page[4] = static_cast<uint8_t>((page[4] & 0xF0) | type);
}
void setFixedPackets(std::vector<uint8_t>& page, bool on) {
    page[3] = static_cast<uint8_t>(on ? page[3] | 0x20 : page[3] & ~0x20);
}
// Stored high byte first, as SCSI expects: a size of 32 becomes 00 00 00 20h.
void setPacketSize(std::vector<uint8_t>& page, uint32_t size) {
    page[10] = static_cast<uint8_t>(size >> 24);
    page[11] = static_cast<uint8_t>(size >> 16);
    page[12] = static_cast<uint8_t>(size >> 8);
    page[13] = static_cast<uint8_t>(size);
}
void setAudioPause(std::vector<uint8_t>& page, uint16_t pause) {
    page[14] = static_cast<uint8_t>(pause >> 8);
    page[15] = static_cast<uint8_t>(pause);
}
// Clears the bit that declares the link size valid together with the link size itself.
void clearLink(std::vector<uint8_t>& page) {
    page[2] = static_cast<uint8_t>(page[2] & ~0x20);
    page[5] = 0;
}

void postPage(DriverContext& ctx, const std::vector<uint8_t>& page) {
    reportDriverText(ctx.sink, hexDump(page.data(), std::min(page.size(), kPageDumpBytes), 8));
}

// Each byte is widened before its shift; as a plain int, a first byte of 80h or more would be
// shifted into the sign bit.
uint32_t be32(const uint8_t* p) {
    return uint32_t{p[0]} << 24 | uint32_t{p[1]} << 16 | uint32_t{p[2]} << 8 | p[3];
}

// Works by read, change and write back on the drive's parameters page, then builds the cue sheet
// and sends it. The page goes first, so that the drive is in session-at-once mode when the sheet
// arrives.
bool cdSessionAtOnce(MediumDriver& medium, const WriteJob& job, const WriteOptions* options,
                     const CdSessionOptions& how) {
    DeviceContext& ctx = *medium.context;
    // Cleared before the first check, so a failure cannot leave the flag of an earlier job
    // standing.
    ctx.cueSheetSent = false;
    if (options == nullptr ||
        (options->writeMode != 0 && options->writeMode != 2 && options->writeMode != 4)) {
        return false;
    }
    std::vector<uint8_t> page;
    if (!getWriteParametersPage(ctx, page)) {
        return false;
    }
    postPage(ctx, page);
    // Sets write type 2, session at once, and keeps the upper four bits, which include the test
    // write flag: 0x41 becomes 0x42.
    page[2] = static_cast<uint8_t>((page[2] & 0xF2) | 0x02);
    page[8] = job.sessionFormat;
    setMultisession(page, job.isLastSession());
    setPacketSize(page, 0);
    setAudioPause(page, 0);
    setTrackMode(page, 0);
    setDataBlockType(page, 0);
    postPage(ctx, page);
    if (!setWriteParametersPage(ctx, page)) {
        return false;
    }
    // Read back only to post what the drive really accepted; a failure at this point does not stop
    // the setup.
    if (getWriteParametersPage(ctx, page)) {
        postPage(ctx, page);
    }
    std::array<uint8_t, kTrackInformationSize> track{};
    // The contents are not looked at. The command serves as a check that the drive can describe
    // the track to be written next.
    if (!readTrackInformation(ctx, 0xFF, true, track)) {
        return false;
    }
    if (how.calibration != Calibration::none) {
        readDiscInformationWithOpc(ctx, how.calibration == Calibration::forced);
    }
    // Has to be set before buildCueSheet, which takes it as the block type that decides each
    // track's data form.
    ctx.writeBlockMode = how.raw ? 4 : writeTypeCode(options->writeMode);
    ctx.currentWriteMode = options->writeMode;
    uint8_t* buffer = ctx.device->transferBuffer();
    // The sheet is built in the transfer buffer, from which the command sends it, so no other
    // command may run in between. buildCueSheet's flag has the opposite sense of the option, hence
    // the negation.
    const uint32_t length =
        buildCueSheet(ctx, ctx.writeBlockMode, job, buffer, !how.leadInControlFromTrack,
                      how.leadInForm, how.leadOutForm);
    if (length == 0) {
        return false;
    }
    // The transfer buffer is reused by later commands; this copy keeps the sheet available in the
    // context.
    std::copy_n(buffer, length, ctx.cueSheetCopy.begin());
    ctx.cueSheetLength = length;
    // Bytes 6 to 8 carry the length, high byte first: a sheet of 7 entries is 56 bytes, sent as 00
    // 00 38h.
    const uint8_t cdb[10] = {kSendCueSheet,
                             0,
                             0,
                             0,
                             0,
                             0,
                             static_cast<uint8_t>(length >> 16),
                             static_cast<uint8_t>(length >> 8),
                             static_cast<uint8_t>(length),
                             0};
    if (!executeCommand(ctx, 10, cdb, length, mmcDataOut)) {
        postScsiErrorReport(ctx);
        return false;
    }
    ctx.cueSheetSent = true;
    ctx.writePrepared = true;
    return true;
}

// Sends no cue sheet command itself: the sheet is kept in the context, and the drive object gets a
// DiscLayout through PrepareDAO.
bool cwDiscAtOnce(MediumDriver& medium, const WriteJob& job, const WriteOptions* options) {
    DeviceContext& ctx = *medium.context;
    if (options == nullptr) {
        return false;
    }
    // Built straight into the context's copy, which must hold kCueSheetBytes because buildCueSheet
    // zeroes that much. The block type is whatever writeBlockMode already holds, so it must be set
    // before this call.
    const uint32_t length =
        buildCueSheet(ctx, ctx.writeBlockMode, job, ctx.cueSheetCopy.data(), false, 0x01, 0x01);
    DiscLayout layout;
    if (length == 0 || !buildDiscLayout(ctx, job, layout)) {
        return false;
    }
    ctx.cueSheetLength = length;
    if (options->writeMode != 0 && options->writeMode != 2 && options->writeMode != 4) {
        return false;
    }
    ctx.currentWriteMode = options->writeMode;
    WriteConfig config;
    // Zero means success for GetConfig and SetConfig. The present configuration is read first, so
    // fields not changed below go back as they were.
    if (ctx.device->GetConfig(0, config) != 0) {
        postScsiErrorReport(ctx);
        return false;
    }
    config.speedCode = -1;
    config.blockSize = static_cast<uint16_t>(options->writeMode == 4 ? 2048 : 2352);
    config.testWrite = options->testWrite ? 1 : 0;
    // The && binds tighter than the conditional: protection is on only if the medium offers it and
    // the job has not disabled it.
    config.underrunProtection =
        mediumOffersUnderrunProtection(medium) && !options->disableBurnProof ? 1 : 0;
    if (ctx.device->SetConfig(config, 0) != 0) {
        postScsiErrorReport(ctx);
        return false;
    }
    // The fields below are set whether or not this succeeds, and writePrepared stays false in both
    // cases, so the return value alone tells the outcome.
    const bool prepared = ctx.device->PrepareDAO(layout, !job.isLastSession());
    ctx.blocksToDrop = 150;
    ctx.writePrepared = false;
    ctx.cueSheetSent = true;
    postScsiErrorReport(ctx);
    return prepared;
}

// DVD-R DL: the size of layer 0 for a session that is the disc's first and last.
bool setDvdMinusLayer0(MediumDriver& medium, const WriteJob& job, const WriteOptions& options,
                       bool enlarge) {
    DeviceContext& ctx = *medium.context;
    // The layer size matters only when one session fills the disc; any other job passes with
    // nothing sent.
    if (job.sessionNumber != 1 || !job.isLastSession()) {
        return true;
    }
    std::vector<uint8_t> boundary;
    if (!readDiscStructureData(ctx, 0, kLayerBoundaryMinus, 0, 0, 0, boundary, 12, 0)) {
        return false;
    }
    // With this bit set there is nothing left to choose, so the present boundary stays and the
    // setup goes on.
    if ((boundary[4] & 0x80) != 0) {
        return true;
    }
    // The medium's free blocks: those of its next track.
    std::array<uint8_t, kTrackInformationSize> next{};
    const int64_t freeBlocks =
        readTrackInformation(ctx, 0xFF, true, next) ? int64_t{be32(&next[16])} : 0;
    const int64_t size = dvdMinusLayer0Size(be32(&boundary[8]), freeBlocks, job.sizeBlocks(),
                                            options.layer0Blocks, enlarge);
    std::vector<uint8_t> data(12, 0);
    // The length field does not count its own two bytes: 12 - 2 = 10.
    data[1] = 10;
    data[8] = static_cast<uint8_t>(size >> 24);
    data[9] = static_cast<uint8_t>(size >> 16);
    data[10] = static_cast<uint8_t>(size >> 8);
    data[11] = static_cast<uint8_t>(size);
    return sendDiscStructure(ctx, kLayerBoundaryMinus, data);
}

bool setDvdPlusLayer0(MediumDriver& medium, const WriteJob& job, const WriteOptions& options,
                      bool enlarge) {
    DeviceContext& ctx = *medium.context;
    if (job.sessionNumber != 1 || !job.isLastSession()) {
        return true;
    }
    // The caller's size wins over half the job. Half of 100010 blocks is 50005, which the rounding
    // below raises to 50016.
    int64_t size = options.layer0Blocks != 0 ? options.layer0Blocks : job.sizeBlocks() / 2;
    std::array<uint8_t, kTrackInformationExtendedSize> track{};
    int64_t minimum = kMinimumLayer0Blocks;
    // The drive's own minimum replaces the constant only if it is reported and not zero. Either
    // one takes effect only when enlarge is set.
    if (readTrackInformationExtended(ctx, 0xFF, true, track) && (track[6] & 0x80) == 0 &&
        be32(&track[36]) != 0) {
        minimum = be32(&track[36]);
    }
    size = (size + kLayerAlignment - 1) / kLayerAlignment * kLayerAlignment;
    if (enlarge && size < minimum) {
        size = minimum;
    }
    std::vector<uint8_t> boundary;
    // Unlike the DVD-R routine, a failed read does not end the setup here; the new size is sent
    // anyway.
    if (readDiscStructureData(ctx, 0, kLayerBoundaryPlus, 0, 0, 0, boundary, 12, 0) &&
        (boundary[4] & 0x80) != 0) {
        return true;
    }
    std::vector<uint8_t> data(12, 0);
    data[1] = 10;
    data[8] = static_cast<uint8_t>(size >> 24);
    data[9] = static_cast<uint8_t>(size >> 16);
    data[10] = static_cast<uint8_t>(size >> 8);
    data[11] = static_cast<uint8_t>(size);
    return sendDiscStructure(ctx, kLayerBoundaryPlus, data);
}

// Selects the steps in dvdDiscAtOnce: bd skips the write parameters page, plusR skips track
// reservation, and minusR also clears packet size and link fields.
enum class DvdKind { minusR, plusR, bd };

bool dvdDiscAtOnce(MediumDriver& medium, const WriteJob& job, const WriteOptions* options,
                   DvdKind kind, bool forceCalibration) {
    DeviceContext& ctx = *medium.context;
    if (options == nullptr || job.tracks.empty()) {
        return false;
    }
    if (kind != DvdKind::bd) {
        std::vector<uint8_t> page;
        if (!getWriteParametersPage(ctx, page)) {
            return false;
        }
        // Edits the page as the drive returned it, so bits not named here keep their values. Write
        // type 2 is the same session-at-once type the CD path sets.
        setTrackMode(page, 5);
        setWriteType(page, 2);
        setFixedPackets(page, false);
        setAudioPause(page, 0);
        setMultisession(page, job.isLastSession());
        if (kind == DvdKind::minusR) {
            setPacketSize(page, 0);
            clearLink(page);
        }
        if (!setWriteParametersPage(ctx, page)) {
            return false;
        }
        getWriteParametersPage(ctx, page);
    }
    if (!waitUntilReady(ctx, 0, 4, {}, nullptr)) {
        return false;
    }
    readDiscInformationWithOpc(ctx, forceCalibration);
    // Taking the first track is valid because an empty job was turned away at the top.
    ctx.blocksToDrop = job.tracks.front().start;
    if (kind == DvdKind::plusR) {
        ctx.currentWriteMode = options->writeMode;
    } else {
        // Reserves the tracks in job order and waits after each, since the drive must finish one
        // reservation before it takes the next. A failure partway leaves the earlier reservations
        // on the disc.
        ctx.writeBlockMode = 4;
        for (const WriteTrack& track : job.tracks) {
            if (!reserveTrack(ctx, static_cast<uint32_t>(track.length)) ||
                !waitForCompletion(ctx, 120000, 100)) {
                return false;
            }
        }
    }
    const WriteTrack& first = job.tracks.front();
    int32_t address = 0;
    // The address is not used here; what counts is that the drive can name one for the first
    // track.
    if (!getNextWritableAddress(medium, first.trackMode, first.sectorType, first.number, address)) {
        return false;
    }
    // No reservation loop has waited for the drive on this path, so the wait comes here.
    if (kind == DvdKind::plusR && !waitForCompletion(ctx, 120000, 50)) {
        return false;
    }
    ctx.writePrepared = true;
    // Replaces the 4 that was in force during reservation and the address query; a failure before
    // this point leaves that 4 in place.
    ctx.writeBlockMode = 5;
    return true;
}

// The DVD+RW format (type 26h) the drive lists among its format capacities.
bool findDvdPlusRwFormat(DriverContext& ctx, std::array<uint8_t, 8>& descriptor) {
    constexpr uint8_t kDvdPlusRwFormat = 0x26;
    std::vector<uint8_t> list;
    // Twelve bytes are the 4-byte header plus the 8-byte current capacity descriptor; a shorter
    // list cannot hold any formats.
    if (!readFormatCapacities(ctx, list) || list.size() < 12) {
        return false;
    }
    // The current capacity descriptor follows the list header; the formats come after it.
    for (size_t at = 12; at + 8 <= list.size(); at += 8) {
        // The format type fills the upper six bits of byte 4, so a byte of 0x98 is type 26h. The
        // loop condition skips a descriptor cut off at the end of the list.
        if ((list[at + 4] >> 2) == kDvdPlusRwFormat) {
            std::copy_n(list.begin() + static_cast<std::ptrdiff_t>(at), 8, descriptor.begin());
            return true;
        }
    }
    return false;
}

// Formats with the descriptor the drive itself listed, and fails if it lists none of that type.
bool formatDvdPlusRw(MediumDriver& medium) {
    DeviceContext& ctx = *medium.context;
    std::array<uint8_t, kDiscInformationSize> info{};
    if (!readDiscInformation(ctx, info, false, true)) {
        postScsiErrorReport(ctx);
        return false;
    }
    std::array<uint8_t, 8> descriptor{};
    if (!findDvdPlusRwFormat(ctx, descriptor)) {
        return false;
    }
    if (!formatUnit(ctx, descriptor.data(), 1, true)) {
        postScsiErrorReport(ctx);
        // The second try replaces only the block count in bytes 0 to 3 with FFFFFFFFh; the format
        // type and its parameter stay as the drive gave them.
        std::fill_n(descriptor.begin(), 4, 0xFF);
        if (!formatUnit(ctx, descriptor.data(), 1, true)) {
            postScsiErrorReport(ctx);
            return false;
        }
    }
    return waitForCompletion(ctx, 4800000, 4000);
}

}  // namespace

// Chooses the blocks for layer 0. With boundary 1000 and 1600 free blocks, 600 is below 1000, so a
// is 400; a job of 1200 gets (1200 - 400) / 2 + 400 = 800, and the requested size is ignored. With
// 2000 free blocks the request counts, or else half the job: 600, rounded up to 608.
int64_t dvdMinusLayer0Size(int64_t boundary, int64_t freeBlocks, int64_t jobBlocks,
                           int64_t requested, bool enlarge) {
    int64_t size = 0;
    if (freeBlocks - boundary < boundary) {
        const int64_t a = 2 * boundary - freeBlocks;
        size = (jobBlocks - a) / 2 + a;
    } else {
        size = requested != 0 ? requested : jobBlocks / 2;
    }
    size = (size + kLayerAlignment - 1) / kLayerAlignment * kLayerAlignment;
    // Applied after the rounding, so a size raised here is exactly the minimum.
    if (enlarge && size < kMinimumLayer0Blocks) {
        size = kMinimumLayer0Blocks;
    }
    return size;
}

// Tables are recognised by address, not by content: a copy of a table would match nothing and
// answer false. writePrepared is cleared first and set again only by the paths that complete it.
bool prepareDiscAtOnce(MediumDriver& medium, const WriteJob& job, const WriteOptions* options) {
    DeviceContext& ctx = *medium.context;
    ctx.writePrepared = false;
    const MediumTable* t = medium.table;
    if (t == &kMmcCdWriteTable) {
        return cdSessionAtOnce(medium, job, options, {});
    }
    if (t == &kDvdDriveCdWriteTable) {
        // In field order: control from the track, lead-in and lead-out forms from the first and
        // last track, raw block mode, no calibration.
        return cdSessionAtOnce(
            medium, job, options,
            {true, kCueFormFromTrack, kCueFormFromTrack, true, Calibration::none});
    }
    if (t == &kCwCdWriteTable) {
        return cwDiscAtOnce(medium, job, options);
    }
    if (t == &kDvdMinusRTable || t == &kDvdMinusRwTable || t == &kDvdMinusRwRoTable) {
        return dvdDiscAtOnce(medium, job, options, DvdKind::minusR, false);
    }
    if (t == &kDvdMinusRDlTable) {
        // The order matters: the layer size goes to the drive before dvdDiscAtOnce reserves any
        // track, and if it fails nothing is reserved.
        return options != nullptr && setDvdMinusLayer0(medium, job, *options, false) &&
               dvdDiscAtOnce(medium, job, options, DvdKind::minusR, false);
    }
    if (t == &kDvdPlusRTable) {
        return dvdDiscAtOnce(medium, job, options, DvdKind::plusR, false);
    }
    if (t == &kDvdPlusRDlTable) {
        return options != nullptr && setDvdPlusLayer0(medium, job, *options, false) &&
               dvdDiscAtOnce(medium, job, options, DvdKind::plusR, false);
    }
    if (t == &kDvdPlusRwTable) {
        // Success here means the disc is formatted; writePrepared stays false.
        return formatDvdPlusRw(medium);
    }
    if (t == &kBdRTable || t == &kBdReTable) {
        return dvdDiscAtOnce(medium, job, options, DvdKind::bd, false);
    }
    // DVD-RAM needs no preparation and passes at once; a table not handled above is refused.
    return t == &kDvdRamTable;
}
