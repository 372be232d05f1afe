/*
 * Reads a CD's contents tables from the drive and does the address arithmetic on them, then lays
 * out a session for writing. The named readers each pass a format and descriptor size to
 * readTocPmaAtip, which asks twice: once for the length, once for the whole descriptors. Answers
 * keep their 4-byte header, so descriptors start at offset 4; readCdText strips it.
 * tocEntryAddress and findTocEntry expect a pointer past that header. buildDiscLayout reads no
 * table from the disc: it walks the job's tracks with a running block position and fills one
 * layout entry for each.
 */
#include "legacy/writer/MmcTocReading.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "legacy/scsi/DiscLayout.h"
#include "legacy/scsi/ScsiBaseDevice.h"
#include "legacy/writer/CueSheet.h"
#include "legacy/writer/DriverMessages.h"
#include "legacy/writer/DriverTrace.h"
#include "legacy/writer/MmcCommand.h"

namespace {

constexpr uint8_t kReadToc = 0x43;
constexpr uint32_t kHeaderLength = 4;
constexpr size_t kCdbLength = 10;

void postTrace(const DriverContext& ctx, const std::string& text) {
    reportDriverMessage(ctx.sink, areaText, classTrace, kHighFrequencyMessage, {{"MESSAGE", text}});
}

void traceCdb(const uint8_t* cdb, const char* format) {
    for (size_t i = 0; i < kCdbLength; ++i) {
        traceMessage(format, static_cast<int>(i), cdb[i]);
    }
}

}  // namespace

