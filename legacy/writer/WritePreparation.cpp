/*
 * Gets a writable medium ready before its blocks are sent. Each entry point picks the procedure by
 * comparing the medium's table address with the known tables and refuses a table it has no branch
 * for. Most procedures read the drive's write parameters page, change single fields and send it
 * back, trying other forms where a drive may refuse the first; DVD+RW and restricted overwrite
 * media are also formatted. setWriteParameters runs once per job and prepareTrackAtOnce for each
 * track, and success leaves writePrepared and writeBlockMode in the shared context for the block
 * writers. prepareOverwrite and finishOverwrite bracket random-access writing instead.
 */
#include "legacy/writer/WritePreparation.h"

#include <algorithm>
#include <array>
#include <vector>

#include "legacy/scsi/ScsiDevice.h"
#include "legacy/writer/CueSheet.h"
#include "legacy/writer/DriverMessages.h"
#include "legacy/writer/MmcDiscCommands.h"
#include "legacy/writer/MmcFeatures.h"
#include "legacy/writer/MmcFormatting.h"
#include "legacy/writer/ReadyWait.h"
#include "legacy/writer/RecordableFormats.h"
#include "legacy/writer/SectorCodes.h"
#include "legacy/writer/WriteBlocks.h"
#include "legacy/writer/WriteCapabilities.h"

