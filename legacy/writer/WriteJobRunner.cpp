/*
 * Carries out whole operations on the medium in a drive: writing a session, erasing, formatting,
 * closing, reading back and verifying. write checks the medium and its room, then takes one of
 * three routes: overwriting for disk-like media, otherwise a session at once or track by track. On
 * each route writeTrackBlocks pulls data from the caller's source into the device's transfer
 * buffer, widens it to raw sectors where needed and hands it to sendRun. Failures travel up as
 * false with the reason in m_error, and progress goes through report, which relies on
 * m_lastPercent being reset when an operation starts.
 */
#include "legacy/writer/WriteJobRunner.h"

#include <algorithm>
#include <cstring>

#include "legacy/fs/CDSector.h"
#include "legacy/scsi/ScsiDevice.h"
#include "legacy/writer/BlockWriting.h"
#include "legacy/writer/Closing.h"
#include "legacy/writer/CueSheet.h"
#include "legacy/writer/DiscAtOnceSetup.h"
#include "legacy/writer/DriverMessages.h"
#include "legacy/writer/Erasing.h"
#include "legacy/writer/FreeCapacity.h"
#include "legacy/writer/MmcDriveCommands.h"
#include "legacy/writer/MmcFormatting.h"
#include "legacy/writer/SectorReading.h"
#include "legacy/writer/SenseTexts.h"
#include "legacy/writer/TrackSetup.h"
#include "legacy/writer/WriteBlocks.h"
#include "legacy/writer/WriteCapabilities.h"
#include "legacy/writer/WritePreparation.h"

namespace {

constexpr uint32_t kUserBlock = 2048;
constexpr uint32_t kRawSector = 2352;
// A mode 2 block: subheader, data and the room of its check bytes.
constexpr uint32_t kMode2Block = 2336;
// Bit 5 of the XA submode byte: set in a form 2 sector, clear in a form 1 sector.
constexpr uint8_t kSubmodeForm2 = 0x20;
constexpr int32_t kUserAborted = -56;
constexpr int32_t kNotEnoughSpace = -79;
constexpr int32_t kWriteFailed = -25;
// Shares of a write's progress: the blocks, then closing.
constexpr double kWritingShare = 0.9;

// Media written like a disk: prepared for overwriting, written from block 0.
bool isRandomAccess(const MediumTable* table) {
    return table == &kDvdPlusRwTable || table == &kDvdRamTable || table == &kBdReTable ||
           table == &kDvdMinusRwRoTable;
}

bool isCdTable(const MediumTable* table) {
    return table == &kMmcCdWriteTable || table == &kCwCdWriteTable ||
           table == &kDvdDriveCdWriteTable;
}

}  // namespace

CWriteJobRunner::CWriteJobRunner(DeviceContext& ctx, int discType)
    : m_ctx(ctx), m_medium(ctx.media[static_cast<size_t>(discType)]) {}

// Returns false in every case, so a caller can store the reason and leave in one statement.
bool CWriteJobRunner::fail(std::string reason) {
    m_error = std::move(reason);
    return false;
}

// Polled before each run of blocks, so a cancel takes effect between two transfers and not within
// one. It sets the error itself; callers just return false. Without an abort flag the write cannot
// be cancelled.
bool CWriteJobRunner::aborted() {
    if (m_abort == nullptr || !m_abort->load()) {
        return false;
    }
    reportDriverMessage(m_ctx.sink, areaWriting, classFailed, kUserAborted);
    fail(driverMessageText(kUserAborted));
    return true;
}

void CWriteJobRunner::report(double percent) {
    // Fractions are cut off and repeats dropped: 12.2 and then 12.9 call the listener once, with
    // 12. Operations start with m_lastPercent at -1 so that their first 0 gets through.
    const int whole = std::clamp(static_cast<int>(percent), 0, 100);
    if (m_progress && whole != m_lastPercent) {
        m_lastPercent = whole;
        m_progress(whole);
    }
}