// The first command asks for the 4 header bytes alone, the second repeats it with the exact
// length. For a formatted TOC of three tracks and a lead-out the header says 34: less 2 that is 32
// bytes, 4 descriptors of 8, so the second command asks for 36.
bool readTocPmaAtip(DriverContext& ctx, uint8_t format, uint32_t descriptorSize,
                    std::vector<uint8_t>& out, uint32_t& descriptorCount) {
    traceMessage("MMCTocPmaAtip 1 - nFormat  nDescSize nDescriptors: %d # %d # %d", format,
                 descriptorSize, descriptorCount);
    out.clear();
    descriptorCount = 0;
    // Guards the division and remainder below. The incoming count has served the trace alone; from
    // here it is 0 until the read succeeds.
    if (descriptorSize == 0) {
        return false;
    }
    uint8_t cdb[kCdbLength] = {kReadToc};
    // Addresses as minute, second and frame: the TOC's users read its starts in that form.
    cdb[1] = format == 0 || format == 2 || format == 3 || format == 4 ? 0x02 : 0x00;
    cdb[2] = format;
    // Byte 6 is the first track (format 0) or first session (format 2) to report, both numbered
    // from 1.
    cdb[6] = format == 0 || format == 2 ? 1 : 0;
    cdb[8] = kHeaderLength;
    traceMessage("MMCTocPmaAtip 1a - nInitialBufferSize: %d", kHeaderLength);
    traceCdb(cdb, "MMCTocPmaAtip 2 - cmd1 [%d]: %d");
    if (!executeCommand(ctx, kCdbLength, cdb, kHeaderLength, mmcDataIn)) {
        traceMessage("MMCTocPmaAtip 11");
        postScsiErrorReport(ctx);
        return false;
    }
    // Both commands deliver into this one buffer. The values needed from the first header are
    // therefore worked out into locals before the second command overwrites it.
    const uint8_t* data = ctx.writer->transferBuffer();
    for (uint32_t i = 0; i < kHeaderLength; ++i) {
        traceMessage("MMCTocPmaAtip 3 - data [%d]: %u", static_cast<int>(i), data[i]);
    }
    // Big-endian, and it does not count its own two bytes. It does count the two number bytes that
    // complete the header, which is why the payload is 2 less.
    const uint32_t dataLength = static_cast<uint32_t>(data[0]) << 8 | data[1];
    traceMessage("MMCTocPmaAtip 4 - header length: %d", dataLength);
    if (dataLength == 0) {
        traceMessage("MMCTocPmaAtip 10");
        postScsiErrorReport(ctx);
        return false;
    }
    // A length of 1 holds not even the first and last numbers: no descriptor.
    const uint32_t payload = dataLength >= 2 ? dataLength - 2 : 0;
    // Rounds down, so a descriptor cut short at the end is neither requested nor counted.
    const uint32_t count = payload / descriptorSize;
    const uint32_t rest = payload % descriptorSize;
    const uint32_t length2 = count * descriptorSize + kHeaderLength;
    traceMessage("MMCTocPmaAtip 5 - descriptors: %d", count);
    traceMessage("MMCTocPmaAtip 6 - rest: %d", rest);
    traceMessage("MMCTocPmaAtip 6 - nLength2: %d", length2);
    // Stays at the header length when there is no whole descriptor: the call then succeeds with
    // the 4 header bytes and a count of 0.
    uint32_t length = kHeaderLength;
    if (length2 > kHeaderLength) {
        // The whole answer must fit the transfer buffer and the 16-bit allocation field.
        if (length2 > 0xFFFF || length2 > ScsiBaseDevice::kTransferBufferSize) {
            traceMessage("MMCTocPmaAtip 10");
            return false;
        }
        traceMessage("MMCTocPmaAtip 7");
        // The rest of the command must stay as it was, so that the second answer matches the
        // length the first one gave.
        cdb[7] = static_cast<uint8_t>(length2 >> 8);
        cdb[8] = static_cast<uint8_t>(length2);
        traceCdb(cdb, "MMCTocPmaAtip 8 - cmd2 [%d]: %d");
        const bool sent = executeCommand(ctx, kCdbLength, cdb, length2, mmcDataIn);
        traceMessage("MMCTocPmaAtip 8");
        if (!sent) {
            traceMessage("MMCTocPmaAtip 10");
            postScsiErrorReport(ctx);
            return false;
        }
        length = length2;
    }
    traceMessage("MMCTocPmaAtip 9 - nInitialBufferSize: %d", length);
    // Copied out because the transfer buffer belongs to the writer and is reused by the next
    // command.
    out.assign(data, data + length);
    descriptorCount = length == kHeaderLength ? 0 : count;
    postTrace(ctx, hexDump(cdb, kCdbLength, kCdbLength));
    postTrace(ctx, hexDump(out.data(), kHeaderLength, kHeaderLength));
    postTrace(ctx, hexDump(out.data() + kHeaderLength, length - kHeaderLength, descriptorSize));
    return true;
}

bool readToc(DriverContext& ctx, std::vector<uint8_t>& out, uint32_t& descriptorCount) {
    return readTocPmaAtip(ctx, 0, kTocDescriptorSize, out, descriptorCount);
}

bool readFullToc(DriverContext& ctx, std::vector<uint8_t>& out, uint32_t& descriptorCount) {
    return readTocPmaAtip(ctx, 2, kFullTocDescriptorSize, out, descriptorCount);
}

bool readPma(DriverContext& ctx, std::vector<uint8_t>& out, uint32_t& descriptorCount) {
    return readTocPmaAtip(ctx, 3, kPmaDescriptorSize, out, descriptorCount);
}

bool readCdText(DriverContext& ctx, std::vector<uint8_t>& packs, uint32_t& count) {
    traceMessage("MMCReadCDText 1 - nCount: %d", count);
    packs.clear();
    std::vector<uint8_t> answer;
    if (!readTocPmaAtip(ctx, 5, kCdTextPackSize, answer, count)) {
        traceMessage("MMCReadCDText 5");
        postScsiErrorReport(ctx);
        return false;
    }
    traceMessage("MMCReadCDText 2 - nCount: %d", count);
    // The read itself worked but brought no pack, so this path returns false without posting an
    // error report.
    if (count == 0) {
        traceMessage("MMCReadCDText 4");
        return false;
    }
    traceMessage("MMCReadCDText 3");
    packs.assign(answer.begin() + kHeaderLength,
                 answer.begin() + kHeaderLength + count * kCdTextPackSize);
    return true;
}