namespace {

// Each time limit and its poll count work out at 1200 ms a poll: 4800000 / 4000 for a format (80
// minutes in all), 120000 / 100 for a reservation, 60000 / 50 for overwriting. Change them in
// pairs to keep that pace.
constexpr uint32_t kFormatWaitMs = 4800000;
constexpr uint32_t kFormatWaitPolls = 4000;
constexpr uint32_t kReserveWaitMs = 120000;
constexpr uint32_t kReserveWaitPolls = 100;
constexpr uint32_t kOverwriteWaitMs = 60000;
constexpr uint32_t kOverwriteWaitPolls = 50;
// Used as the block count of a format descriptor, where it asks for the whole medium rather than a
// counted size.
constexpr uint32_t kWholeMedium = 0xFFFFFFFF;
constexpr int kRestrictedOverwriteTrackMode = 1;
constexpr int kRestrictedOverwriteSectorType = 8;

// Fields of the write parameters page (from its page code byte on).
constexpr uint8_t kLinkSizeValidBit = 0x20;
// Buffer underrun protection. It shares byte 2 with the write type, the test-write bit and the
// link size bit, so code that clears this byte has to save it first.
constexpr uint8_t kBufeBit = 0x40;
constexpr uint8_t kFixedPacketBit = 0x20;

// These setters change only their own bits, so their order does not matter and the drive's other
// settings survive. They index up to byte 15 without a check: the page must hold at least 16
// bytes.
void setWriteType(std::vector<uint8_t>& page, uint8_t type) {
    page[2] = static_cast<uint8_t>((page[2] & 0xF0) | (type & 0x0F));
}
// The valid bit and the size go together: with valid false the size byte is no longer meant to
// count, and callers pass 0 for it.
void setLinkSize(std::vector<uint8_t>& page, bool valid, uint8_t size) {
    page[2] =
        static_cast<uint8_t>(valid ? page[2] | kLinkSizeValidBit : page[2] & ~kLinkSizeValidBit);
    page[5] = size;
}
void setTrackMode(std::vector<uint8_t>& page, uint8_t mode) {
    page[3] = static_cast<uint8_t>((page[3] & 0xF0) | (mode & 0x0F));
}
void setFixedPackets(std::vector<uint8_t>& page, bool fixed) {
    page[3] = static_cast<uint8_t>(fixed ? page[3] | kFixedPacketBit : page[3] & ~kFixedPacketBit);
}
// The value lands in the top two bits of byte 3: 3 (another session may follow) turns 0x05 into
// 0xC5, and 0 (no further session) turns it back into 0x05.
void setMultiSession(std::vector<uint8_t>& page, uint8_t value) {
    page[3] = static_cast<uint8_t>((page[3] & 0x3F) | (value & 0x03) << 6);
}
void setDataBlockType(std::vector<uint8_t>& page, uint8_t type) {
    page[4] = static_cast<uint8_t>((page[4] & 0xF0) | (type & 0x0F));
}
// Big-endian in bytes 10 to 13, so 16 blocks become 00 00 00 10. Variable packets go with a size
// of 0.
void setPacketSize(std::vector<uint8_t>& page, uint32_t blocks) {
    for (int i = 0; i < 4; ++i) {
        page[10 + static_cast<size_t>(i)] = static_cast<uint8_t>(blocks >> (24 - 8 * i));
    }
}
// Big-endian, in blocks: the usual 150, two seconds of audio at 75 blocks a second, gives bytes
// 0x00 and 0x96.
void setAudioPause(std::vector<uint8_t>& page, uint16_t blocks) {
    page[14] = static_cast<uint8_t>(blocks >> 8);
    page[15] = static_cast<uint8_t>(blocks);
}

// Tables are single objects, so their address identifies the kind of medium; a copy of a table
// would match nothing.
bool isTable(const MediumDriver& medium, const MediumTable& table) {
    return medium.table == &table;
}

// DVD-R, DVD-R DL, DVD-RW (sequential), DVD+R and DVD+R DL.
bool isSequentialDvd(const MediumDriver& medium) {
    return isTable(medium, kDvdMinusRTable) || isTable(medium, kDvdMinusRDlTable) ||
           isTable(medium, kDvdMinusRwTable) || isTable(medium, kDvdPlusRTable) ||
           isTable(medium, kDvdPlusRDlTable);
}

// Overwrites the big-endian block count in the first four bytes and keeps the format type and
// parameter that follow it.
void putBlocks(FormatDescriptor& d, uint32_t blocks) {
    d[0] = static_cast<uint8_t>(blocks >> 24);
    d[1] = static_cast<uint8_t>(blocks >> 16);
    d[2] = static_cast<uint8_t>(blocks >> 8);
    d[3] = static_cast<uint8_t>(blocks);
}

// The common last step of a track's preparation. The context is marked as prepared only once the
// drive has named an address, so a failure here leaves address and the block writers' state as
// they were. A BD track also passes through here and leaves with block mode 4, in place of the 5
// set by bdWriteParameters.
bool finishTrackSetUp(MediumDriver& medium, const WriteTrack& track, int32_t* address) {
    DeviceContext& ctx = *medium.context;
    int32_t next = 0;
    if (!getNextWritableAddress(medium, track.trackMode, track.sectorType, track.number, next)) {
        return false;
    }
    if (address) {
        *address = next;
    }
    ctx.writePrepared = true;
    ctx.writeBlockMode = 4;
    return true;
}

// The drive ready, the track reserved at its size, and its next writable address.
bool reserveAndAddress(MediumDriver& medium, const WriteTrack& track, int32_t* address) {
    DeviceContext& ctx = *medium.context;
    waitUntilReady(ctx, 0, 4, {}, nullptr);
    // The reservation must have completed before the address is asked for, since it settles where
    // the track lies.
    if (!reserveTrack(ctx, static_cast<uint32_t>(track.length)) ||
        !waitForCompletion(ctx, kReserveWaitMs, kReserveWaitPolls)) {
        return false;
    }
    return finishTrackSetUp(medium, track, address);
}

// Reads the page, changes it, sends it and reads it again; the job fails if the drive cannot
// return the page after accepting it. prepareCdTrack later builds on the write type set here.
bool cdWriteParameters(DeviceContext& ctx) {
    std::vector<uint8_t> page;
    if (!getWriteParametersPage(ctx, page)) {
        return false;
    }
    // Track at once; test write and BUFE stay as they are.
    page[2] = static_cast<uint8_t>((page[2] & 0xF1) | 0x01);
    // The mask 0xF1 clears only the upper three bits of the write type: 0x52 becomes 0x51, still a
    // test write with BUFE.
    setAudioPause(page, 150);
    if (!setWriteParametersPage(ctx, page)) {
        return false;
    }
    return getWriteParametersPage(ctx, page);
}

// Formats the disc with the drive's quick format descriptor and waits for the end. The capacity
// and the formatted flag that come with the descriptor are not consulted, and the disc information
// matters only in that reading it must succeed.
bool formatRestrictedOverwrite(MediumDriver& medium) {
    DeviceContext& ctx = *medium.context;
    std::array<uint8_t, kDiscInformationSize> disc{};
    FormatDescriptor descriptor{};
    uint32_t capacity = 0;
    bool formatted = false;
    if (!readDiscInformation(ctx, disc, false, true) ||
        !findQuickFormatDescriptor(medium, descriptor, capacity, formatted)) {
        return false;
    }
    // The block count found with the descriptor is replaced by 0 before the format command is
    // sent.
    putBlocks(descriptor, 0);
    return formatUnit(ctx, descriptor.data(), true) &&
           waitForCompletion(ctx, kFormatWaitMs, kFormatWaitPolls);
}

// Tries the descriptor as the drive offers it, then once more with the block count for the whole
// medium. Only a second refusal fails the job, and the wait covers whichever format was accepted.
bool formatDvdPlusRw(MediumDriver& medium) {
    DeviceContext& ctx = *medium.context;
    std::array<uint8_t, kDiscInformationSize> disc{};
    FormatDescriptor descriptor{};
    uint32_t capacity = 0;
    bool formatted = false;
    if (!readDiscInformation(ctx, disc, false, true) ||
        !findDvdPlusRwFormatDescriptor(medium, descriptor, capacity, formatted)) {
        return false;
    }
    if (!formatUnit(ctx, descriptor.data(), true)) {
        putBlocks(descriptor, kWholeMedium);
        if (!formatUnit(ctx, descriptor.data(), true)) {
            return false;
        }
    }
    return waitForCompletion(ctx, kFormatWaitMs, kFormatWaitPolls);
}

// Only the presence of the speed request is checked here; its values are not used. Unlike most
// ready waits in this code, this one decides the result, while the outcome of the calibration does
// not.
bool bdWriteParameters(MediumDriver& medium, const SpeedRequest* speed) {
    DeviceContext& ctx = *medium.context;
    if (!speed || !waitUntilReady(ctx, 0, 4, {}, nullptr)) {
        return false;
    }
    readDiscInformationWithOpc(ctx, false);
    ctx.blocksToDrop = 0;
    ctx.writePrepared = true;
    ctx.writeBlockMode = 5;
    return true;
}

// The restricted overwrite page: packet writing with fixed packets of 16 blocks, link size 16,
// mode 1 data, no multi-session.
void restrictedOverwritePage(std::vector<uint8_t>& page, bool reset) {
    // The clearing starts at byte 2, so the page code and length stay, and it covers 54 bytes at
    // most or what the page holds. The test-write bit goes with the rest and only BUFE is put
    // back. Without reset the test-write bit is kept, because setWriteType leaves the upper half
    // of the byte alone.
    if (reset) {
        const uint8_t bufe = page[2] & kBufeBit;
        const size_t count = std::min<size_t>(page.size() - 2, 54);
        std::fill_n(page.begin() + 2, count, 0);
        page[2] = bufe;
    }
    setTrackMode(page, 5);
    setLinkSize(page, true, 16);
    setPacketSize(page, 16);
    setFixedPackets(page, true);
    setDataBlockType(page, 8);
    setWriteType(page, 0);
    setAudioPause(page, 150);
    setMultiSession(page, 0);
}

// Byte 8 tells the drive the kind of session: 0 for data in mode 1 or audio, 0x20 for CD-XA.
void setSessionFormat(std::vector<uint8_t>& page, uint8_t format) {
    page[8] = format;
}

// The data block type of a mode 2 track by its block size; 0 for a size without one.
uint8_t mode2BlockType(uint32_t blockSize) {
    switch (blockSize) {
        case 2048:
            return 10;
        case 2056:
            return 11;
        case 2324:
            return 12;
        case 2332:
            return 13;
        case 2336:
            return 9;
        default:
            return 0;
    }
}

// Sets the block type, session format, track mode and multi-session field for one CD track. The
// write type is left as the page has it, so cdWriteParameters must have asked for track at once
// before.
bool prepareCdTrack(MediumDriver& medium, const WriteJob* session, const WriteTrack& track,
                    bool lastSession, int32_t* address) {
    DeviceContext& ctx = *medium.context;
    std::vector<uint8_t> page;
    if (!getWriteParametersPage(ctx, page)) {
        return false;
    }
    switch (track.kind) {
        case trackKindMode1:
            setDataBlockType(page, 8);
            setSessionFormat(page, 0);
            break;
        case trackKindMode2:
            setSessionFormat(page, 0x20);
            // A block size without a type of its own yields 0, which would mean raw audio blocks
            // here; the page then keeps the block type it had.
            if (const uint8_t type = mode2BlockType(sectorTransferSize(track.dataMode, 0x10))) {
                setDataBlockType(page, type);
            }
            break;
        case trackKindAudio:
            setDataBlockType(page, 0);
            setSessionFormat(page, 0);
            break;
        default:
            return false;
    }
    // The low four bits of the track's control value become the track mode; the copy and packet
    // bits above them stay.
    setTrackMode(page, track.control);
    // Up to here only the local copy of the page was changed, so a missing session is refused
    // before anything reaches the drive.
    if (!session) {
        return false;
    }
    // Both conditions are needed: session 2 of 2 with lastSession set gives 0 and closes the disc,
    // while session 1 of 2, or the last one without the flag, gives 3 and leaves it open.
    const bool closesDisc = session->sessionNumber == session->layoutSessions && lastSession;
    setMultiSession(page, closesDisc ? 0 : 3);
    if (!setWriteParametersPage(ctx, page) || !getWriteParametersPage(ctx, page)) {
        return false;
    }
    waitUntilReady(ctx, 0, 4, {}, nullptr);
    return finishTrackSetUp(medium, track, address);
}

// The drive-class driver: the drive object sets the track up itself.
bool prepareCwTrack(MediumDriver& medium, const WriteTrack& track, int32_t* address) {
    DeviceContext& ctx = *medium.context;
    const int modeCode = trackModeCode(track.trackMode);
    const int writeCode = driveWriteCode(ctx, track.trackMode, track.sectorType);
    // A negative code means the drive has no counterpart for this track mode or sector type. That
    // is refused before the drive's configuration is touched.
    if (modeCode < 0 || writeCode < 0 || !ctx.device) {
        return false;
    }
    ScsiDevice& device = *ctx.device;
    WriteConfig config;
    // GetConfig and SetConfig return 0 for success. The configuration is read first so that the
    // fields not set below go back unchanged.
    if (device.GetConfig(0, config) != 0) {
        return false;
    }
    if (writeCode == 2) {
        config.discKind = 2;
    }
    DriveWriteCaps caps;
    // Capabilities that cannot be read are no error: underrun protection then stays as the
    // configuration had it, and it is never switched off here.
    if (getWriteCaps(medium, caps) && caps.burnProof != 0) {
        config.underrunProtection = 1;
    }
    if (device.SetConfig(config, 0) != 0) {
        return false;
    }
    int32_t next = 0;
    if (!getNextWritableAddress(medium, track.trackMode, track.sectorType, track.number, next)) {
        return false;
    }
    if (address) {
        *address = next;
    }
    // By now address may already be filled, so a caller must go by the return value. The context
    // is marked as prepared only after the drive has begun the track.
    if (!device.BeginTrack(track.length, modeCode, writeCode, track.number, 0, 0, {})) {
        return false;
    }
    ctx.writePrepared = true;
    ctx.writeBlockMode = 4;
    return true;
}

// Packet writing of one reserved track; the page's forms are tried until the drive takes one.
bool prepareSequentialDvdTrack(MediumDriver& medium, const WriteJob* session,
                               const WriteTrack& track, int32_t* address) {
    DeviceContext& ctx = *medium.context;
    std::vector<uint8_t> page;
    if (!getWriteParametersPage(ctx, page)) {
        return false;
    }
    setTrackMode(page, 5);
    setDataBlockType(page, 8);
    setFixedPackets(page, true);
    setWriteType(page, 0);
    setLinkSize(page, true, 16);
    setPacketSize(page, 16);
    setAudioPause(page, 150);
    // Only the last track of the disc's last session gets 0; every other track leaves the disc
    // open for more.
    setMultiSession(page, isFinalTrack(session, &track) ? 0 : 3);
    // The changes below add up, each one keeping those before it: first no audio pause, then no
    // link size, and last variable packets of size 0. The fourth form thus lacks all three, and a
    // refusal of that one ends the preparation before a track is reserved.
    bool written = setWriteParametersPage(ctx, page);
    if (!written) {
        setAudioPause(page, 0);
        written = setWriteParametersPage(ctx, page);
    }
    if (!written) {
        setLinkSize(page, false, 0);
        written = setWriteParametersPage(ctx, page);
    }
    if (!written) {
        setFixedPackets(page, false);
        setPacketSize(page, 0);
        written = setWriteParametersPage(ctx, page);
    }
    if (!written) {
        return false;
    }
    return reserveAndAddress(medium, track, address);
}

}  // namespace