// Number of blocks per transfer: what fits in the buffer, capped by m_runBlocks if that is set,
// then rounded down to whole write units but never below one unit. With a unit of 16 and room
// enough, a cap of 40 gives 32 and a cap of 10 gives 16.
uint32_t CWriteJobRunner::runBlocks(uint32_t blockSize) const {
    // The widening to raw sectors happens in the transfer buffer.
    const uint32_t room = ScsiBaseDevice::kTransferBufferSize / std::max(blockSize, kRawSector);
    uint32_t blocks = m_runBlocks != 0 ? std::min(m_runBlocks, room) : room;
    const uint32_t unit = std::max(getWriteUnit(m_medium), 1u);
    return std::max(blocks / unit * unit, unit);
}

// Size of a block as it is sent, which can differ from what the source delivers. Audio is raw on
// any medium; data is raw only on CD tables outside write mode 4, and 2048 bytes otherwise.
uint32_t CWriteJobRunner::blockSizeOf(const WriteTrack& track) const {
    if (track.kind == trackKindAudio) {
        return kRawSector;
    }
    if (m_medium.table == &kDvdDriveCdWriteTable) {
        // Raw sectors that the cue sheet writer trims, unless the job sends user data.
        return m_ctx.currentWriteMode == 4 ? kUserBlock : kRawSector;
    }
    if (isCdTable(m_medium.table) && m_ctx.currentWriteMode != 4) {
        return kRawSector;
    }
    return kUserBlock;
}

bool CWriteJobRunner::sendRun(int64_t lba, uint32_t count, uint32_t blockSize, int trackParameter) {
    const auto first = static_cast<uint32_t>(lba);
    const bool sent = m_medium.table == &kDvdDriveCdWriteTable
                          ? writeBlocksFromCueSheet(m_medium, first, static_cast<int32_t>(count),
                                                    blockSize, trackParameter)
                          : writeBlocks(m_medium, first, count, blockSize, trackParameter);
    if (sent) {
        return true;
    }
    // Fetched straight after the failed write, since a later command would replace the drive's
    // sense data.
    const SenseInfo sense = getSenseData(m_ctx);
    reportDriverMessage(
        m_ctx.sink, areaWriting, classFailed, kWriteFailed,
        {{"%_SENSEKEY%", sense.key}, {"%_ASC%", sense.asc}, {"%_ASCQ%", sense.ascq}});
    char codes[64];
    std::snprintf(codes, sizeof codes, "(KEY: %x ASC:%x ASCQ:%x)", sense.key, sense.asc,
                  sense.ascq);
    return fail(std::string("Could not write to device. ") + codes + " " +
                additionalSenseText(sense.asc, sense.ascq) + " at block " + std::to_string(lba));
}

// Fills the gap before a track. These blocks are not added to m_done, because m_total counts only
// the tracks' own lengths.
bool CWriteJobRunner::writeZeros(int64_t lba, int64_t count, uint32_t blockSize, int trackParameter,
                                 bool xaForm2) {
    const uint32_t run = runBlocks(blockSize);
    const bool encode = m_medium.table != &kDvdDriveCdWriteTable;
    while (count > 0) {
        if (aborted()) {
            return false;
        }
        const auto n = static_cast<uint32_t>(std::min<int64_t>(run, count));
        // Cleared again for each run: the buffer is shared, and the encoding below leaves headers
        // and check bytes in it.
        std::memset(m_ctx.device->transferBuffer(), 0, size_t{n} * blockSize);
        for (uint32_t i = 0; xaForm2 && blockSize == kRawSector && i < n; ++i) {
            uint8_t* sector = m_ctx.device->transferBuffer() + size_t{i} * kRawSector;
            // The 4-byte subheader follows the 16 bytes of sync and header and is stored twice, so
            // its submode byte, the third, sits at offsets 18 and 22. Both copies must agree.
            sector[16 + 2] = sector[16 + 6] = kSubmodeForm2;
            if (encode) {
                writeSectorHeader(sector, static_cast<int32_t>(lba + i), 2);
                encodeMode2Form2(sector);
            }
        }
        if (!sendRun(lba, n, blockSize, trackParameter)) {
            return false;
        }
        lba += n;
        count -= n;
    }
    return true;
}

