/*
 * Records the areas around the track data in a disc at once session, with the host building the
 * raw blocks. Before the tracks come the optional block size, the track table, the lead-in up to
 * address -150 and the first pregap up to 0; after them come the lead-out and the cache flush. The
 * steps share the device's transfer buffer, so each one must be sent before the next is prepared,
 * and the block loops reuse what was set up before them.
 */
#include "legacy/scsi/HostLeadIn.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "legacy/scsi/DriveHelpers.h"
#include "legacy/writer/DriverTrace.h"

namespace {

constexpr uint32_t kRaw = 2352;
constexpr uint32_t kEntryBytes = 20;

// Cuts the value to its low byte, then codes it as two decimal digits: 59 gives 59h. A negative
// value goes through the same cut: -1 becomes 255, and 25 * 16 + 5 = 405 leaves 95h.
uint8_t bcdLow(int value) {
    const auto low = static_cast<uint8_t>(value);
    return static_cast<uint8_t>(((low / 10) << 4) + low % 10);
}

uint8_t discTypeCode(const HostLeadIn& method, uint16_t type) {
    if (type > 4) {
        return 0;
    }
    if (method.plainDiscType) {
        return static_cast<uint8_t>(type);
    }
    static constexpr uint8_t kCodes[] = {0x00, 0x11, 0x12, 0x23, 0x24};
    return kCodes[type];
}

// Sets the 12 sync bytes and the mode byte 15. Bytes 12-14 are left to putHeaderTime.
void putSync(uint8_t* block, uint8_t mode) {
    block[0] = 0x00;
    std::memset(block + 1, 0xFF, 10);
    block[11] = 0x00;
    block[15] = mode;
}

// A failed block write: the drive leaves write mode, the user sees the first error.
bool failWrite(ScsiDevice& device) {
    // Copied before CloseTrack, so that an error text left by that call cannot hide the one of the
    // failed write.
    const std::string text = device.errorText();
    device.CloseTrack(0, 0, 0, 0, 0, 0);
    device.setErrorText(text);
    return false;
}

}  // namespace

bool readLeadLengths(ScsiDevice& device, bool packet, LeadLengths& lengths) {
    uint8_t cdb[12] = {0xEE};
    // Asks for 4 bytes: two big-endian 16-bit lengths, lead-in first. The array is 12 bytes long
    // and zero-filled, so it serves both command sizes.
    cdb[8] = 4;
    if (device.ExecCommand(packet ? 12 : 10, cdb, 4, scsiDataIn) != 0) {
        lengths = {};
        return false;
    }
    lengths.leadIn = static_cast<int32_t>(readBigEndian16(device.transferBuffer()));
    lengths.leadOut = static_cast<int32_t>(readBigEndian16(device.transferBuffer() + 2));
    return true;
}

void putHeaderTime(uint8_t* bytes, int32_t address) {
    // Address 0 is 150 frames, 00:02:00, and address -150 is 00:00:00. Address -151 gives -1
    // frames: minutes and seconds are 0 and the frame byte is 95h.
    const int32_t frames = address + 150;
    bytes[0] = bcdLow(frames / 4500);
    bytes[1] = bcdLow(frames / 75 % 60);
    bytes[2] = bcdLow(frames % 75);
}