// Media outside the list need only a context here. For the others the mask 0xE0 also clears the
// test-write bit, unlike the one in cdWriteParameters: 0x52 becomes 0x41, with BUFE kept. Left
// set, that bit would make the closing a mere simulation.
bool prepareSessionClosing(MediumDriver& medium, bool finalize) {
    const MediumTable* t = medium.table;
    const bool readsPage = t == &kMmcCdWriteTable || t == &kDvdDriveCdWriteTable ||
                           t == &kDvdMinusRTable || t == &kDvdMinusRDlTable ||
                           t == &kDvdMinusRwTable;
    if (!readsPage) {
        return medium.context != nullptr;
    }
    DeviceContext& ctx = *medium.context;
    std::vector<uint8_t> page;
    if (!getWriteParametersPage(ctx, page)) {
        postScsiErrorReport(ctx);
        return false;
    }
    // Track at once and a real write: the closing writes the lead-in and lead-out.
    page[2] = static_cast<uint8_t>((page[2] & 0xE0) | 0x01);
    setMultiSession(page, finalize ? 0 : 3);
    if (!setWriteParametersPage(ctx, page)) {
        postScsiErrorReport(ctx);
        return false;
    }
    return true;
}

// Tracks are compared by number, not by address, so a copy of the last track counts too. A missing
// session or track, or a session without tracks, gives false.
bool isFinalTrack(const WriteJob* session, const WriteTrack* track) {
    return session && track && !session->tracks.empty() && session->isLastSession() &&
           track->number == session->tracks.back().number;
}