// lba is the address on the disc and first the block within the track's data; both advance
// together. The source must put n blocks of sourceSize bytes, packed without gaps, at the start of
// the transfer buffer, where they are widened in place.
bool CWriteJobRunner::writeTrackBlocks(const WriteJob& job, size_t track, int64_t lba,
                                       int64_t first, int64_t count, uint32_t blockSize,
                                       const TrackDataSource& source) {
    const WriteTrack& t = job.tracks[track];
    const bool audio = t.kind == trackKindAudio;
    const bool xa = t.kind == trackKindMode2;
    const uint32_t sourceSize = audio ? kRawSector : xa ? kMode2Block : kUserBlock;
    // Data tracks written raw: the user data (a mode 2 block with its subheader) sits at
    // offset 16 of the sector.
    const bool widen = !audio && blockSize == kRawSector;
    // For the cue sheet writer the sectors keep zeros in place of sync, header and check bytes.
    const bool encode = widen && m_medium.table != &kDvdDriveCdWriteTable;
    const uint32_t run = runBlocks(blockSize);
    uint8_t* buffer = m_ctx.device->transferBuffer();
    while (count > 0) {
        if (aborted()) {
            return false;
        }
        const auto n = static_cast<uint32_t>(std::min<int64_t>(run, count));
        if (!source(track, first, n, buffer)) {
            return fail("The data of track " + std::to_string(t.number) +
                        " could not be read at block " + std::to_string(first) + ".");
        }
        if (widen) {
            // Goes from the last block to the first because the sectors grow in place. With two
            // mode 1 blocks, block 1 moves from offset 2048 to 2368 before block 0 moves from 0 to
            // 16. The other way round, block 0 would overwrite the first 16 bytes of block 1. A
            // block can overlap its own target, hence memmove.
            for (uint32_t i = n; i-- > 0;) {
                uint8_t* sector = buffer + size_t{i} * kRawSector;
                std::memmove(sector + 16, buffer + size_t{i} * sourceSize, sourceSize);
                std::memset(sector, 0, 16);
                // Clears what older data left behind the payload: 2352 - 16 - 2048 = 288 bytes for
                // mode 1, and none for mode 2, whose 2336 bytes reach the sector's end.
                std::memset(sector + 16 + sourceSize, 0, kRawSector - 16 - sourceSize);
                if (encode && xa) {
                    writeSectorHeader(sector, static_cast<int32_t>(lba + i), 2);
                    // The form is chosen sector by sector from the source's own subheader, so one
                    // track may mix both forms.
                    if (sector[16 + 2] & kSubmodeForm2) {
                        encodeMode2Form2(sector);
                    } else {
                        encodeMode2Form1(sector);
                    }
                } else if (encode) {
                    writeSectorHeader(sector, static_cast<int32_t>(lba + i), 1);
                    encodeMode1(sector);
                }
            }
        }
        if (!sendRun(lba, n, blockSize, t.number)) {
            return false;
        }
        lba += n;
        first += n;
        count -= n;
        m_done += n;
        // m_done runs on across tracks: 500 of 1000 session blocks give 45 percent, as closing has
        // the last tenth. An empty total reports 0 instead of dividing by it.
        report(m_total > 0 ? kWritingShare * 100.0 * static_cast<double>(m_done) /
                                 static_cast<double>(m_total)
                           : 0);
    }
    return true;
}

