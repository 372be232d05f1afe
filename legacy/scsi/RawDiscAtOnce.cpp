/*
 * Records a disc in raw mode by writing 2368-byte blocks whose last 16 bytes carry a sub-channel
 * built here. selectRawWriting sets the drive's write parameters, then writeRawLeadIn sends the
 * lead-in and first pregap, writeRawBlocks the program area, and writeRawLeadOut the postgap,
 * lead-out and cache flush, so the calls belong in that order. The raw flag in RawDao links them:
 * it is set once the pregap is out and cleared before the lead-out, and writeRawBlocks reads it to
 * choose between adding sub-channel and passing blocks through. Blocks are assembled in the
 * device's transfer buffer, which the next command reuses.
 */
#include "legacy/scsi/RawDiscAtOnce.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "legacy/scsi/DriveHelpers.h"
#include "legacy/writer/DriverTrace.h"

namespace {

constexpr uint32_t kSector = 2352;
// An 8-byte mode header, the page's 2-byte header and its 0x32 (50) parameter bytes: 8 + 2 + 50 =
// 60.
constexpr uint32_t kPageList = 60;
// Frames from 00:00:00 to 100:00:00, where a lead-in ends.
constexpr int32_t kLeadInEnd = 450000;

uint8_t bcd(int value) {
    return ScsiBaseDevice::intToBcd(value);
}

// BCD minute, second, frame of a frame count.
void putBcdMsf(uint8_t* out, int32_t frames) {
    // Holds for 0 to 449999 frames; 100 minutes would no longer fit two BCD digits. 10050 frames
    // give 02 14 00.
    out[0] = bcd(frames / 4500);
    out[1] = bcd(frames / 75 % 60);
    out[2] = bcd(frames % 75);
}

uint8_t controlAdr(const TrackRecord& track) {
    // Control in the high four bits (4 marks a data track), ADR 1 in the low four. Only the
    // lead-in table uses this; the pregap, program and lead-out blocks take control from the track
    // record.
    return track.isAudio() ? 0x01 : 0x41;
}

void traceEntry(const RawDao::QEntry& e) {
    traceMessage("%x %x %x %x %x %x %x %x %x %x %x %x %x %x %x %x\n", e[0], e[1], e[2], e[3], e[4],
                 e[5], e[6], e[7], e[8], e[9], e[10], e[11], e[12], e[13], e[14], e[15]);
}

// A failed lead-in or pregap write: the drive leaves write mode, the user sees that write's
// error.
bool failLeadIn(ScsiDevice& device, const RawDaoMethod& method) {
    // Copied before the cleanup, because a cleanup command that fails replaces the device's error
    // text.
    const std::string text = device.errorText();
    if (method.flushOnFailure) {
        const uint8_t cdb[10] = {0x35};
        device.ExecCommand(10, cdb, 0, scsiNoData);
        device.ExecCommand(10, cdb, 0, scsiNoData);
    } else {
        device.CloseTrack(0, 0, 0, 0, 0, 0);
    }
    device.setErrorText(text);
    return false;
}

int plainWrite(ScsiDevice& device, int32_t lba, int count, uint32_t bytes, bool retry) {
    uint8_t cdb[10] = {0x2A};
    // Lead-in and pregap addresses are negative and go out in two's complement: -150 becomes
    // FFFFFF6A.
    writeBigEndian32(cdb + 2, static_cast<uint32_t>(lba));
    writeBigEndian16(cdb + 7, static_cast<uint32_t>(count));
    return retry ? device.ExecCommandRetry(10, cdb, bytes, scsiDataOut)
                 : device.ExecCommand(10, cdb, bytes, scsiDataOut);
}

}  // namespace

WriteConfig RawDao::zeroConfig() {
    WriteConfig config;
    config.speedCode = 0;
    config.blockSize = 0;
    config.pauseSeconds = 0;
    return config;
}

int32_t rawLeadInLength(const uint8_t* msf) {
    // The three bytes are plain binary, not BCD. A lead-in starting at 97:30:00 is frame 438750,
    // so 11250 blocks remain. A start past 100:00:00, such as three FFh bytes, gives a negative
    // length, which checkRawLeadIn turns away.
    return kLeadInEnd - (int32_t{msf[0]} * 4500 + int32_t{msf[1]} * 75 + int32_t{msf[2]});
}