// Checks the slot, then hands the track to the procedure of its medium. The order of the checks
// matters: DVD-RAM and DVD+RW return before prepare and track are looked at, so a caller may leave
// both out for them.
bool prepareTrackAtOnce(MediumDriver& medium, const WriteJob* session, const WriteTrack* track,
                        bool prepare, int /*value*/, int32_t* counter, int32_t* address,
                        bool lastSession) {
    if (!medium.table || !medium.context || !medium.table->has(MediumSlot::prepareTrackAtOnce)) {
        return false;
    }
    // Written like a disk from its first block, so the address is 0 and the drive is not asked.
    if (isTable(medium, kDvdRamTable)) {
        if (address) {
            *address = 0;
        }
        return true;
    }
    // Succeeds without touching address; the caller has to know where to write.
    if (isTable(medium, kDvdPlusRwTable)) {
        return true;
    }
    const bool bd = isTable(medium, kBdRTable) || isTable(medium, kBdReTable);
    if (!prepare || !track) {
        return false;
    }
    // On BD the counter keeps the value the caller gave it.
    if (counter && !bd) {
        *counter = 0;
    }
    if (isTable(medium, kMmcCdWriteTable) || isTable(medium, kDvdDriveCdWriteTable)) {
        return prepareCdTrack(medium, session, *track, lastSession, address);
    }
    if (isTable(medium, kCwCdWriteTable)) {
        return prepareCwTrack(medium, *track, address);
    }
    if (isSequentialDvd(medium)) {
        return prepareSequentialDvdTrack(medium, session, *track, address);
    }
    if (isTable(medium, kDvdMinusRwRoTable)) {
        int32_t next = 0;
        // Called without reset, so fields of the drive's page that are not set explicitly, the
        // test-write bit among them, stay in force.
        if (!prepareRestrictedOverwrite(medium, track->number, next, false)) {
            return false;
        }
        if (address) {
            *address = next;
        }
        medium.context->writePrepared = true;
        medium.context->writeBlockMode = 4;
        return true;
    }
    if (bd) {
        return reserveAndAddress(medium, *track, address);
    }
    return false;
}