bool CWriteJobRunner::writeAtOnce(const WriteJob& job, const WriteOptions& options,
                                  const TrackDataSource& source) {
    // Speed, simulation and underrun protection first; the set-up of the session keeps them.
    if (!prepareTrackWrite(m_medium, job, &options)) {
        return fail("The drive refused the write parameters.");
    }
    if (!prepareDiscAtOnce(m_medium, job, &options)) {
        return fail("The drive refused to prepare the session for writing at once.");
    }
    const bool cd = isCdTable(m_medium.table);
    if (!cd) {
        // The blocks before the first track's start are the drive's: nothing of them is sent.
        const uint32_t run = runBlocks(kUserBlock);
        int64_t lba = 0;
        // sendRun has to bring blocksToDrop down. A round that does not lower it counts as a
        // failure, or the loop would never end.
        while (m_ctx.blocksToDrop > 0) {
            const int64_t before = m_ctx.blocksToDrop;
            const auto n = static_cast<uint32_t>(std::min<int64_t>(run, before));
            if (!sendRun(lba, n, kUserBlock, 0) || m_ctx.blocksToDrop >= before) {
                return fail("The blocks before the first track could not be passed over.");
            }
            lba += n;
        }
    }
    // On CD the write begins with the first pregap: from startOffset -150, a pregap of 150 blocks
    // of zeros leads up to block 0, the track's start. Other media begin at the first track's
    // start and get no pregaps.
    int64_t lba = cd ? job.startOffset : job.tracks.front().start;
    for (size_t i = 0; i < job.tracks.size(); ++i) {
        const WriteTrack& track = job.tracks[i];
        const uint32_t blockSize = blockSizeOf(track);
        if (cd && track.pregap > 0) {
            if (!writeZeros(lba, track.pregap, blockSize, track.number,
                            track.kind == trackKindMode2)) {
                return false;
            }
            lba += track.pregap;
        }
        lba = track.start;
        if (!writeTrackBlocks(job, i, lba, 0, track.length, blockSize, source)) {
            return false;
        }
        // The next track's pregap follows directly: a track at 0 with 1000 blocks puts a 150-block
        // gap at 1000, and the next start is 1150.
        lba += track.length;
    }
    const WaitProgress closing = scaleProgress([this](double percent) { report(percent); },
                                               kWritingShare, 1 - kWritingShare);
    if (!finishWriting(m_medium, &job, closing)) {
        return fail("The drive could not finish writing the session.");
    }
    // Where finishing leaves the session open, it is closed (or the disc finalised) now.
    const MediumTable* t = m_medium.table;
    if (t == &kDvdMinusRTable || t == &kDvdMinusRDlTable || t == &kDvdMinusRwTable) {
        if (!closeSession(m_medium, &job, closing)) {
            return fail("The drive could not close the session.");
        }
    }
    return true;
}

// Each track is prepared, written and closed before the next one is prepared; the session is
// closed once, after the last. Pregaps are not sent on this route.
bool CWriteJobRunner::writeTracks(const WriteJob& job, const WriteOptions& options,
                                  const TrackDataSource& source) {
    const SpeedRequest speed{static_cast<double>(options.speedX),
                             static_cast<uint32_t>(options.speedKBs)};
    if (!setWriteParameters(m_medium, 0, &speed)) {
        return fail("The drive refused the write parameters.");
    }
    for (size_t i = 0; i < job.tracks.size(); ++i) {
        const WriteTrack& track = job.tracks[i];
        if (!prepareTrackWrite(m_medium, job, &options)) {
            return fail("The drive refused the write parameters of track " +
                        std::to_string(track.number) + ".");
        }
        // Passed by pointer, so the preparation can replace the planned start. The blocks go to
        // address, not to track.start, for that reason.
        int32_t address = track.start;
        int32_t counter = 0;
        if (!prepareTrackAtOnce(m_medium, &job, &track, true, track.number, &counter, &address,
                                job.isLastSession())) {
            return fail("The drive refused to prepare track " + std::to_string(track.number) + ".");
        }
        // A mode 1 track set up on the MMC page is written as user data: the page tells the
        // drive to build the sectors (data block type 8), so raw sectors would land as data.
        const uint32_t blockSize =
            m_medium.table == &kMmcCdWriteTable && track.kind == trackKindMode1
                ? kUserBlock
                : blockSizeOf(track);
        if (!writeTrackBlocks(job, i, address, 0, track.length, blockSize, source)) {
            return false;
        }
        if (!closeTrack(m_medium, &track, 0)) {
            return fail("The drive could not close track " + std::to_string(track.number) + ".");
        }
    }
    const WaitProgress closing = scaleProgress([this](double percent) { report(percent); },
                                               kWritingShare, 1 - kWritingShare);
    if (!closeSession(m_medium, &job, closing)) {
        return fail(job.isLastSession() ? "The drive could not finalise the disc."
                                        : "The drive could not close the session.");
    }
    return true;
}