std::vector<RawDao::QEntry> buildLeadInToc(const DiscLayout& layout) {
    traceMessage("TOC Beginn\n");
    std::vector<RawDao::QEntry> toc;
    const int count = layout.trackCount();
    for (int i = 0; i < count; ++i) {
        const TrackRecord& track = layout.GetTrack(i);
        // Byte 1 stays 0, the track number of a lead-in, and byte 2 is the point the entry
        // describes. Bytes 3-5 are left for writeRawLeadIn, which fills in the running time of
        // each block.
        RawDao::QEntry entry{};
        entry[0] = controlAdr(track);
        entry[2] = bcd(track.number);
        // Table times are absolute, and block 0 lies at 00:02:00, hence the 150 frames.
        putBcdMsf(entry.data() + 7, MsfToFrames(track.start) + 150);
        traceEntry(entry);
        toc.push_back(entry);
    }
    const TrackRecord& last = layout.GetTrack(count - 1);
    RawDao::QEntry a0{}, a1{}, a2{};
    // The three closing entries give the first track number (A0h), the last track number (A1h) and
    // the start of the lead-out (A2h).
    a0[0] = a1[0] = a2[0] = controlAdr(last);
    a0[2] = 0xA0;
    a0[7] = 0x01;
    a1[2] = 0xA1;
    a1[7] = bcd(count);
    a2[2] = 0xA2;
    // The lead-out is given as the end of the last track: start 10000 and length 5000 make 15150
    // frames, or 03:22:00.
    putBcdMsf(a2.data() + 7, MsfToFrames(last.start) + MsfToFrames(last.length) + 150);
    for (const auto* entry : {&a0, &a1, &a2}) {
        traceEntry(*entry);
        toc.push_back(*entry);
    }
    traceMessage("TOC Ende\n");
    return toc;
}

bool checkRawLeadIn(ScsiDevice& device, int32_t leadIn) {
    if (leadIn >= RawDao::kMinLeadIn) {
        return true;
    }
    device.setErrorText("The drive reported a lead-in of " + std::to_string(leadIn) +
                        " blocks; a lead-in of at least " + std::to_string(RawDao::kMinLeadIn) +
                        " blocks is needed to write the disc at once");
    return false;
}

int selectRawWriting(ScsiDevice& device, const WriteConfig& config, bool nextSession) {
    uint8_t* list = device.transferBuffer();
    // The list is built in the transfer buffer, since the command sends its data from there;
    // clearing it first keeps bytes of an earlier command out of the fields not set below.
    std::memset(list, 0, 100);
    uint8_t* page = list + 8;
    page[0] = 0x05;
    page[1] = 0x32;
    // Write type 3 is raw. With test writing and underrun protection both on, the byte is 0x53.
    page[2] = static_cast<uint8_t>(0x03 | (config.testWrite ? 0x10 : 0) |
                                   (config.underrunProtection ? 0x40 : 0));
    page[3] = nextSession ? 0xC0 : 0x00;
    page[4] = 0x01;
    uint8_t cdb[10] = {0x55, 0x10};
    writeBigEndian16(cdb + 7, kPageList);
    return device.ExecCommand(10, cdb, kPageList, scsiDataOut);
}