bool writeHostLeadIn(ScsiDevice& device, const HostLeadIn& method, const DiscLayout& layout,
                     int32_t leadInBlocks, bool selectBlockSize) {
    const int count = layout.trackCount();
    // The first track is read further down, so an empty layout stops before any command is sent.
    if (count == 0) {
        return false;
    }
    if (selectBlockSize) {
        uint8_t* list = device.transferBuffer();
        // A 4-byte mode header, whose last byte gives the descriptor length 8, then the block
        // descriptor ending in the block length 000930h = 2352.
        const uint8_t descriptor[12] = {0x00, 0xA8, 0x00, 0x08, 0, 0, 0, 0, 0x00, 0x09, 0x30};
        std::memcpy(list, descriptor, sizeof descriptor);
        const uint8_t select[6] = {0x15, 0x10, 0, 0, 12, 0};
        if (device.ExecCommand(6, select, 12, scsiDataOut) != 0) {
            return false;
        }
    }
    const uint32_t tableBytes = kEntryBytes * static_cast<uint32_t>(count);
    uint8_t* table = device.transferBuffer();
    std::memset(table, 0, tableBytes);
    for (int i = 0; i < count; ++i) {
        const TrackRecord& track = layout.GetTrack(i);
        uint8_t* entry = table + kEntryBytes * static_cast<uint32_t>(i);
        // The end address below is computed from this start, so startBefore moves both: a track at
        // 0 with 1000 blocks is entered as -150 to 850 instead of 0 to 1000.
        const int32_t start = MsfToFrames(track.start) - (method.startBefore ? 150 : 0);
        entry[1] = kEntryBytes;
        entry[2] = track.isAudio() ? method.audioKind : 0x04;
        writeBigEndian32(entry + 12, static_cast<uint32_t>(start));
        writeBigEndian32(entry + 16, static_cast<uint32_t>(start + MsfToFrames(track.length)));
    }
    uint8_t send[12] = {0xED};
    send[6] = discTypeCode(method, layout.GetDiscType());
    // Up to 100 tracks: the length takes both bytes 7-8.
    writeBigEndian16(send + 7, tableBytes);
    if (device.ExecCommand(method.packets ? 12 : 10, send, tableBytes, scsiDataOut) != 0) {
        return false;
    }

    const TrackRecord& first = layout.GetTrack(0);
    const bool data = !first.isAudio();
    const auto mode = static_cast<uint8_t>(first.mode == kTrackMode1 ? 1 : 2);
    const auto chunk = static_cast<uint32_t>(method.chunkBlocks);
    uint8_t* blocks = device.transferBuffer();
    // Clears the track table out of the buffer, which must hold chunkBlocks * 2352 bytes, 47040
    // for 20 blocks. The pregap loop uses the same blocks, so pregapBlocks should not exceed
    // chunkBlocks. Both must be above 0, or the loops would not advance.
    std::memset(blocks, 0, chunk * kRaw);
    if (data) {
        for (uint32_t i = 0; i < chunk; ++i) {
            putSync(blocks + i * kRaw, mode);
        }
    }
    // With 50 lead-in blocks and chunks of 20 the writes start at -200, -180 and -160, the last
    // one with 10 blocks.
    for (int32_t address = -leadInBlocks - 150; address < -150;) {
        const int n = std::min<int32_t>(method.chunkBlocks, -150 - address);
        // The buffer is reused for each chunk, so the times have to be set again before every
        // write.
        for (int i = 0; i < n; ++i) {
            putHeaderTime(blocks + static_cast<uint32_t>(i) * kRaw + 12, address + i);
        }
        if (device.Write_1(method.leadInAtZero ? 0 : address, n, true, kRaw) != 0) {
            return failWrite(device);
        }
        address += n;
    }
    for (int32_t address = -150; address < 0;) {
        const int n = std::min<int32_t>(method.pregapBlocks, -address);
        if (data) {
            for (int i = 0; i < n; ++i) {
                uint8_t* block = blocks + static_cast<uint32_t>(i) * kRaw;
                putSync(block, mode);
                putHeaderTime(block + 12, address + i);
                // In a mode 2 XA block these are the submode bytes of the subheader and its
                // repeat. The checksum in the last 4 bytes does not cover the block's time there,
                // so one constant fits every empty block.
                block[18] = block[22] = 0x20;
                const uint8_t edc[4] = {0x3F, 0x13, 0xB0, 0xBE};
                std::memcpy(block + 2348, edc, 4);
            }
        }
        if (device.Write_1(address, n, true, kRaw) != 0) {
            return failWrite(device);
        }
        address += n;
    }
    return true;
}

bool writeHostLeadOut(ScsiDevice& device, const HostLeadIn& method, const DiscLayout& layout,
                      int32_t leadOutBlocks) {
    traceMessage("write leadout %li", static_cast<long>(leadOutBlocks));
    std::memset(device.transferBuffer(), 0, static_cast<size_t>(method.chunkBlocks) * kRaw);
    // The layout must hold at least one track here; there is no test as in writeHostLeadIn.
    const TrackRecord& last = layout.GetTrack(layout.trackCount() - 1);
    // The layout holds block addresses: the lead-out follows the last block.
    const int32_t start = MsfToFrames(last.start) + MsfToFrames(last.length);
    for (int32_t done = 0; done < leadOutBlocks;) {
        // The last write is cut to what remains: 6750 blocks in chunks of 20 take 337 full writes
        // and one of 10.
        const int n = std::min<int32_t>(method.chunkBlocks, leadOutBlocks - done);
        if (device.Write_1(start + done, n, true, kRaw) != 0) {
            return failWrite(device);
        }
        done += n;
    }
    traceMessage("Flush Cache");
    // Reached with a lead-out of 0 blocks as well. A failure here returns false without
    // CloseTrack, unlike a failed block write.
    const uint8_t cdb[10] = {0x35};
    return device.ExecCommand(10, cdb, 0, scsiNoData) == 0;
}