// Sends every track as 2048-byte blocks at its own start address, with no raw sectors. The order
// is fixed: prepare the area, write, finish the overwrite, then close the session.
bool CWriteJobRunner::overwrite(const WriteJob& job, const TrackDataSource& source) {
    // The medium's first recordable area.
    constexpr int kArea = 1;
    if (!prepareOverwrite(m_medium, kArea, 0, 0)) {
        return fail("The drive refused to prepare the medium for writing.");
    }
    for (size_t i = 0; i < job.tracks.size(); ++i) {
        const WriteTrack& track = job.tracks[i];
        if (!writeTrackBlocks(job, i, track.start, 0, track.length, kUserBlock, source)) {
            return false;
        }
    }
    if (!finishOverwrite(m_medium)) {
        return fail("The drive could not finish writing.");
    }
    const WaitProgress closing = scaleProgress([this](double percent) { report(percent); },
                                               kWritingShare, 1 - kWritingShare);
    if (!closeSession(m_medium, &job, closing)) {
        return fail("The drive could not close the session.");
    }
    return true;
}

bool CWriteJobRunner::erase(bool quick) {
    m_error.clear();
    m_lastPercent = -1;
    report(0);
    if (m_medium.table == nullptr || !m_medium.table->has(MediumSlot::erase)) {
        return fail("The medium in the drive cannot be erased.");
    }
    // The :: reaches the driver function; a plain erase would name this method.
    if (!::erase(m_medium, quick, [this](double percent) { report(percent); })) {
        return fail("The drive could not erase the medium.");
    }
    report(100);
    return true;
}

bool CWriteJobRunner::format(vorx::IRAAreaFormat* chosen) {
    // Formatting takes the first nine tenths; ending the format the rest.
    constexpr double kFormatShare = 90;
    m_error.clear();
    m_lastPercent = -1;
    report(0);
    if (m_medium.table == nullptr || !m_medium.table->has(MediumSlot::format)) {
        return fail("The medium in the drive cannot be formatted.");
    }
    // Declared outside the block below because chosen then points to the object it holds, which
    // must live until the format has run.
    vorx::Ref<vorx::IRAAreaFormat> largest;
    if (chosen == nullptr) {
        vorx::Ref<vorx::IEnum> formats = getFormats(m_medium, 1);
        while (formats && formats->HasMore()) {
            auto offered = vorx::Ref<vorx::IRAAreaFormat>::adopt(
                static_cast<vorx::IRAAreaFormat*>(formats->Next(vorx::kIdRAAreaFormat)));
            // Only a strictly larger capacity replaces the pick, so the first of several equal
            // formats wins.
            if (offered && (!largest || offered->GetCapacity() > largest->GetCapacity())) {
                largest = offered;
            }
        }
        if (!largest) {
            return fail("The drive offers no format for the medium.");
        }
        chosen = largest.get();
    }
    if (!::format(m_medium, 1, chosen,
                  [this](double percent) { report(percent * kFormatShare / 100); })) {
        return fail("The drive could not format the medium.");
    }
    if (m_medium.table->has(MediumSlot::finishFormat) &&
        !finishFormat(m_medium, 1, [this](double percent) {
            // Maps 0 to 100 onto the last tenth: 50 percent of finishing is reported as 95.
            report(kFormatShare + percent * (100 - kFormatShare) / 100);
        })) {
        return fail("The drive could not finish formatting the medium.");
    }
    report(100);
    return true;
}

// One request may return fewer blocks than asked for, so the rest is requested again: 20 of 32
// read leaves 12, starting 20 blocks further on. A read of nothing is a failure, which keeps the
// loop from running forever. out needs room for count blocks of 2048 bytes.
bool CWriteJobRunner::readBack(int64_t first, uint32_t count, uint8_t* out) {
    SectorReadRequest request;
    request.startBlock = first;
    request.blockCount = count;
    while (request.blockCount > 0) {
        uint64_t bytesRead = 0;
        uint32_t sectorSize = 0;
        const uint64_t room = static_cast<uint64_t>(request.blockCount) * kUserBlock;
        if (!readSectors(m_medium, out, room, request, bytesRead, sectorSize) || sectorSize == 0 ||
            bytesRead == 0) {
            return fail("Blocks from " + std::to_string(request.startBlock) +
                        " could not be read.");
        }
        const int64_t blocks = static_cast<int64_t>(bytesRead / sectorSize);
        out += bytesRead;
        request.startBlock += blocks;
        request.blockCount -= blocks;
    }
    return true;
}