bool writeRawLeadIn(ScsiDevice& device, const RawDaoMethod& method, RawDao& state, int32_t leadIn) {
    state.toc = buildLeadInToc(state.layout);
    const TrackRecord first = state.layout.GetTrack(0);
    // The lead-in ends right where the 150-block pregap begins: 11250 blocks run from -11400 to
    // -151.
    int32_t address = -leadIn - 150;
    traceMessage("adr: %lx, leadinlen:%ld", static_cast<unsigned long>(address),
                 static_cast<long>(leadIn));
    // These blocks already carry their sub-channel. With the flag set, writeRawBlocks would refuse
    // their size of 2368 bytes. After a failure the flag stays clear.
    state.raw = false;
    // The running time ends at 99:59:74, the last frame before kLeadInEnd, whatever the length.
    int32_t time = kLeadInEnd - leadIn;
    size_t entry = 0;
    uint8_t* buffer = device.transferBuffer();
    for (int32_t left = leadIn; left > 0;) {
        const int n = std::min<int32_t>(RawDao::kLeadInChunk, left);
        std::memset(buffer, 0, static_cast<size_t>(n) * RawDao::kBlock);
        for (int k = 1; k <= n; ++k) {
            uint8_t* block = buffer + static_cast<size_t>(k - 1) * RawDao::kBlock;
            device.EncodeSector(first, address + k - 1, block);
            uint8_t* q = block + kSector;
            std::memcpy(q, state.toc[entry].data(), 16);
            putBcdMsf(q + 3, time++);
            // Each table entry goes out in three consecutive blocks, then the next one follows,
            // starting over after A2h. Full chunks hold 15 blocks, a multiple of three, so no
            // group is split between two writes.
            if (k % 3 == 0) {
                entry = (entry + 1) % state.toc.size();
            }
        }
        if (device.Write_1(address, n, false, RawDao::kBlock) != 0) {
            return failLeadIn(device, method);
        }
        address += n;
        left -= n;
    }
    // The first track's pregap: index 0, its time counting down to the track start.
    const auto control = static_cast<uint8_t>(first.control * 16 + 1);
    int written = 0;
    for (address = -RawDao::kPregapBlocks; address < 0; address += RawDao::kPregapChunk) {
        std::memset(buffer, 0, RawDao::kPregapChunk * RawDao::kBlock);
        for (int k = 0; k < RawDao::kPregapChunk; ++k) {
            uint8_t* block = buffer + static_cast<size_t>(k) * RawDao::kBlock;
            const int32_t j = written + k;
            device.EncodeSector(first, address + k, block);
            uint8_t* q = block + kSector;
            q[0] = control;
            q[1] = 0x01;
            q[2] = 0x00;
            // The relative time falls from 00:02:00 to 00:00:01 while the absolute time below
            // rises from 00:00:00 to 00:01:74.
            putBcdMsf(q + 3, RawDao::kPregapBlocks - j);
            putBcdMsf(q + 7, j);
            q[15] = 0x80;
        }
        if (device.Write_1(address, RawDao::kPregapChunk, false, RawDao::kBlock) != 0) {
            return failLeadIn(device, method);
        }
        written += RawDao::kPregapChunk;
        traceMessage("BlockCount: %d\n Zaehler: %d\n, Adresse: %d ", RawDao::kPregapChunk, written,
                     address + RawDao::kPregapChunk);
    }
    // From here on writeRawBlocks expects 2352-byte blocks and builds their sub-channel itself.
    state.raw = true;
    return true;
}

RawDao::QEntry programSubchannel(const DiscLayout& layout, int32_t address) {
    // The track whose area (pregap included) holds the address, searched from the last.
    TrackRecord blank;
    blank.number = 0;
    blank.mode = kTrackModeUnset;
    blank.control = 0;
    // An address before the first track's area keeps this blank record, which gives track number 0
    // and no pregap.
    const TrackRecord* track = &blank;
    for (int i = layout.trackCount() - 1; i >= 0; --i) {
        const TrackRecord& candidate = layout.GetTrack(i);
        if (MsfToFrames(candidate.start) - MsfToFrames(candidate.pregap) <= address) {
            track = &candidate;
            break;
        }
    }
    const int32_t start = MsfToFrames(track->start);
    const int32_t pregap = track == &blank ? 0 : MsfToFrames(track->pregap);
    // Decided for each block: a call may run from a pregap into its track.
    const bool inPregap = pregap > 0 && start - pregap <= address && address < start;
    RawDao::QEntry q{};
    q[0] = static_cast<uint8_t>(track->control * 16 + 1);
    q[1] = bcd(track->number);
    q[2] = inPregap ? 0x00 : 0x01;
    putBcdMsf(q.data() + 3, inPregap ? start - address : address - start);
    putBcdMsf(q.data() + 7, address + 150);
    q[15] = inPregap ? 0x80 : 0x00;
    return q;
}