// Chooses the job-wide set-up by medium. Formatting happens here for restricted overwrite and
// DVD+RW, so on those media the call can take as long as a format and must come before any track
// is written.
bool setWriteParameters(MediumDriver& medium, int /*unused*/, const SpeedRequest* speed) {
    if (!medium.table || !medium.context || !medium.table->has(MediumSlot::setWriteParameters)) {
        return false;
    }
    DeviceContext& ctx = *medium.context;
    if (isTable(medium, kMmcCdWriteTable) || isTable(medium, kDvdDriveCdWriteTable)) {
        return cdWriteParameters(ctx);
    }
    // Nothing to set for the job: the drive object is configured track by track in prepareCwTrack,
    // and DVD-RAM takes blocks as it is.
    if (isTable(medium, kCwCdWriteTable) || isTable(medium, kDvdRamTable)) {
        return true;
    }
    if (isSequentialDvd(medium)) {
        // Clears what an earlier job may have left to drop. The calibration that follows does not
        // decide the result.
        ctx.blocksToDrop = 0;
        readDiscInformationWithOpc(ctx, false);
        return true;
    }
    if (isTable(medium, kDvdMinusRwRoTable)) {
        return formatRestrictedOverwrite(medium);
    }
    if (isTable(medium, kDvdPlusRwTable)) {
        return formatDvdPlusRw(medium);
    }
    if (isTable(medium, kBdRTable) || isTable(medium, kBdReTable)) {
        return bdWriteParameters(medium, speed);
    }
    return false;
}