bool CWriteJobRunner::write(const WriteJob& job, const WriteOptions& options,
                            const TrackDataSource& source, WriteMethod method) {
    m_error.clear();
    m_lastPercent = -1;
    m_done = 0;
    m_total = job.sizeBlocks();
    if (job.tracks.empty()) {
        return fail("The session has no tracks.");
    }
    report(0);
    DriveWriteCaps caps{};
    // getWriteCaps returns true in every case, so canWrite decides. A read-only, unknown or null
    // table leaves it 0, and the write ends here before the table is used.
    if (getWriteCaps(m_medium, caps) && !caps.canWrite) {
        return fail("The drive does not write this medium.");
    }
    // Media written in sessions must have room after what they hold; rewritable media
    // written like a disk are overwritten from their start.
    const int64_t free =
        isRandomAccess(m_medium.table) ? job.sizeBlocks() : getFreeBlocks(m_medium);
    // For disk-like media free was set to the session's own size, so this check lets them pass.
    if (free < job.sizeBlocks()) {
        reportDriverMessage(m_ctx.sink, areaWriting, classFailed, kNotEnoughSpace);
        return fail("The medium has " + std::to_string(free) + " free blocks; the session needs " +
                    std::to_string(job.sizeBlocks()) + ".");
    }
    // Disk-like media take the overwrite route whatever method asks for, and options are not
    // handed to it.
    const bool written = isRandomAccess(m_medium.table)  ? overwrite(job, source)
                         : method == WriteMethod::atOnce ? writeAtOnce(job, options, source)
                                                         : writeTracks(job, options, source);
    if (written) {
        report(100);
    }
    return written;
}

// Closes a session to which no tracks are added. Disk-like media are refused, as they hold no
// session to close.
bool CWriteJobRunner::closeWithoutWriting(const WriteJob& job) {
    m_error.clear();
    m_lastPercent = -1;
    report(0);
    if (!job.tracks.empty()) {
        return fail("A session with tracks is closed by its write.");
    }
    if (m_medium.table == nullptr || isRandomAccess(m_medium.table)) {
        return fail("The medium in the drive has no session to close.");
    }
    // Session 2 of 2 with closeLayout set finalises the disc; session 1 of 2 is only closed.
    const bool finalize = job.isLastSession();
    if (!prepareSessionClosing(m_medium, finalize)) {
        return fail("The drive refused the write parameters of the closing.");
    }
    if (!closeSession(m_medium, &job, [this](double percent) { report(percent); })) {
        return fail(finalize ? "The drive could not finalise the disc."
                             : "The drive could not close the session.");
    }
    report(100);
    return true;
}

// The drive does the comparing: the expected data goes through the transfer buffer run by run, and
// verifyBlocks checks it against the medium. data must hold count blocks of 2048 bytes. On a
// difference the error names the first block of the run, which need not be the differing one.
bool CWriteJobRunner::verify(int64_t first, uint32_t count, const uint8_t* data) {
    const uint32_t run = runBlocks(kUserBlock);
    while (count > 0) {
        const uint32_t n = std::min(run, count);
        std::memcpy(m_ctx.device->transferBuffer(), data, size_t{n} * kUserBlock);
        if (!verifyBlocks(m_medium, static_cast<uint32_t>(first), n, kUserBlock)) {
            const SenseInfo sense = getSenseData(m_ctx);
            return fail(
                "The drive found blocks from " + std::to_string(first) +
                " that differ from the data: " + additionalSenseText(sense.asc, sense.ascq) + ".");
        }
        first += n;
        count -= n;
        data += size_t{n} * kUserBlock;
    }
    return true;
}