int writeRawBlocks(ScsiDevice& device, RawDao& state, int32_t lba, int count, int blockSize) {
    if (!state.raw) {
        return plainWrite(device, lba, count,
                          static_cast<uint32_t>(count) * static_cast<uint32_t>(blockSize), true);
    }
    // A negative count is caught before the cast could turn it into a huge one, and the 64-bit
    // product cannot wrap. The buffer takes 310000 / 2352 = 131 blocks.
    if (blockSize != static_cast<int>(kSector) || count < 0 ||
        static_cast<uint64_t>(count) * kSector > ScsiBaseDevice::kTransferBufferSize) {
        device.setErrorText("Raw writing takes up to " +
                            std::to_string(ScsiBaseDevice::kTransferBufferSize / kSector) +
                            " blocks of 2352 bytes per call, not " + std::to_string(count) +
                            " of " + std::to_string(blockSize));
        return -1;
    }
    // The caller's blocks are set aside, then go out in commands the staging area took.
    const std::vector<uint8_t> staged(device.transferBuffer(),
                                      device.transferBuffer() + count * kSector);
    for (int done = 0; done < count;) {
        // 60 blocks go out as 27, 27 and 6. A full command carries 27 * 2368 = 63936 bytes.
        const int n = std::min(RawDao::kMaxRawBlocks, count - done);
        uint8_t* out = device.transferBuffer();
        for (int i = 0; i < n; ++i) {
            uint8_t* block = out + static_cast<size_t>(i) * RawDao::kBlock;
            std::memcpy(block, staged.data() + static_cast<size_t>(done + i) * kSector, kSector);
            const auto q = programSubchannel(state.layout, lba + done + i);
            std::memcpy(block + kSector, q.data(), q.size());
        }
        if (const int status =
                plainWrite(device, lba + done, n, static_cast<uint32_t>(n) * RawDao::kBlock, true);
            status != 0) {
            return status;
        }
        done += n;
    }
    return 0;
}

bool writeRawLeadOut(ScsiDevice& device, const RawDaoMethod& method, RawDao& state,
                     const DiscLayout& layout) {
    const TrackRecord last =
        layout.trackCount() > 0 ? layout.GetTrack(layout.trackCount() - 1) : TrackRecord();
    const int32_t start = MsfToFrames(last.start);
    int32_t address = start + MsfToFrames(last.length);
    state.raw = false;
    const auto control = static_cast<uint8_t>(last.control * 16 + 1);
    const uint8_t count = bcd(layout.trackCount());
    uint8_t* buffer = device.transferBuffer();
    // Writes one area in chunks of ten. The address is captured by reference, so the lead-out
    // continues where the postgap stopped.
    const auto writeArea = [&](int blocks, bool leadOut, bool pause) {
        // The postgap carries on the last track's time, from the track's length upwards, under
        // that track's number; the lead-out restarts at zero as track AAh.
        int32_t relative = leadOut ? 0 : address - start;
        for (int done = 0; done < blocks; done += RawDao::kLeadOutChunk) {
            std::memset(buffer, 0, RawDao::kLeadOutChunk * RawDao::kBlock);
            for (int k = 0; k < RawDao::kLeadOutChunk; ++k) {
                uint8_t* block = buffer + static_cast<size_t>(k) * RawDao::kBlock;
                device.EncodeSector(last, address + k, block);
                uint8_t* q = block + kSector;
                q[0] = control;
                q[1] = leadOut ? 0xAA : count;
                q[2] = 0x01;
                putBcdMsf(q + 3, relative + k);
                putBcdMsf(q + 7, address + k + 150);
                q[15] = pause ? 0x80 : 0x00;
            }
            const int32_t absolute = address + 150;
            traceMessage("msf:%d:%d:%d    amsf:%d:%d:%d", relative / 4500, relative / 75 % 60,
                         relative % 75, absolute / 4500, absolute / 75 % 60, absolute % 75);
            if (plainWrite(device, address, RawDao::kLeadOutChunk,
                           RawDao::kLeadOutChunk * RawDao::kBlock, method.retryLeadOut) != 0) {
                return false;
            }
            address += RawDao::kLeadOutChunk;
            relative += RawDao::kLeadOutChunk;
        }
        return true;
    };
    // A failed postgap stops here, so neither the lead-out nor the cache flush is sent.
    if (!writeArea(RawDao::kPostgapBlocks, false, method.pauseInPostgap) ||
        !writeArea(RawDao::kLeadOutBlocks, true, false)) {
        return false;
    }
    const uint8_t cdb[10] = {0x35};
    return device.ExecCommand(10, cdb, 0, scsiNoData) == 0;
}