// Sends the page first and calibrates only once the drive has accepted a form of it. The address
// is valid only when the whole call succeeds, as the final wait can still fail after it was
// filled.
bool prepareRestrictedOverwrite(MediumDriver& medium, int area, int32_t& address, bool reset) {
    DeviceContext& ctx = *medium.context;
    std::vector<uint8_t> page;
    if (!getWriteParametersPage(ctx, page)) {
        postScsiErrorReport(ctx);
        return false;
    }
    restrictedOverwritePage(page, reset);
    bool written = setWriteParametersPage(ctx, page);
    if (written) {
        // Takes back the page as the drive now holds it; the result is not needed, since the drive
        // has already accepted the page.
        getWriteParametersPage(ctx, page);
    } else {
        // Forms a drive may accept instead, each tried in turn.
        const auto variants = {
            +[](std::vector<uint8_t>& p) {
                setLinkSize(p, true, 16);
                setFixedPackets(p, false);
                setPacketSize(p, 0);
            },
            +[](std::vector<uint8_t>& p) { setLinkSize(p, false, 0); },
            +[](std::vector<uint8_t>&) {},
            +[](std::vector<uint8_t>& p) { setAudioPause(p, 0); },
        };
        // The changes add up: variable packets, then no link size, then the same page once more as
        // a plain second try, and last no audio pause. The loop stops at the first form accepted.
        for (auto change : variants) {
            change(page);
            if (setWriteParametersPage(ctx, page)) {
                written = true;
                break;
            }
        }
    }
    if (!written) {
        reportDriverText(ctx.sink,
                         "The drive refused every form of the write parameters page; nothing is "
                         "written, as the test-write setting could not be confirmed.\n");
        return false;
    }
    readDiscInformationWithOpc(ctx, false);
    // Mode and sector type are fixed here because restricted overwrite takes mode 1 data blocks of
    // 2048 bytes only, whatever the track says.
    if (!getNextWritableAddress(medium, kRestrictedOverwriteTrackMode,
                                kRestrictedOverwriteSectorType, area, address)) {
        return false;
    }
    return waitForCompletion(ctx, kOverwriteWaitMs, kOverwriteWaitPolls);
}