// A minute has 60 x 75 = 4500 frames, and block 0 lies at 00:02:00, which is 150 frames. So
// 00:02:00 gives 0, 00:04:10 gives 300 + 10 - 150 = 160, and a start before two seconds is
// negative.
int32_t tocEntryAddress(const uint8_t* descriptor) {
    return descriptor[5] * 4500 + descriptor[6] * 75 + descriptor[7] - 150;
}

// Relies on the descriptors being in ascending order of start, since the search ends at the first
// one past the address. With starts 0, 15000 and 30000, address 20000 finds the second. A lead-out
// descriptor is treated like the others, so an address at or beyond it returns the lead-out.
const uint8_t* findTocEntry(const uint8_t* descriptors, size_t byteCount, int64_t lba) {
    if (byteCount < kTocDescriptorSize) {
        // The result is the caller's own pointer, not null, even though no whole descriptor lies
        // behind it. Callers must check the length before reading through it.
        return descriptors;
    }
    const size_t count = byteCount / kTocDescriptorSize;
    const uint8_t* found = descriptors;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* entry = descriptors + i * kTocDescriptorSize;
        if (tocEntryAddress(entry) > lba) {
            break;
        }
        found = entry;
    }
    return found;
}

bool buildDiscLayout(DriverContext& ctx, const WriteJob& project, DiscLayout& layout) {
    if (project.tracks.size() > static_cast<size_t>(DiscLayout::kMaxTracks)) {
        reportDriverText(ctx.sink,
                         "A disc written at once holds at most 100 tracks; the session "
                         "has " +
                             std::to_string(project.tracks.size()) + ".\n");
        return false;
    }
    layout.SetDiscType(project.sessionFormat == 0x20 ? kDiscDataThenAudio : kDiscData);
    layout.setTrackCount(static_cast<int>(project.tracks.size()));
    std::string text = "TOC\nTrack\tStart\tEnd\tLength\tPregap\tPostgap\n";
    int64_t position = project.startOffset;
    for (size_t i = 0; i < project.tracks.size(); ++i) {
        const WriteTrack& track = project.tracks[i];
        // The pregap is added first, so the recorded start is that of the track's data. From
        // offset 0, two tracks of 1000 blocks with pregaps 0 and 150 start at 0 and 1150.
        position += track.pregap;
        TrackRecord& entry = layout.GetTrack(static_cast<int>(i));
        entry.number = static_cast<uint16_t>(track.number);
        entry.mode = static_cast<uint16_t>(driveWriteCode(ctx, track.trackMode, track.sectorType));
        // Disc-at-once layouts hold block addresses as frames.
        entry.start = FramesToMsf(static_cast<int32_t>(position));
        entry.length = FramesToMsf(track.length);
        entry.postgap = Msf{};
        const bool firstOfKind1 = i == 0 && project.kind == 1;
        // The 150 frames go into the entry and the printed table, while the position above has
        // moved by the track's own pregap.
        const int32_t pregap = firstOfKind1 ? 150 : track.pregap;
        entry.pregap = FramesToMsf(pregap);
        char line[96];
        std::snprintf(line, sizeof line, "%02d\t%05d\t%05d\t%05d\t%05d\t%05d\n",
                      static_cast<int>(i), static_cast<int>(position),
                      static_cast<int>(position + track.length), track.length, pregap, 0);
        text += line;
        position += track.length;
    }
    char length[32];
    // This is the end position of the last track, so it includes the start offset and the pregaps
    // as well as the track lengths.
    std::snprintf(length, sizeof length, "Length:%d\n", static_cast<int>(position));
    text += length;
    reportDriverText(ctx.sink, text);
    // The table has been posted by now, so the user sees the layout even when this check rejects
    // it.
    return layout.CheckConsistency();
}