// Describes the area by its start and size and prefers a descriptor of the drive's own for that
// end address. The descriptor used is written to the message sink before it is sent, so the log
// shows it even when the drive refuses it.
bool setWriteSpeedRange(MediumDriver& medium, int area, uint32_t readKbps, uint32_t writeKbps) {
    DeviceContext& ctx = *medium.context;
    AreaRecord record;
    if (!getTrackRecord(medium, area, record)) {
        return false;
    }
    const uint64_t end = record.start + record.size;
    PerformanceDescriptor descriptor;
    if (!chooseWriteSpeedDescriptor(medium, writeKbps, static_cast<uint32_t>(end), descriptor)) {
        descriptor = PerformanceDescriptor{};
        descriptor.startLba = static_cast<uint32_t>(record.start);
        descriptor.endLba = static_cast<uint32_t>(end);
        // Only when both speeds are 0 are the defaults asked for; a single 0 is sent as it stands.
        if (readKbps == 0 && writeKbps == 0) {
            descriptor.flags |= kStreamingRestoreDefaults;
        }
        descriptor.readSize = readKbps;
        descriptor.writeSize = writeKbps;
        // Sizes are given per time in milliseconds, so with 1000 the speeds in kilobytes a second
        // need no conversion: 11080 means 11080 KB in one second.
        descriptor.readTime = 1000;
        descriptor.writeTime = 1000;
    }
    const auto bytes = descriptor.bytes();
    reportDriverText(ctx.sink, hexDump(bytes.data(), bytes.size(), 16));
    // SET CD SPEED is sent only after SET STREAMING has failed.
    return setStreaming(ctx, descriptor) || setCdSpeed(ctx, readKbps, writeKbps);
}

bool prepareOverwrite(MediumDriver& medium, int area, uint32_t readKbps, uint32_t writeKbps) {
    if (!medium.table || !medium.context || !medium.table->has(MediumSlot::prepareOverwrite)) {
        return false;
    }
    DeviceContext& ctx = *medium.context;
    // The result is left unused: a drive that refuses the speed still gets prepared and writes at
    // the speed it has.
    setWriteSpeedRange(medium, area, readKbps, writeKbps);
    if (isTable(medium, kDvdRamTable)) {
        return true;
    }
    // A DVD-RW with the sequential table is handled like one in restricted overwrite here, with
    // the page cleared first so that no field of an earlier sequential write, such as the
    // test-write bit, remains.
    if (isTable(medium, kDvdMinusRwTable) || isTable(medium, kDvdMinusRwRoTable)) {
        int32_t address = 0;
        return prepareRestrictedOverwrite(medium, area, address, true);
    }
    // DVD+RW and BD-RE: resume a background format that stopped before completion. Nothing
    // of this decides the result.
    readDiscInformationWithOpc(ctx, false);
    std::array<uint8_t, kDiscInformationSize> disc{};
    // The low two bits of byte 7 give the background format state: 0 none, 1 started but stopped,
    // 2 running, 3 complete. Only 1 needs a restart; restarting a running or complete format would
    // be wasted.
    if (readDiscInformation(ctx, disc, false, true) && (disc[7] & 0x03) == 0x01) {
        if (const auto formats = getFormats(medium, area)) {
            while (formats->HasMore()) {
                // Next hands over a reference, which adopt takes without adding one, so each entry
                // is released at the end of its turn.
                auto entry = vorx::Ref<vorx::IRAAreaFormat>::adopt(
                    static_cast<vorx::IRAAreaFormat*>(formats->Next(vorx::kIdRAAreaFormat)));
                // The first format with a flag set is started and the search ends, so at most one
                // format command goes out.
                if (entry && entry->GetFlag() != 0) {
                    format(medium, area, entry.get(), {});
                    break;
                }
            }
        }
    }
    return true;
}

// The result of the flush is not passed on: true means only that there was a context to flush.
bool finishOverwrite(MediumDriver& medium) {
    if (!medium.context) {
        return false;
    }
    flushCache(*medium.context, nullptr, 0);
    return true;
}
